/*
 * Runs the program's start and shutdown around a test body and checks which save and log folders
 * were chosen, what was copied into them and what the log holds at the end. Each run sets the
 * working directory and the environment, calls init_user_folders, remembers the chosen folders,
 * executes the body, calls shutdown_report and reads the finished log. The temporary folders
 * outlive a run, so several runs in one test act as successive starts on the same disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/coded_data_source.h"
#include "foundation/g_string.h"
#include "foundation/log_file.h"
#include "foundation/mem.h"
#include "foundation/user_folders.h"
#include "foundation_fixtures.h"

using fixtures::file_exists;
using fixtures::read_file;
using fixtures::temp_dir;
using fixtures::write_file;

namespace {

// The time and date are those of the fixed clock set in SetUp. The version source there reports
// failure, and the expected header has no line for the system.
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
        // The counter is shared by the process, so what one test leaves in it must not appear as a
        // leak in the next.
        allocated_bytes = 0;
    }

    // One run of the program around `body`, with the given Documents folder; returns the log.
    template <class Body>
    std::string run(const char* documents, Body body) {
        fixtures::scoped_cwd cwd(m_start.path());
        fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents);
        fixtures::scoped_env xdg("XDG_DOCUMENTS_DIR", nullptr);
        // HOME points to an empty temporary folder, which keeps a run away from the real user's
        // files.
        fixtures::scoped_env home("HOME", m_home.path().c_str());
        init_user_folders();
        m_save = get_save_folder();
        m_log = log_folder->c_str();
        body();
        shutdown_report();
        // A folder such as "./log" is relative to the start-up folder, so its first two characters
        // are dropped and m_start is put in front; an absolute path is used as it stands.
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
        EXPECT_NE(dynamic_cast<coded_data_source*>(Sexy::GetDataSource()), nullptr);
    });
    EXPECT_EQ(dynamic_cast<coded_data_source*>(Sexy::GetDataSource()), nullptr);
    EXPECT_EQ(m_save, velmora + "/save");
    EXPECT_EQ(m_log, velmora + "/log");
    EXPECT_EQ(read_file(velmora + "/save/user.xml"), "template");
    EXPECT_EQ(read_file(velmora + "/log/log.txt"), std::string(log_header) + "Log file closed");

    // Removing just the file leaves the save folder in place. An existing folder means a later
    // start, so the template is not copied again.
    std::filesystem::remove(velmora + "/save/user.xml");
    run(m_documents.path().c_str());
    EXPECT_EQ(m_save, velmora + "/save");
    EXPECT_FALSE(file_exists(velmora + "/save/user.xml"));

    write_file(velmora + "/save/user.xml", "player's own");
    std::filesystem::remove_all(velmora + "/log");
    run(m_documents.path().c_str());
    EXPECT_EQ(read_file(velmora + "/save/user.xml"), "player's own");
    EXPECT_TRUE(file_exists(velmora + "/log/log.txt"));
}

TEST_F(user_folders_test, WithoutAUsableDocumentsFolderTheFoldersBesideTheProgramServe) {
    const std::string not_a_folder = m_documents / "file";
    write_file(not_a_folder, "");
    for (const char* documents : {not_a_folder.c_str(), static_cast<const char*>(nullptr)}) {
        const std::string log = run(documents);
        EXPECT_EQ(m_save, "./save");
        EXPECT_EQ(m_log, "./log");
        EXPECT_EQ(log, std::string(log_header) + "Log file closed");
    }
    // Here the save folder is the template's own folder, so this shows that the profile was not
    // overwritten or emptied by a copy onto itself.
    EXPECT_EQ(read_file(m_start / "save/user.xml"), "template");
}

TEST_F(user_folders_test, ShutdownReportsAPlantedLeakOnly) {
    void* leak = nullptr;
    // The allocator counts 4 bytes more than the 10 requested, hence 14.
    EXPECT_EQ(run(m_documents.path().c_str(), [&] { leak = mem_alloc(10); }),
              std::string(log_header) + "ERROR: Detected unreleased memory 14 bytes\nLog file closed");

    // The block from the first run is still held here, yet the expected log has no leak line: a
    // run reports what was left over in that run.
    EXPECT_EQ(run(m_documents.path().c_str(), [] {
                  g_string text("freed before the end");
                  text << 12;
              }),
              std::string(log_header) + "Log file closed");
    mem_free(leak);
}

TEST_F(user_folders_test, RestoreKeepsTheBrokenProfileBesideTheTemplateCopy) {
    const std::string save = m_documents / "Velmora/save";
    run(m_documents.path().c_str(), [&] {
        write_file(save + "/user.xml", "<broken");
        std::string kept;
        EXPECT_TRUE(restore_user_profile(kept));
        EXPECT_EQ(kept, save + "/user.xml.bad");
    });
    EXPECT_EQ(read_file(save + "/user.xml"), "template");
    EXPECT_EQ(read_file(save + "/user.xml.bad"), "<broken");
}

TEST_F(user_folders_test, RestoreIntoAFolderThatCannotBeMadeLogsAndGoesOn) {
    const std::string log = run(m_documents.path().c_str(), [&] {
        std::filesystem::remove_all(m_documents / "Velmora/save");
        // A plain file now has the folder's name, so the folder can't be created again.
        write_file(m_documents / "Velmora/save", "a file where the folder was");
        std::string kept;
        restore_user_profile(kept);
    });
    const std::string folder = m_documents / "Velmora/save";
    EXPECT_NE(log.find("ERROR: Can't create directory '" + folder + "'\n"), std::string::npos) << log;
}
