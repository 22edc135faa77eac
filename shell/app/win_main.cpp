#include "shell/app/win_main.h"

#include <new>

#include "foundation/resources/coded_data_source.h"
#include "foundation/core/user_folders.h"
#include "foundation/xml/xml_config.h"
#include "shell/app/app.h"

int WinMain(void* /*instance*/, void* /*previous_instance*/, char* /*command_line*/, int /*show_command*/) {
    init_user_folders();
    coded_data_source::install();

    // The installation's files are all stored one way, plain or coded; the start-up
    // configuration decides which, for every file read or written after it.
    const xml_config* test = new xml_config(Sexy::app::main_config_file);
    if (!test->is_valid())
        Sexy::app::try_other_coding();
    delete test;

    run_app();

    coded_data_source::uninstall();
    shutdown_report();
    return 0;
}

int run_app() {
    Sexy::app* application = new (std::nothrow) Sexy::app;
    if (!application)
        return 0;
    if (application->Init())
        application->Start();
    delete application;
    return 0;
}
