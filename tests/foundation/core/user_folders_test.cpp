/*
 * Checks how a run of the program finds its save and log folders, using real temporary folders and
 * a replaced environment. Each run starts with init_user_folders, does the test's work in a body
 * and ends with shutdown_report, after which the log is read back and compared. The tests follow a
 * first start and later ones, the fallback to the folders beside the program, the leak report, and
 * the restoring of a damaged profile. The runs share global state, such as the log, the data
 * source and the byte count, so each must be shut down before the next begins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/resources/coded_data_source.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/core/mem.h"
#include "foundation/core/user_folders.h"
#include "tests/foundation/foundation_fixtures.h"

using fixtures::file_exists;
using fixtures::read_file;
using fixtures::temp_dir;
using fixtures::write_file;

namespace {

// The exact start of every log here: the clock is fixed, and the system query is made to fail so
// that no operating system line follows.
const char log_header[] = "Log file started   09:05:07  03.11.2024\n\n";

// A start-up folder holding the template profile and a "log" folder, made the working
// directory, with the Documents folder given by $VELMORA_DOCUMENTS (null: none at all).
class user_folders_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_start / "save");
        std::filesystem::create_directories(m_start / "log");
        write_file(m_start / "save/user.xml", "template");
        win::set_local_time_source(fixtures::fixed_clock);
        win::set_os_version_source([](win::os_version&) { return false; });
    }
    void TearDown() override {
        win::set_local_time_source({});
        win::set_os_version_source({});
        // The byte count is global, so it is put to 0 to keep what one test leaves in it out of
        // the next one's shutdown report.
        allocated_bytes = 0;
    }

    // One run of the program around `body`, with the given Documents folder; returns the log.
    template <class Body>
    std::string run(const char* documents, Body body) {
        fixtures::scoped_cwd cwd(m_start.path());
        fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents);
        // With this variable unset and HOME set to an empty temporary folder, the Documents folder
        // of the machine running the tests cannot be picked up by mistake.
        fixtures::scoped_env xdg("XDG_DOCUMENTS_DIR", nullptr);
        fixtures::scoped_env home("HOME", m_home.path().c_str());
        init_user_folders();
        // Both paths are copied before the shutdown, so that a test can still compare them after
        // the run.
        m_save = get_save_folder();
        m_log = log_folder->c_str();
        body();
        shutdown_report();
        // A path such as "./log" is relative to the start-up folder, so its first two characters
        // are cut and the rest is joined to m_start; a full path is used as it is. Reading after
        // shutdown_report means that the closing line is in the text.
        return read_file((m_log.rfind("./", 0) == 0 ? m_start / m_log.substr(2) : m_log) + "/log.txt");
    }
    std::string run(const char* documents) {
        return run(documents, [] {});
    }

    temp_dir m_start, m_home, m_documents;
    std::string m_save, m_log;
};

} // namespace

TEST_F(user_folders_test, FirstStartCreatesTheFoldersAndCopiesTheTemplateSecondCopiesNothing) {
    const std::string velmora = m_documents / "Velmora";
    run(m_documents.path().c_str(), [] {
        // The data source is replaced only while the program runs: the check after the run finds
        // it gone again.
        EXPECT_NE(dynamic_cast<coded_data_source*>(Sexy::GetDataSource()), nullptr);
    });
    EXPECT_EQ(dynamic_cast<coded_data_source*>(Sexy::GetDataSource()), nullptr);
    EXPECT_EQ(m_save, velmora + "/save");
    EXPECT_EQ(m_log, velmora + "/log");
    EXPECT_EQ(read_file(velmora + "/save/user.xml"), "template");
    EXPECT_EQ(read_file(velmora + "/log/log.txt"), std::string(log_header) + "Log file closed");

    // With the folders already there, a start copies nothing, even when the profile is gone.
    std::filesystem::remove(velmora + "/save/user.xml");
    run(m_documents.path().c_str());
    EXPECT_EQ(m_save, velmora + "/save");
    EXPECT_FALSE(file_exists(velmora + "/save/user.xml"));

    // A missing log folder is made again without touching the player's profile beside it.
    write_file(velmora + "/save/user.xml", "player's own");
    std::filesystem::remove_all(velmora + "/log");
    run(m_documents.path().c_str());
    EXPECT_EQ(read_file(velmora + "/save/user.xml"), "player's own");
    EXPECT_TRUE(file_exists(velmora + "/log/log.txt"));
}

// The folders beside the program stand in, and the player is told once, in the log and on stderr.
TEST_F(user_folders_test, WithoutAUsableDocumentsFolderTheFoldersBesideTheProgramServeAndSaySo) {
    const std::string not_a_folder = m_documents / "file";
    // A plain file stands where the Documents folder should be, so nothing can be made beneath it.
    write_file(not_a_folder, "");
    const std::string one_missing = m_documents / "half";
    // Here the save folder is usable and only the log's name is taken by a file, so the two must
    // fall back separately.
    std::filesystem::create_directories(one_missing + "/Velmora/save");
    write_file(one_missing + "/Velmora/log", "a file where the log folder goes");
    struct fallback_case {
        const char* documents;
        std::string line;
        const char* save;
        const char* log;
    };
    // A null save path in the last case means that the per-user save folder stays in use.
    const fallback_case cases[] = {
        {nullptr,
         "The per-user folders cannot be used (no Documents folder was found): the profiles are saved in "
         "'./save' and the log is written in './log' beside the program\n",
         "./save", "./log"},
        {not_a_folder.c_str(),
         "The per-user folders cannot be used ('" + not_a_folder +
             "/Velmora/save' cannot be made or written): the profiles are saved in './save' and the log is "
             "written in './log' beside the program\n",
         "./save", "./log"},
        {one_missing.c_str(),
         "The per-user folders cannot be used ('" + one_missing +
             "/Velmora/log' cannot be made or written): the log is written in './log' beside the program\n",
         nullptr, "./log"},
    };
    for (const fallback_case& c : cases) {
        SCOPED_TRACE(c.line);
        ::testing::internal::CaptureStderr();
        const std::string log = run(c.documents);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(m_save, c.save ? c.save : one_missing + "/Velmora/save");
        EXPECT_EQ(m_log, c.log);
        // The same line goes to both places, but only the log puts the level's prefix before it.
        EXPECT_EQ(log, std::string(log_header) + "ERROR: " + c.line + "Log file closed");
    }
    // The fallback save folder is the one that holds the template, which has to survive these runs
    // unchanged.
    EXPECT_EQ(read_file(m_start / "save/user.xml"), "template");

    // A usable Documents folder is no news.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(m_documents.path().c_str()), std::string(log_header) + "Log file closed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// With no folder that takes a log, the run keeps none, and stderr says where it looked and why.
TEST_F(user_folders_test, ALogThatCannotBeCreatedIsToldOnStderr) {
    std::filesystem::remove_all(m_start / "log");
    write_file(m_start / "log", "a file where the log folder goes");
    ::testing::internal::CaptureStderr();
    {
        // The steps of run() are repeated by hand because there is no log file to read back at the
        // end.
        fixtures::scoped_cwd cwd(m_start.path());
        fixtures::scoped_env docs("VELMORA_DOCUMENTS", nullptr);
        fixtures::scoped_env xdg("XDG_DOCUMENTS_DIR", nullptr);
        fixtures::scoped_env home("HOME", m_home.path().c_str());
        init_user_folders();
        EXPECT_FALSE(main_log->is_open());
        shutdown_report();
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The failure to create the log is told first, and the missing Documents folder still has to
    // be told after it, on stderr alone.
    EXPECT_TRUE(told.starts_with("The log file './log/log.txt' cannot be created (Not a directory): this run keeps "
                                 "no log\n"))
        << told;
    EXPECT_NE(told.find("no Documents folder was found"), std::string::npos) << told;
}

TEST_F(user_folders_test, ShutdownReportsAPlantedLeakOnly) {
    void* leak = nullptr;
    // The 14 bytes are the 10 asked for and the 4 counted with each block.
    EXPECT_EQ(run(m_documents.path().c_str(), [&] { leak = mem_alloc(10); }),
              std::string(log_header) + "ERROR: Detected unreleased memory 14 bytes\nLog file closed");

    // The first run's block is still held here, yet this run must not report it. Its own string is
    // destroyed when the body returns, before the shutdown looks at the count.
    EXPECT_EQ(run(m_documents.path().c_str(), [] {
                  g_string text("freed before the end");
                  text << 12;
              }),
              std::string(log_header) + "Log file closed");
    mem_free(leak);
}

TEST_F(user_folders_test, RestoreKeepsTheBrokenProfileBesideTheTemplateCopy) {
    const std::string save = m_documents / "Velmora/save";
    // The restore is called inside the body, while the program is started up and the start-up
    // folder with the template is the working directory.
    run(m_documents.path().c_str(), [&] {
        write_file(save + "/user.xml", "<broken");
        std::string kept;
        // The damaged file is kept under the added ".bad" ending, and its new path comes back in
        // the second argument.
        EXPECT_TRUE(restore_user_profile(save + "/user.xml", kept));
        EXPECT_EQ(kept, save + "/user.xml.bad");
    });
    EXPECT_EQ(read_file(save + "/user.xml"), "template");
    EXPECT_EQ(read_file(save + "/user.xml.bad"), "<broken");
}

TEST_F(user_folders_test, RestoreIntoAFolderThatCannotBeMadeLogsAndGoesOn) {
    const std::string log = run(m_documents.path().c_str(), [&] {
        // A file now has the save folder's name, so the folder can be neither used nor made again.
        std::filesystem::remove_all(m_documents / "Velmora/save");
        write_file(m_documents / "Velmora/save", "a file where the folder was");
        std::string kept;
        restore_user_profile(get_save_folder() + std::string("/user.xml"), kept);
    });
    const std::string folder = m_documents / "Velmora/save";
    // Only this line is looked for, as the run may log more; getting here at all shows that the
    // failure did not stop it.
    EXPECT_NE(log.find("ERROR: Can't create directory '" + folder + "'\n"), std::string::npos) << log;
}
