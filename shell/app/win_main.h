// The program's entry and its run: the per-user folders and the log, the choice of the data
// coding on the start-up configuration, the application's life, and the shutdown report.
#pragma once

// Everything from the first step to the last: folders and log, the coding test, run_app, the
// shutdown report. The four arguments are the Windows entry's and are ignored. Returns 0.
int WinMain(void* instance, void* previous_instance, char* command_line, int show_command);

// Creates the application, initialises the platform (window, sound, the installation folder as
// the working directory), runs the main loop until the program ends and deletes the
// application. Returns 0.
int run_app();
