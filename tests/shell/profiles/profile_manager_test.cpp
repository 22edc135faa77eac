/*
 * Runs the profile manager against real files in a temporary directory and checks what it holds in
 * memory, what it leaves on disk and what it logs. Helper functions build profile texts, and the
 * fixture supplies the template, the artifact list, the save folder and a headless platform. A
 * test usually writes or damages the profile file, opens a manager, changes players through the
 * pointers it returns, and closes the scope. Destroying the manager saves, so the file is read, or
 * a second manager opened, only after that. The log grows over the whole test, so loops remember
 * its length and look only at what came later.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/mem.h"
#include "foundation/core/user_folders.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/app/SexyAppBase.h"
#include "shell/profiles/profile_manager.h"
#include "shell/screens/score_entry.h"
#include "shell/profiles/user_profile.h"
#include "tests/foundation/foundation_fixtures.h"

namespace {

using fixtures::file_exists;
using fixtures::read_file;
using fixtures::write_file;

// The first line of the hand-written files. The game's own writer spaces its header differently,
// as the golden text below shows, and the tests open files of both forms.
const char header[] = "<?xml version=\"1.0\"?>\n";

// Local rows "Row i" scored 5000 - 500 i, the table the fixture's template starts with.
std::string template_rows() {
    std::string rows;
    // Row 0 gets 5000 and row 9 gets 5000 - 4500 = 500. These numbers differ from the "Tibbo"
    // rows, so a single score tells a test which table was loaded.
    for (int i = 0; i < 10; ++i)
        rows += " name_" + std::to_string(i) + "=\"Row " + std::to_string(i) + "\" score_" + std::to_string(i) +
                "=\"" + std::to_string(5000 - 500 * i) + "\"";
    return rows;
}

// Local rows "Tibbo" scored 10000 down to 1000.
std::string tibbo_rows() {
    std::string rows;
    // Row 0 gets 10 * 1000 = 10000 and row 9 gets 1 * 1000. The manager's built-in table has the
    // same names and scores, so tests that must tell a file from the defaults use the template
    // rows instead.
    for (int i = 0; i < 10; ++i)
        rows += " name_" + std::to_string(i) + "=\"Tibbo\" score_" + std::to_string(i) + "=\"" +
                std::to_string((10 - i) * 1000) + "\"";
    return rows;
}

// A profile file in the reader's dialect: the root's attributes, then its elements.
std::string profile_file(const std::string& root_attributes, const std::string& elements) {
    // The header has to become a std::string first, because two character pointers cannot be
    // added. The root is closed here with its own end tag, while the game's writer closes it with
    // "/>".
    return std::string(header) + "<root " + root_attributes + ">\n" + elements + "</root>\n";
}

// It holds no players, so a manager that reports zero players together with the "Row" table must
// have taken its data from here.
const std::string template_text = profile_file("user_qty=\"0\" last_user=\"0\"",
                                               "<local_scores" + template_rows() + "/>\n");

// Only the first occurrence changes, and a text without it comes back as it was, with no sign of
// failure. Callers therefore have to spell the searched part exactly as the file has it.
std::string replace_once(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Lists the scores from the top row down, so that one comparison covers both the values and their
// ranking.
std::vector<int> local_scores(const profile_manager& pm) {
    std::vector<int> scores;
    for (int i = 0; i < pm.get_local_score_qty(); ++i)
        scores.push_back(pm.get_local_score(i)->score);
    return scores;
}

// Each name is copied into a std::string, so the list stays usable after the table changes or the
// manager is gone.
std::vector<std::string> local_names(const profile_manager& pm) {
    std::vector<std::string> names;
    for (int i = 0; i < pm.get_local_score_qty(); ++i)
        names.push_back(pm.get_local_score(i)->name->c_str());
    return names;
}

// Turns a game array of any element type into ints, so flags and levels compare with plain lists
// and print as numbers when a check fails. A null array gives an empty list, the same as an array
// without elements.
template <class T>
std::vector<int> entries(const g_array<T>* array) {
    std::vector<int> out;
    for (int k = 0; array && k < array->size(); ++k)
        out.push_back(int((*array)[k]));
    return out;
}

// With no players the current index is still 0, and get_user gives null for it. That null becomes
// "(none)", which the deletion table below expects once the last player is gone.
std::string current_name(const profile_manager& pm) {
    const user_profile* u = pm.get_user(pm.get_current_user_index());
    return u ? u->name->c_str() : "(none)";
}

// A working directory with the template "./save/user.xml" and "./content/artifact.xml" (two
// artifacts), a save folder of its own, files stored plain, and a platform on the headless backend.
class profile_manager_test : public ::testing::Test {
protected:
    // The order matters: the working directory is switched before a manager can look for the
    // template and the artifact list by their relative paths, and the save folder is replaced
    // before the first one opens. No manager is created here, so a test can still change the
    // platform or the files first.
    void SetUp() override {
        set_coding_flag(1);
        m_cwd = std::make_unique<fixtures::scoped_cwd>(m_dir.path());
        std::filesystem::create_directories(m_dir / "save");
        std::filesystem::create_directories(m_dir / "content");
        std::filesystem::create_directories(m_dir / "profiles");
        write_file(m_dir / "save/user.xml", template_text);
        write_file(m_dir / "content/artifact.xml", profile_file("arti_qty=\"2\"", ""));
        // The global pointer is kept aside because the fixture puts its own heap string in its
        // place. TearDown frees that string and puts the old pointer back.
        m_old_save_folder = save_folder;
        save_folder = new g_string((m_dir / "profiles").c_str());
        m_file = m_dir / "profiles/user.xml";
        auto backend = std::make_unique<Sexy::HeadlessBackend>();
        // The raw pointer has to be taken before the move, which hands the backend over to the
        // application. Tests use it to set capabilities and to read recorded calls, and they must
        // not delete it.
        m_backend = backend.get();
        m_app.SetBackend(std::move(backend));
    }
    // Managers are locals of the test bodies, so they have been destroyed, and have saved, before
    // this runs. The folder string must be deleted before the old pointer is restored, or the
    // wrong string would be freed. The coding flag goes back to 0 for the tests of other fixtures.
    void TearDown() override {
        delete save_folder;
        save_folder = m_old_save_folder;
        set_coding_flag(0);
    }

    // The two 1.0 values are the effects and music volumes that new players receive. The caller
    // owns the manager, so closing a scope or calling reset ends a run and triggers its save.
    std::unique_ptr<profile_manager> open() {
        return std::make_unique<profile_manager>(&m_app, m_file.c_str(), "./content/artifact.xml", 1.0f, 1.0f);
    }
    // Opens the manager on these file bytes.
    std::unique_ptr<profile_manager> open_on(const std::string& bytes) {
        // Whatever stood at the path before is overwritten, so the manager starts from exactly
        // these bytes.
        write_file(m_file, bytes);
        return open();
    }
    // The file a save writes for these players (in this order, the first current).
    std::string saved_with(const std::vector<std::string>& names) {
        // Without the old file the manager begins with the template, which has no players, so the
        // result holds only the given names. The file also stays on disk after the call, and tests
        // overwrite it with their own variant.
        std::filesystem::remove(m_file);
        {
            // The inner scope ends the manager before the file is read below, since its destructor
            // is what brings the file up to date.
            auto pm = open();
            for (const std::string& name : names)
                pm->add_user(name.c_str(), "content/level/level_000.xml");
        }
        // Clears any copy left at this path, so that a later check for one sees only what the test
        // itself caused.
        std::filesystem::remove(m_file.string() + ".bad");
        return read_file(m_file);
    }
    std::string bad_file() const { return m_file.string() + ".bad"; }

    // Members are destroyed in reverse order, so the directory, declared first, goes last: the
    // application and the working directory switch are gone before it is. The application likewise
    // outlives the managers that were given its address, as those are locals of the tests.
    fixtures::temp_dir m_dir;
    fixtures::log_capture m_log;
    std::unique_ptr<fixtures::scoped_cwd> m_cwd;
    Sexy::SexyAppBase m_app;
    Sexy::HeadlessBackend* m_backend = nullptr;
    g_string* m_old_save_folder = nullptr;
    std::filesystem::path m_file;
};

// The exact bytes of a save, with column padding, blank lines and nine decimals. The two artifact
// entries follow from arti_qty="2" in the fixture's list, and the rows come from the template.
// Helpers that edit saved texts rely on this layout: player attributes are indented by six spaces
// and root attributes by five.
const char golden_new_profile[] = R"golden(<?xml version = "1.0" ?>



<root
     user_qty             = "1"
     last_user            = "0"

 <user_0
      name                 = "Ann"
      fullscreen           = "1"
      use_3d               = "1"
      custom_cur           = "1"
      simple_cur           = "0"
      sfx_volume           = "1.000000000"
      mus_volume           = "1.000000000"
      sound_muted          = "0"
      next_level           = "content/level/level_000.xml"
      arti_enable_0        = "0"
      arti_enable_1        = "0"
      arti_level_0         = "-1"
      arti_level_1         = "-1"
      scores               = "0"
      completed_level_0    = "0"
      completed_level_1    = "0"
      completed_level_2    = "0"
      completed_level_3    = "0"
      completed_level_4    = "0"
      completed_level_5    = "0"
      completed_level_6    = "0"
      completed_level_7    = "0"
      completed_level_8    = "0"
      completed_level_9    = "0"
      completed_level_10   = "0"
      completed_level_11   = "0"
      completed_level_12   = "0"
      completed_level_13   = "0"
      completed_level_14   = "0"
      completed_level_15   = "0"
      completed_level_16   = "0"
      completed_level_17   = "0"
      completed_level_18   = "0"
      completed_level_19   = "0"
      completed_level_20   = "0"
      completed_level_21   = "0"
      completed_level_22   = "0"
      completed_level_23   = "0"
      completed_level_24   = "0"
      completed_level_25   = "0"
      completed_level_26   = "0"
      completed_level_27   = "0"
      completed_level_28   = "0"
      completed_level_29   = "0"
      completed_level_30   = "0"
      completed_level_31   = "0"
      completed_level_32   = "0"
      completed_level_33   = "0"
      completed_level_34   = "0"
      completed_level_35   = "0"
      completed_level_36   = "0"
      completed_level_37   = "0"
      completed_level_38   = "0"
      completed_level_39   = "0"
      completed_level_40   = "0"
      completed_level_41   = "0"
      completed_level_42   = "0"
      completed_level_43   = "0"
      completed_level_44   = "0"
      completed_level_45   = "0"
      completed_level_46   = "0"
      completed_level_47   = "0"
      completed_level_48   = "0"
      completed_level_49   = "0"
      completed_level_50   = "0"
      completed_level_51   = "0"
      completed_level_52   = "0"
      completed_level_53   = "0"
      completed_level_54   = "0"
      completed_level_55   = "0"
      completed_level_56   = "0"
      completed_level_57   = "0"
      completed_level_58   = "0"
      completed_level_59   = "0"
      completed_level_60   = "0"
      completed_level_61   = "0"
      completed_level_62   = "0"
      completed_level_63   = "0"
      completed_level_64   = "0"
      completed_level_65   = "0"
      completed_level_66   = "0"
      completed_level_67   = "0"
      completed_level_68   = "0"
      completed_level_69   = "0"
      disable_tutorial     = "0"
      lose_additional_time = "0.000000000"
      bonus_disabled_0     = "1"
      bonus_disabled_1     = "1"
      bonus_disabled_2     = "1"
      bonus_disabled_3     = "1"
      bonus_disabled_4     = "1"
      bonus_disabled_5     = "1"
      bonus_disabled_6     = "1"
      bonus_disabled_7     = "1"
 />

 <local_scores
      name_0               = "Row 0"
      score_0              = "5000"
      name_1               = "Row 1"
      score_1              = "4500"
      name_2               = "Row 2"
      score_2              = "4000"
      name_3               = "Row 3"
      score_3              = "3500"
      name_4               = "Row 4"
      score_4              = "3000"
      name_5               = "Row 5"
      score_5              = "2500"
      name_6               = "Row 6"
      score_6              = "2000"
      name_7               = "Row 7"
      score_7              = "1500"
      name_8               = "Row 8"
      score_8              = "1000"
      name_9               = "Row 9"
      score_9              = "500"
 />
/>
)golden";

TEST_F(profile_manager_test, SaveWritesANewProfileInTheStoredOrder) {
    // These three settings are where fullscreen="1" and use_3d="1" in the golden text come from. A
    // new player copies the window mode and gets 3D only when it is both supported and
    // recommended.
    m_app.mIsWindowed = false;
    m_backend->m3DSupported = true;
    m_backend->m3DRecommended = true;
    {
        auto pm = open();
        pm->add_user("Ann", "content/level/level_000.xml");
    }
    // Compared after the scope has closed, because the destructor's save is part of what is
    // tested.
    EXPECT_EQ(read_file(m_file), golden_new_profile);
}

TEST_F(profile_manager_test, EveryStoredFieldSurvivesSaveAndLoad) {
    // Taken before the first manager exists and compared after the second is gone. Any string,
    // player or array that loading, saving or destroying failed to free would leave the two counts
    // apart.
    const uint32_t bytes_before = allocated_bytes;
    {
        auto pm = open();
        pm->add_user("Ann", "content/level/level_000.xml");
        pm->add_user("Zo\xEB Ma", "content/level/level_007.xml");
        // Nearly every field gets a value other than the one a new profile starts with, so a field
        // that was not stored or not read would show its default and fail the check after loading.
        user_profile& u = *pm->get_user(1);
        u.fullscreen = true;
        u.use_3d = true;
        u.custom_cur = false;
        u.simple_cur = true;
        u.sfx_volume = 0.25f;
        u.mus_volume = 0.75f;
        u.sound_muted = true;
        (*u.arti_enable)[1] = 1;
        (*u.arti_level)[0] = 3;
        u.scores = 123456;
        (*u.completed_level)[0] = 1;
        (*u.completed_level)[69] = 1;
        u.completed_level->push_back(1);   // beyond the levels read back, still written
        u.disable_tutorial = true;
        u.lose_additional_time = 1500.5f;
        (*u.bonus_disabled)[2] = 0;
        (*u.bonus_disabled)[7] = 0;
        (*u.bonus_disabled_last)[0] = 0;   // neither this nor the map state is stored
        u.map_walk = 0.5f;
        u.map_scale = 2.0f;
        *pm->get_local_score(3)->name = "Zo\xEB Ma";
        pm->get_local_score(3)->score = 4242;
        // Makes the second player current, which is written as last_user. The false leaves the
        // platform untouched; passing true would also hand over this player's settings.
        pm->select_user(1, false);
    }
    const std::string first_save = read_file(m_file);
    // The array starts with 70 flags, numbered 0 to 69, so the one pushed above is number 70. Its
    // presence shows that the writer follows the array's size and not a fixed count.
    EXPECT_NE(first_save.find("completed_level_70"), std::string::npos);
    {
        auto pm = open();
        ASSERT_EQ(pm->get_user_qty(), 2);
        EXPECT_EQ(pm->get_current_user_index(), 1);
        EXPECT_STREQ(pm->get_user(0)->name->c_str(), "Ann");
        const user_profile& u = *pm->get_user(1);
        EXPECT_STREQ(u.name->c_str(), "Zo\xEB Ma");
        EXPECT_STREQ(u.next_level->c_str(), "content/level/level_007.xml");
        EXPECT_TRUE(u.fullscreen);
        EXPECT_TRUE(u.use_3d);
        EXPECT_FALSE(u.custom_cur);
        EXPECT_TRUE(u.simple_cur);
        EXPECT_FLOAT_EQ(u.sfx_volume, 0.25f);
        EXPECT_FLOAT_EQ(u.mus_volume, 0.75f);
        EXPECT_TRUE(u.sound_muted);
        EXPECT_EQ(entries(u.arti_enable), (std::vector<int>{0, 1}));
        EXPECT_EQ(entries(u.arti_level), (std::vector<int>{3, -1}));
        EXPECT_EQ(u.scores, 123456);
        // Flags 0 and 69 are the two ends of the range that is read back, so a loop that started
        // late or stopped early would be noticed. The size of 70 shows that the pushed flag was
        // left out.
        std::vector<int> completed(70, 0);
        completed[0] = completed[69] = 1;
        EXPECT_EQ(entries(u.completed_level), completed);
        EXPECT_TRUE(u.disable_tutorial);
        EXPECT_FLOAT_EQ(u.lose_additional_time, 1500.5f);
        // Elements 2 and 7 were cleared before the save. The "last" array had its element 0
        // cleared instead, yet it loads equal to this list, so after a load it mirrors the stored
        // flags and not its own earlier content.
        const std::vector<int> bonus{1, 1, 0, 1, 1, 1, 1, 0};
        EXPECT_EQ(entries(u.bonus_disabled), bonus);
        EXPECT_EQ(entries(u.bonus_disabled_last), bonus);
        EXPECT_FLOAT_EQ(u.map_walk, 0.0f);
        EXPECT_FLOAT_EQ(u.map_scale, 1.0f);
        EXPECT_STREQ(pm->get_local_score(3)->name->c_str(), "Zo\xEB Ma");
        EXPECT_EQ(pm->get_local_score(3)->score, 4242);
        EXPECT_STREQ(pm->get_local_score(4)->name->c_str(), "Row 4");
        // The extra level flag is not read back, so only it may change on the second save.
        pm->get_user(1)->completed_level->push_back(1);
    }
    // Byte equality over a whole round trip covers the order, the number format and every value at
    // once, including fields not checked one by one above.
    EXPECT_EQ(read_file(m_file), first_save);
    EXPECT_FALSE(file_exists(bad_file()));
    EXPECT_EQ(allocated_bytes, bytes_before);
}

TEST_F(profile_manager_test, NewProfilesTakeTheirValuesFromThePlatformAndTheDefaults) {
    m_backend->m3DSupported = true;   // supported but not recommended: no 3D
    profile_manager pm(&m_app, m_file.c_str(), "./content/artifact.xml", 0.4f, 0.6f);
    // Null is accepted for both texts and stored as an empty string. Empty texts are fine in
    // memory here; it is loading a file that replaces an empty name or a missing level path.
    pm.add_user(nullptr, nullptr);
    const user_profile& u = *pm.get_user(0);
    EXPECT_STREQ(u.name->c_str(), "");
    EXPECT_STREQ(u.next_level->c_str(), "");
    EXPECT_FALSE(u.fullscreen);
    EXPECT_FALSE(u.use_3d);
    EXPECT_TRUE(u.custom_cur);
    EXPECT_FLOAT_EQ(u.sfx_volume, 0.4f);
    EXPECT_FLOAT_EQ(u.mus_volume, 0.6f);
    EXPECT_EQ(entries(u.arti_enable), (std::vector<int>{0, 0}));
    EXPECT_EQ(entries(u.arti_level), (std::vector<int>{-1, -1}));
    EXPECT_EQ(entries(u.completed_level), std::vector<int>(70, 0));
    EXPECT_EQ(entries(u.bonus_disabled), std::vector<int>(8, 1));
    EXPECT_EQ(entries(u.bonus_disabled_last), std::vector<int>(8, 1));
    // With a single player the list's first and last entries must both be that player, and the
    // player must know the list it belongs to.
    EXPECT_EQ(u.list != nullptr && pm.get_first_user() == &u && pm.get_last_user() == &u, true);
}

// Files that do not parse: the template takes their place, they are kept as "user.xml.bad",
// and the run goes on with the template's profiles and a save that works.
TEST_F(profile_manager_test, UnparsableFileIsKeptAsBadAndTheTemplateRestored) {
    // A valid save with each byte shifted by the coding offset, as a coded file would look. The
    // fixture has switched to plain files, so it cannot be parsed. The cast to an unsigned byte
    // makes large values wrap around instead of depending on the sign of char.
    std::string coded = saved_with({"Ann"});
    for (char& c : coded)
        c = char(uint8_t(c) + coding_shift);
    struct damaged_case {
        const char* what;
        std::string bytes;
    };
    // The noise is given with its length of 11 because it begins with a zero byte, and without the
    // length the string would be empty. The last case opens 3000 elements and closes none, which
    // tries the reader's nesting as well as its end of input.
    const damaged_case cases[] = {
        {"empty", ""},
        {"binary noise", std::string("\x00\xff\x13\x80<\x01\"/>\x7f\xfe", 11)},
        {"cut inside the header", "<?xml vers"},
        {"coded while plain files are read", coded},
        {"nested deeper than any profile", std::string(header) + [] {
             std::string deep;
             for (int i = 0; i < 3000; ++i)
                 deep += "<a>";
             return deep;
         }()},
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to make its own copy; one left by the case before could otherwise be taken
        // for it.
        std::filesystem::remove(bad_file());
        const size_t log_start = m_log.text().size();
        {
            auto pm = open_on(c.bytes);
            EXPECT_EQ(pm->get_user_qty(), 0);
            EXPECT_EQ(local_scores(*pm)[0], 5000);
            EXPECT_EQ(local_names(*pm)[9], "Row 9");
            // Checked while the manager is still open. The template is already on disk and the
            // broken bytes already stand aside at this point, so both steps belong to opening and
            // do not wait for a save.
            EXPECT_EQ(read_file(m_file), template_text);
            EXPECT_EQ(read_file(bad_file()), c.bytes);
            EXPECT_NE(m_log.text().find("Restoring profiles config...\n", log_start), std::string::npos);
            pm->add_user("Ann", "content/level/level_000.xml");
        }
        // A second manager shows that the restored file can be saved over: the player added after
        // the restore is there, and nothing has to be restored again.
        auto pm = open();
        ASSERT_EQ(pm->get_user_qty(), 1);
        EXPECT_STREQ(pm->get_user(0)->name->c_str(), "Ann");
    }
}

// The run's own profiles are saved even then: the file the restore left is no player's, so it is
// kept beside the player's broken file (never over it) and the profiles replace it.
TEST_F(profile_manager_test, WithoutAnyReadableFileThereAreNoProfilesAndTheDefaultTables) {
    // Every source of data is taken away: the template does not parse, the artifact list is gone
    // and the player's own file is broken. Only values built into the manager are left.
    write_file(m_dir / "save/user.xml", "broken template");
    std::filesystem::remove(m_dir / "content/artifact.xml");
    write_file(m_file, "broken");
    {
        auto pm = open();
        EXPECT_EQ(pm->get_user_qty(), 0);
        EXPECT_EQ(pm->get_user(pm->get_current_user_index()), nullptr);
        EXPECT_EQ(local_names(*pm), std::vector<std::string>(10, "Tibbo"));
        EXPECT_EQ(local_scores(*pm), (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}));
        for (int i = 0; i < 10; ++i) {
            EXPECT_STREQ(pm->get_remote_score(i)->name->c_str(), "Remote Tibbo");
            // The remote table runs from 10 * 10000 = 100000 down to 10000, ten times the local
            // one.
            EXPECT_EQ(pm->get_remote_score(i)->score, (10 - i) * 10000);
        }
        pm->add_user("Ann", "level");
        // The number of artifacts comes from the list file, so without it a new player's artifact
        // arrays are empty. Code that indexes them has to look at their size first.
        EXPECT_EQ(pm->get_user(0)->arti_enable->size(), 0);
        pm->save();
    }
    // Two files were set aside in turn. Opening kept the player's "broken" as ".bad" and put the
    // template in its place; the save then found that unreadable too and kept it as ".bad.1",
    // leaving the first copy alone.
    EXPECT_EQ(read_file(bad_file()), "broken");
    EXPECT_EQ(read_file(bad_file() + ".1"), "broken template");
    auto pm = open();
    ASSERT_EQ(pm->get_user_qty(), 1);
    EXPECT_STREQ(pm->get_user(0)->name->c_str(), "Ann");
}

// Once read, the players in memory are the truth: a file removed (with its folder or alone),
// emptied, damaged or replaced by a folder while the game runs is written anew at the next save,
// with one line that says what was found, and what stood in its place is kept aside first.
TEST_F(profile_manager_test, ASaveWritesThePlayersInMemoryWhateverBecameOfTheFile) {
    const std::string folder = m_dir / "profiles";
    struct runtime_case {
        const char* what;
        std::function<void()> damage;
        const char* found;         // what the line says of the file
        std::string kept;          // the bytes kept aside as "user.xml.bad", "" for nothing kept
    };
    // The found texts begin with a space because they are appended directly to the file's path in
    // the expected line. Whether one contains "kept as" also decides below if a copy is expected
    // at all.
    const runtime_case cases[] = {
        {"removed", [&] { std::filesystem::remove(m_file); }, " is missing;", ""},
        {"removed with its folder", [&] { std::filesystem::remove_all(folder); }, " is missing;", ""},
        {"emptied", [&] { write_file(m_file, ""); }, " does not parse any more; it is kept as ", ""},
        {"damaged", [&] { write_file(m_file, "<?xml vers"); }, " does not parse any more; it is kept as ",
         "<?xml vers"},
        {"replaced by a folder",
         [&] {
             std::filesystem::remove(m_file);
             std::filesystem::create_directories(m_file / "holiday");
         },
         " is a folder; it is kept as ", ""},
    };
    for (const runtime_case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have deleted the folder, and the helper that builds the starting
        // file needs it to exist.
        std::filesystem::create_directories(folder);
        // A plain remove would not do here: when the file was replaced by a folder, the thing kept
        // aside is a folder with content.
        std::filesystem::remove_all(bad_file());
        write_file(m_file, saved_with({"Ann", "Bob"}));
        auto pm = open();
        ASSERT_EQ(pm->get_user_qty(), 2);
        // These two values are changed after loading, so they exist only in memory when the file
        // is damaged. Finding them in the second manager shows that the save used the players held
        // by the first and did not read the disk again.
        pm->get_user(1)->scores = 4321;
        *pm->get_user(1)->next_level = "content/level/level_008.xml";
        c.damage();
        const size_t log_start = m_log.text().size();
        pm->save();

        const std::string log = m_log.text().substr(log_start);
        const std::string line = "ERROR: Profiles file " + m_file.string() + c.found;
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // The first and the last match are at the same position only when there is one line. The
        // check before it has already made sure that there is at least one.
        EXPECT_EQ(log.find("ERROR: Profiles file"), log.rfind("ERROR: Profiles file")) << "one line: " << log;
        EXPECT_FALSE(file_exists(m_file.string() + ".tmp"));
        if (std::string(c.found).find("kept as") != std::string::npos) {
            EXPECT_NE(log.find(line + bad_file() + " and the profiles held in memory are written\n"),
                      std::string::npos)
                << log;
            // The folder is kept together with its content, so the check looks for the directory
            // inside it. For the other cases the copy's bytes are compared, and an emptied file
            // gives an empty copy.
            if (std::string(c.what) == "replaced by a folder")
                EXPECT_TRUE(std::filesystem::is_directory(bad_file() + "/holiday"));
            else
                EXPECT_EQ(read_file(bad_file()), c.kept);
        } else {
            EXPECT_FALSE(file_exists(bad_file()));
        }
        // The first manager is destroyed before the next one opens, so two managers do not work on
        // the same file at once.
        pm.reset();
        auto again = open();
        ASSERT_EQ(again->get_user_qty(), 2);
        EXPECT_EQ(again->get_user(1)->scores, 4321);
        EXPECT_STREQ(again->get_user(1)->next_level->c_str(), "content/level/level_008.xml");
    }
}

// Files that parse but lack what a save writes: read as far as they go, the original kept as
// "user.xml.bad" before any save replaces it, and a profile set the game can go on with.
TEST_F(profile_manager_test, DamagedButParsableFilesAreReadAsFarAsTheyGoAndKept) {
    const std::string two = saved_with({"Ann", "Bob"});
    // The search starts at the second player because the first has a key of the same name. Cutting
    // there leaves Bob with flags 0 to 11 and takes away his bonus flags, the end of his element
    // and the whole score table.
    const size_t inside_bob = two.find("completed_level_12", two.find("<user_1"));
    ASSERT_NE(inside_bob, std::string::npos);
    const std::string user_0 = "<user_0 name=\"Ann\" sfx_volume=\"0.5\" bonus_disabled_0=\"1\"/>\n";
    const std::string scores = "<local_scores" + tibbo_rows() + "/>\n";

    struct damaged_case {
        const char* what;
        std::string bytes;
        int users;
        std::function<void(const profile_manager&)> check;
    };
    // Keys missing from a file are read as zero, not as a new player's defaults: bonus flags
    // become 0 where add_user sets 1, and volumes become 0. Names and level paths are filled in
    // instead, so the absent player at index 1 is called "Player 2". A case with a null check
    // tests only the count and the copy.
    const damaged_case cases[] = {
        {"cut short inside the second profile", two.substr(0, inside_bob), 2,
         [](const profile_manager& pm) {
             EXPECT_EQ(pm.get_user(0)->completed_level->size(), 70);
             EXPECT_FLOAT_EQ(pm.get_user(0)->sfx_volume, 1.0f);
             EXPECT_STREQ(pm.get_user(1)->name->c_str(), "Bob");
             EXPECT_EQ((*pm.get_user(1)->bonus_disabled)[0], 0);
             EXPECT_EQ(local_names(pm), std::vector<std::string>(10, ""));
             EXPECT_EQ(local_scores(pm), std::vector<int>(10, 0));
         }},
        {"a count above the profiles present",
         profile_file("user_qty=\"3\" last_user=\"0\"", user_0 + scores), 3,
         [](const profile_manager& pm) {
             EXPECT_FLOAT_EQ(pm.get_user(0)->sfx_volume, 0.5f);
             for (int i = 1; i < 3; ++i) {
                 const user_profile& u = *pm.get_user(i);
                 EXPECT_EQ(u.name->c_str(), "Player " + std::to_string(i + 1));
                 EXPECT_STREQ(u.next_level->c_str(), "content/level/level_000.xml");
                 EXPECT_FLOAT_EQ(u.sfx_volume, 0.0f);
                 EXPECT_FLOAT_EQ(u.mus_volume, 0.0f);
                 EXPECT_FALSE(u.custom_cur);
                 EXPECT_EQ(entries(u.bonus_disabled), std::vector<int>(8, 0));
                 EXPECT_EQ(entries(u.completed_level), std::vector<int>(70, 0));
                 EXPECT_EQ(entries(u.arti_level), (std::vector<int>{0, 0}));
             }
         }},
        {"a count below the profiles present",
         profile_file("user_qty=\"1\" last_user=\"0\"",
                      user_0 + "<user_1 name=\"Bob\"/>\n" + scores), 1, nullptr},
        {"a negative count", profile_file("user_qty=\"-4\" last_user=\"0\"", user_0 + scores), 0, nullptr},
        {"a count no memory could hold", profile_file("user_qty=\"2147483647\" last_user=\"0\"", user_0 + scores),
         profile_manager::max_user_qty, nullptr},
        {"no count", profile_file("last_user=\"0\"", user_0 + scores), 0, nullptr},
        {"a profile with only some of its keys",
         profile_file("user_qty=\"1\" last_user=\"0\"", user_0 + scores), 1,
         [](const profile_manager& pm) {
             const user_profile& u = *pm.get_user(0);
             EXPECT_STREQ(u.name->c_str(), "Ann");
             EXPECT_STREQ(u.next_level->c_str(), "content/level/level_000.xml");
             EXPECT_FLOAT_EQ(u.mus_volume, 0.0f);
             EXPECT_EQ(entries(u.bonus_disabled), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
             EXPECT_EQ(local_scores(pm)[0], 10000);
         }},
        {"no local table", replace_once(two, "local_scores", "other_scores"), 2,
         [](const profile_manager& pm) {
             EXPECT_EQ(local_names(pm), std::vector<std::string>(10, ""));
             EXPECT_EQ(local_scores(pm), std::vector<int>(10, 0));
         }},
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(bad_file());
        const size_t log_start = m_log.text().size();
        {
            auto pm = open_on(c.bytes);
            ASSERT_EQ(pm->get_user_qty(), c.users);
            if (c.check)
                c.check(*pm);
            // While the manager is open the damaged file is still in place and its copy already
            // exists. The original is replaced only by the save when the scope closes, so the copy
            // comes first.
            EXPECT_EQ(read_file(m_file), c.bytes);
            EXPECT_EQ(read_file(bad_file()), c.bytes);
            const std::string log = m_log.text().substr(log_start);
            // A file that parses must not be exchanged for the template, since that would drop the
            // players that could be read.
            EXPECT_EQ(log.find("Restoring profiles config"), std::string::npos) << log;
            EXPECT_NE(log.find("is incomplete; a copy is kept as"), std::string::npos) << log;
        }
        // What was read is saved whole and reads back complete, with the copy left alone.
        auto pm = open();
        EXPECT_EQ(pm->get_user_qty(), c.users);
        EXPECT_EQ(read_file(bad_file()), c.bytes);
    }
    // Checked once after the loop: the huge count was limited to max_user_qty, and the log names
    // both the key and the value that was found.
    EXPECT_NE(m_log.text().find("root/user_qty 2147483647"), std::string::npos);
}

// A file of the game's layout with one attribute of the first element named `key` given a new
// value, or removed for a null one.
std::string with_attribute(std::string text, const std::string& key, const char* value) {
    // The line break and six spaces in front and the space behind make the match exact: "name"
    // does not hit "name_0", and "scores" does not hit "score_0". Root attributes have only five
    // spaces in front and cannot be reached this way.
    const size_t at = text.find("\n      " + key + " ");
    if (at == std::string::npos)
        return text;
    // The inner search finds the opening quote, the outer one the closing quote, and the last + 1
    // steps past it. For scores = "0" the replaced part runs from the line break before the key
    // through the quote after the 0, so a null value takes out the whole line.
    const size_t end = text.find('"', text.find('"', at) + 1) + 1;
    text.replace(at, end - at, value ? "\n      " + key + " = \"" + value + "\"" : "");
    return text;
}

// Each value outside what the game works with is mended with one line naming it, the file is
// kept as it was found, and the mended profile saves and reads back clean.
TEST_F(profile_manager_test, ProfileValuesOutsideTheirRangesAreMendedWithOneLineEach) {
    const std::string ann = saved_with({"Ann"});
    // The full length is 14 + 102400 + 4 = 102418 characters, the number expected in the message,
    // which prints only the beginning of the path.
    const std::string long_level = "content/level/" + std::string(102400, 'x') + ".xml";
    struct range_case {
        const char* key;
        std::string value;   // "<none>" removes the attribute
        const char* told;    // what the line says after the key and the file
        std::function<void(const user_profile&)> check;
    };
    // The integer cases lie one step outside what 32 bits can hold, or far beyond 64 bits, so a
    // value that wrapped would land on the wrong limit. Something that is not a number goes to the
    // lower limit. The last path begins with the level folder and is still refused, so the right
    // prefix alone is not enough. A null check stands for the default level path.
    const range_case cases[] = {
        {"arti_level_0", "2147483648", "'2147483648' is outside -1 to 1000, using 1000",
         [](const user_profile& u) { EXPECT_EQ((*u.arti_level)[0], 1000); }},
        {"arti_level_1", "-2147483649", "'-2147483649' is outside -1 to 1000, using -1",
         [](const user_profile& u) { EXPECT_EQ((*u.arti_level)[1], -1); }},
        {"lose_additional_time", "1e38", "'1e38' is outside 0.000000000 to 8640000.000000000, using 8640000.000000000",
         [](const user_profile& u) { EXPECT_FLOAT_EQ(u.lose_additional_time, 8640000.0f); }},
        {"lose_additional_time", "nan", "'nan' is outside 0.000000000 to 8640000.000000000, using 0.000000000",
         [](const user_profile& u) { EXPECT_FLOAT_EQ(u.lose_additional_time, 0.0f); }},
        {"scores", "100000000000000000000", "'100000000000000000000' is outside 0 to 1000000000, using 1000000000",
         [](const user_profile& u) { EXPECT_EQ(u.scores, 1000000000); }},
        {"scores", "-5", "'-5' is outside 0 to 1000000000, using 0", [](const user_profile& u) { EXPECT_EQ(u.scores, 0); }},
        {"name", "", "is empty, using 'Player 1'", [](const user_profile& u) { EXPECT_STREQ(u.name->c_str(), "Player 1"); }},
        {"next_level", "<none>", "is missing, using content/level/level_000.xml", nullptr},
        {"next_level", long_level,
         "'content/level/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (102418 characters) names no level "
         "file under content/level/, using content/level/level_000.xml",
         nullptr},
        {"next_level", "../../etc/passwd",
         "'../../etc/passwd' names no level file under content/level/, using content/level/level_000.xml", nullptr},
        {"next_level", "content/level/../../../etc/passwd",
         "'content/level/../../../etc/passwd' names no level file under content/level/, using "
         "content/level/level_000.xml",
         nullptr},
    };
    for (const range_case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.substr(0, 40));
        std::filesystem::remove(bad_file());
        std::string text = ann;
        if (std::string(c.key).starts_with("arti_level_"))
            text = with_attribute(text, "arti_enable_0", "1");
        text = with_attribute(text, c.key, c.value == "<none>" ? nullptr : c.value.c_str());
        // The helper returns the text unchanged when the key is not found, so this stops a case
        // that would otherwise test an undamaged file.
        ASSERT_NE(text, ann);
        const size_t log_start = m_log.text().size();
        {
            auto pm = open_on(text);
            ASSERT_EQ(pm->get_user_qty(), 1);
            const user_profile& u = *pm->get_user(0);
            if (c.check)
                c.check(u);
            else
                EXPECT_STREQ(u.next_level->c_str(), "content/level/level_000.xml");
            const std::string log = m_log.text().substr(log_start);
            const std::string line = "ERROR: Profile value root/user_0/" + std::string(c.key) + " in " +
                                     m_file.string() + " " + c.told + "\n";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_EQ(log.find("ERROR: Profile value"), log.rfind("ERROR: Profile value")) << log;
            EXPECT_EQ(read_file(bad_file()), text) << "the file as it was found is kept";
        }
        // Measured after the first manager has saved, so an error found from here on could only
        // come from loading the mended file. There must be none: mended values are written back
        // and are not reported a second time.
        const size_t saved_at = m_log.text().size();
        auto pm = open();
        EXPECT_EQ(m_log.text().find("ERROR: ", saved_at), std::string::npos) << m_log.text().substr(saved_at);
    }
}

// The copy of a damaged file is what keeps its players: an older copy that may not be replaced
// (read-only, or not a file) is left alone and the new copy takes the first free numbered name; a
// disk that takes no copy at all leaves the damaged file as it is, unreplaced and unsaved, and
// the run goes on with the template (or what was read) in memory.
TEST_F(profile_manager_test, TheDamagedFileIsNeverReplacedWithoutAWholeCopy) {
    // The padding alone is longer than the 4096 bytes allowed in the full-disk cases, so a whole
    // copy of either file cannot be written there, while some of it could be.
    const std::string padding(6000, 'x');
    const std::string unparsable = "<broken " + padding;
    const std::string incomplete = profile_file("user_qty=\"3\" last_user=\"0\"",
                                                "<user_0 name=\"Ann\" note=\"" + padding + "\"/>\n");
    enum class older { none, read_only, folder };
    struct copy_case {
        const char* what;
        const std::string* bytes;
        older old_copy;
        bool full_disk;
        const char* kept;   // the copy's suffix, null when none can be made
        int users;
    };
    // Zero players means that the template was taken, and three is the count given in the
    // incomplete file, which has only one player element. The copy's suffix is ".bad.1" wherever
    // something that may not be replaced already stands at ".bad".
    const copy_case cases[] = {
        {"unparsable, a read-only older copy", &unparsable, older::read_only, false, ".bad.1", 0},
        {"unparsable, a folder where the copy goes", &unparsable, older::folder, false, ".bad.1", 0},
        {"incomplete, a read-only older copy", &incomplete, older::read_only, false, ".bad.1", 3},
        {"unparsable, a full disk", &unparsable, older::none, true, nullptr, 0},
        {"unparsable, a full disk and an older copy", &unparsable, older::read_only, true, nullptr, 0},
        {"incomplete, a full disk", &incomplete, older::none, true, nullptr, 3},
    };
    for (const copy_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(bad_file());
        std::filesystem::remove(bad_file() + ".1");
        if (c.old_copy == older::read_only) {
            write_file(bad_file(), "older copy");
            std::filesystem::permissions(bad_file(), std::filesystem::perms::owner_read);
        } else if (c.old_copy == older::folder) {
            std::filesystem::create_directories(bad_file());
        }
        // Written before the size limit is set below, because the file itself is larger than the
        // limit.
        write_file(m_file, *c.bytes);
        const size_t log_start = m_log.text().size();
        {
            // Declared before the manager and therefore destroyed after it. The destructor's save
            // thus also runs under the limit, and the file has to survive both that one and the
            // explicit save.
            std::unique_ptr<fixtures::scoped_file_size_limit> full;
            if (c.full_disk)
                full = std::make_unique<fixtures::scoped_file_size_limit>(4096);
            auto pm = open();
            EXPECT_EQ(pm->get_user_qty(), c.users);
            if (c.users == 0) {
                EXPECT_EQ(local_names(*pm)[9], "Row 9") << "the template's profiles";
            }
            pm->add_user("Bob", "content/level/level_000.xml");
            pm->save();
        }
        const std::string log = m_log.text().substr(log_start);
        if (c.kept) {
            EXPECT_EQ(read_file(m_file.string() + c.kept), *c.bytes);
            EXPECT_NE(read_file(m_file), *c.bytes) << "replaced once the copy was made";
            EXPECT_NE(read_file(m_file).find("\"Bob\""), std::string::npos);
        } else {
            // The added player is given up on purpose here: with no copy made, neither save may
            // touch the damaged file, which still holds all that is left of the old players.
            EXPECT_EQ(read_file(m_file), *c.bytes);
            EXPECT_FALSE(file_exists(bad_file() + ".1"));
            EXPECT_NE(log.find("ERROR: Profiles file " + m_file.string() +
                               (c.bytes == &unparsable ? " does not parse" : " is incomplete") +
                               " and no copy of it could be kept; it is left as it is and not saved in this run\n"),
                      std::string::npos)
                << log;
        }
        if (c.old_copy == older::read_only)
            EXPECT_EQ(read_file(bad_file()), "older copy");
        else if (c.old_copy == older::folder)
            EXPECT_TRUE(std::filesystem::is_directory(bad_file()));
        else
            EXPECT_FALSE(file_exists(bad_file()));
        // Neither a completed nor a failed write may leave its temporary file behind, whether it
        // was meant for the profiles or for the copy.
        EXPECT_FALSE(file_exists(m_file.string() + ".tmp"));
        EXPECT_FALSE(file_exists(bad_file() + ".tmp"));
        if (c.kept) {
            EXPECT_NE(log.find(std::string(c.bytes == &incomplete ? "is incomplete" : "does not parse") +
                               "; a copy is kept as " + m_file.string() + c.kept + "\n"),
                      std::string::npos)
                << log;
        }
        // Gives the owner full rights again, so that the read-only state does not outlast its
        // case.
        if (c.old_copy == older::read_only)
            std::filesystem::permissions(bad_file(), std::filesystem::perms::owner_all);
    }
}

// What a valid file holds is read whole: every player, well beyond the guard on the count, and a
// name longer than the name entry takes cut to that length, the file then kept as it was.
TEST_F(profile_manager_test, EveryPresentPlayerIsReadAndOverlongNamesAreCut) {
    std::string players;
    // All these players are really present, so the count is believed although it is above the
    // guard. The guard limits only counts that the file's elements do not back up, like the huge
    // one tested earlier.
    const int many = 2500;
    for (int u = 0; u < many; ++u)
        players += "<user_" + std::to_string(u) + " name=\"P" + std::to_string(u) + "\"/>\n";
    const std::string crowd = profile_file("user_qty=\"" + std::to_string(many) + "\" last_user=\"2499\"",
                                           players + "<local_scores" + tibbo_rows() + "/>\n");
    {
        auto pm = open_on(crowd);
        ASSERT_EQ(pm->get_user_qty(), many);
        EXPECT_STREQ(pm->get_user(many - 1)->name->c_str(), "P2499");
        EXPECT_EQ(pm->get_current_user_index(), many - 1);
        EXPECT_EQ(m_log.text().find("root/user_qty"), std::string::npos);
    }
    // The temporary manager lives until the end of this statement. It reads what the one above
    // saved, so the number is confirmed from disk and not from memory.
    EXPECT_EQ(open()->get_user_qty(), many) << "all of them saved back";

    // The sparse players of the first file lacked most keys. Any copy made of it has to go before
    // the next file's copy is compared.
    std::filesystem::remove(bad_file());
    const std::string name(100000, 'n');
    const std::string long_name = profile_file("user_qty=\"2\" last_user=\"0\"",
                                               "<user_0 name=\"" + name + "\"/>\n<user_1 name=\"Bob\"/>\n" +
                                                   "<local_scores" + tibbo_rows() + "/>\n");
    {
        auto pm = open_on(long_name);
        // The first 24 characters are kept and the rest dropped. The next player is still read
        // correctly, so the long value does not disturb the elements after it.
        EXPECT_EQ(pm->get_user(0)->name->c_str(), name.substr(0, profile_manager::max_name_length));
        EXPECT_STREQ(pm->get_user(1)->name->c_str(), "Bob");
        EXPECT_EQ(read_file(bad_file()), long_name);
        EXPECT_NE(m_log.text().find("ERROR: Profile name root/user_0/name in " + m_file.string() +
                                    " is longer than 24 characters, cut to 24\n"),
                  std::string::npos);
    }
    EXPECT_EQ(open()->get_user(0)->name->length(), profile_manager::max_name_length);
}

// A profile file that is a named pipe counts as missing: the start does not wait for a writer,
// and the template takes the pipe's place.
TEST_F(profile_manager_test, AProfileFileThatIsNoRegularFileCountsAsMissing) {
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // so here, so a manager that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0644), 0);
    {
        auto pm = open();
        EXPECT_EQ(pm->get_user_qty(), 0);
        EXPECT_EQ(local_names(*pm)[9], "Row 9");
        EXPECT_NE(m_log.text().find("ERROR: Can't open XML '" + m_file.string() + "'\n"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(m_file));
    // Row 9 with 500 points is the template's last row; the built-in table would have 1000 there.
    EXPECT_EQ(open()->get_local_score(9)->score, 500) << "the template took the pipe's place";
    EXPECT_FALSE(file_exists(bad_file()));
}

TEST_F(profile_manager_test, ACompleteFileIsReadWithoutACopyAndAStaleCurrentIndexFallsBackToTheFirst) {
    // The padding between the key and the equals sign must match the writer's layout for the
    // replacement to take place. Index 5 points past the two players, who have the indexes 0 and
    // 1.
    const std::string two = replace_once(saved_with({"Ann", "Bob"}), "last_user            = \"0\"",
                                         "last_user            = \"5\"");
    {
        auto pm = open_on(two);
        EXPECT_EQ(pm->get_current_user_index(), 0);
        EXPECT_FALSE(file_exists(bad_file()));
        EXPECT_EQ(m_log.text().find("incomplete"), std::string::npos);
    }
    // The corrected index is written back when the manager closes. A stale index counts as
    // harmless: the file is complete, so no copy is made of it.
    EXPECT_NE(read_file(m_file).find("last_user            = \"0\""), std::string::npos);
}

TEST_F(profile_manager_test, AddLocalScoreRanksTheCurrentTotal) {
    auto pm = open_on(profile_file("user_qty=\"2\" last_user=\"0\"",
                                   "<user_0 name=\"A\"/>\n<user_1 name=\"B\"/>\n<local_scores" + tibbo_rows() + "/>\n"));
    user_profile& a = *pm->get_user(0);
    struct step {
        int total;
        int row;
        std::vector<int> scores;
    };
    // 5500 goes below the five rows from 10000 to 6000, so it takes row 5 and pushes out 1000.
    // 5700 would land on the player's own row, which is raised in place, and -1 is returned
    // because no row was added. 9500 lands on another name's row and gets a new one, with the
    // older 5700 moving down.
    const step sequence[] = {
        {5500, 5, {10000, 9000, 8000, 7000, 6000, 5500, 5000, 4000, 3000, 2000}},
        {5700, -1, {10000, 9000, 8000, 7000, 6000, 5700, 5000, 4000, 3000, 2000}},
        {9500, 1, {10000, 9500, 9000, 8000, 7000, 6000, 5700, 5000, 4000, 3000}},
        {9500, -1, {10000, 9500, 9000, 8000, 7000, 6000, 5700, 5000, 4000, 3000}},   // not above its best
    };
    for (const step& s : sequence) {
        SCOPED_TRACE(s.total);
        a.scores = s.total;
        EXPECT_EQ(pm->add_local_score(), s.row);
        EXPECT_EQ(local_scores(*pm), s.scores);
    }
    // The player appears twice, at 9500 and at 5700, since a better total does not remove an
    // earlier row further down.
    EXPECT_EQ(local_names(*pm), (std::vector<std::string>{"Tibbo", "A", "Tibbo", "Tibbo", "Tibbo", "Tibbo", "A",
                                                          "Tibbo", "Tibbo", "Tibbo"}));

    // A total equal to a row goes below it.
    pm->select_user(1, false);
    pm->get_user(1)->scores = 9000;
    // The rows 10000, 9500 and 9000 are at least as high as the new total, so it enters as row 3.
    EXPECT_EQ(pm->add_local_score(), 3);
    EXPECT_STREQ(pm->get_local_score(3)->name->c_str(), "B");

    // Nothing enters a cleared table with 0, and without a current profile nothing enters at all.
    pm->clear_local_scores();
    EXPECT_EQ(local_names(*pm), std::vector<std::string>(10, "--empty--"));
    pm->get_user(1)->scores = 0;
    EXPECT_EQ(pm->add_local_score(), -1);
    // Deletes from the end, because removing the first player would move the second to index 0 and
    // get_user(1) would then give null.
    pm->delete_user(pm->get_user(1));
    pm->delete_user(pm->get_user(0));
    EXPECT_EQ(pm->add_local_score(), -1);
}

TEST_F(profile_manager_test, DeletingAProfileKeepsTheCurrentPlayer) {
    struct delete_case {
        int qty;
        int current;
        int deleted;
        const char* current_after;
        int index_after;
        bool applied;   // the new current player's settings reached the platform
    };
    // Deleting a player before the current one lowers the index by one, so "C" moves from 2 to 1.
    // Deleting the current one hands over to the next player at the same index, or to the one
    // before when it was last. Only a change of player applies settings, and not when nobody is
    // left.
    const delete_case cases[] = {
        {4, 2, 0, "C", 1, false},
        {4, 2, 3, "C", 2, false},
        {4, 1, 1, "C", 1, true},
        {4, 3, 3, "C", 2, true},
        {1, 0, 0, "(none)", 0, false},
    };
    const char* names[] = {"A", "B", "C", "D"};
    for (const delete_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " deleting " + std::to_string(c.deleted));
        std::filesystem::remove(m_file);
        auto pm = open();
        for (int i = 0; i < c.qty; ++i) {
            pm->add_user(names[i], "level");
            // Each player has a volume of its own: 0.1, 0.2, 0.3 and 0.4. "C" takes over in both
            // cases that apply settings, which is where the expected 0.3 comes from.
            pm->get_user(i)->mus_volume = 0.1f * float(i + 1);
        }
        pm->select_user(c.current, false);
        // Set after adding and selecting, so the value seen after the deletion tells whether the
        // deletion applied a player's settings. No player has a volume of 1.0.
        m_app.SetMusicVolume(1.0);
        pm->delete_user(pm->get_user(c.deleted));
        EXPECT_EQ(pm->get_user_qty(), c.qty - 1);
        EXPECT_EQ(current_name(*pm), c.current_after);
        EXPECT_EQ(pm->get_current_user_index(), c.index_after);
        EXPECT_FLOAT_EQ(float(m_app.GetMusicVolume()), c.applied ? 0.3f : 1.0f);
    }

    auto pm = open();
    pm->add_user("A", "level");
    pm->delete_user(nullptr);
    // Has its own file, so its save does not touch the one under test. It also shows that a
    // manager can be built without an application and without an artifact list.
    profile_manager other(nullptr, (m_dir / "other.xml").c_str(), nullptr, 1.0f, 1.0f);
    other.add_user("X", "level");
    // The pointer is valid but belongs to the other manager's list. Neither list may change, so a
    // deletion has to check that the player is its own first.
    pm->delete_user(other.get_user(0));   // not one of ours
    EXPECT_EQ(pm->get_user_qty(), 1);
    EXPECT_EQ(other.get_user_qty(), 1);
}

TEST_F(profile_manager_test, ApplySettingsHandsTheCurrentProfileToThePlatform) {
    struct settings_case {
        const char* what;
        std::function<void(user_profile&)> change;
        bool windowed;
        bool custom_cursors;
        int cursor_set;
        bool mouse_trail;
        double music;
        double sfx;
    };
    // Effects are not allowed below 0.05, so 0.02 is raised to it and muting also ends there,
    // while muted music goes to 0. The trail needs custom cursors and the first cursor set
    // together; losing either one turns it off.
    const settings_case cases[] = {
        {"quiet effects are raised to the lowest volume", [](user_profile& u) { u.sfx_volume = 0.02f; },
         false, true, 0, true, 0.75, 0.05},
        {"muted", [](user_profile& u) { u.sound_muted = true; }, false, true, 0, true, 0.0, 0.05},
        {"the second cursor set has no trail", [](user_profile& u) { u.simple_cur = true; },
         false, true, 1, false, 0.75, 0.5},
        {"system cursors have no trail",
         [](user_profile& u) {
             u.custom_cur = false;
             u.fullscreen = false;
         },
         true, false, 0, false, 0.75, 0.5},
    };
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_file);
        // The backend is shared by all cases, and the audio calls are counted exactly below. The
        // cursor calls are not cleared, which is why only the latest of them is checked.
        m_backend->mAudioCalls.clear();
        auto pm = open();
        std::vector<std::string> calls;
        int cursor_set = -1;
        // The three callbacks choose the cursor set, report it and switch the mouse trail. They
        // record into one list, so their order can be checked as well as their values.
        pm->set_app_link({[&](int set) { cursor_set = set; calls.push_back("cursor set"); },
                          [&] { return cursor_set; },
                          [&](bool on) { calls.push_back(on ? "trail on" : "trail off"); }});
        pm->add_user("A", "level");
        user_profile& u = *pm->get_user(0);
        // These fields are set explicitly so that the expected results do not depend on what
        // add_user copies from the platform. The case's own change comes after them and wins.
        u.fullscreen = true;
        u.sfx_volume = 0.5f;
        u.mus_volume = 0.75f;
        c.change(u);
        pm->apply_settings();
        EXPECT_EQ(m_app.mIsWindowed, c.windowed);
        ASSERT_FALSE(m_backend->mCustomCursors.empty());
        EXPECT_EQ(m_backend->mCustomCursors.back(), c.custom_cursors);
        EXPECT_EQ(cursor_set, c.cursor_set);
        EXPECT_EQ(calls, (std::vector<std::string>{"cursor set", c.mouse_trail ? "trail on" : "trail off"}));
        // Applying sends each volume once, music first. Creating the player sent nothing, or there
        // would be more than two calls.
        ASSERT_EQ(m_backend->mAudioCalls.size(), 2u);
        EXPECT_EQ(m_backend->mAudioCalls[0].mCall, Sexy::Backend::AudioCall::MusicVolume);
        EXPECT_DOUBLE_EQ(m_backend->mAudioCalls[0].mValue, c.music);
        EXPECT_EQ(m_backend->mAudioCalls[1].mCall, Sexy::Backend::AudioCall::SfxVolume);
        // The setting is stored as a float and reported as a double, and 0.05 has no exact form in
        // either, so a small difference is allowed. The music values 0.75 and 0 are exact and can
        // be compared directly.
        EXPECT_NEAR(m_backend->mAudioCalls[1].mValue, c.sfx, 1e-6);
    }
}

TEST_F(profile_manager_test, ApplySettingsWithoutProfilesGoesFullScreenAtFullVolume) {
    m_backend->m3DSupported = true;
    m_backend->m3DRecommended = true;
    // Both volumes start away from 1.0, so the values checked below must have been set by
    // apply_settings.
    m_app.SetMusicVolume(0.2);
    m_app.SetSfxVolume(0.2);
    auto pm = open();
    bool linked = false;
    pm->set_app_link({[&](int) { linked = true; }, nullptr, [&](bool) { linked = true; }});
    pm->apply_settings();
    EXPECT_FALSE(m_app.mIsWindowed);
    EXPECT_TRUE(m_app.Is3DAccelerated());
    EXPECT_EQ(m_backend->mCustomCursors, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(m_app.GetMusicVolume(), 1.0);
    EXPECT_DOUBLE_EQ(m_app.GetSfxVolume(), 1.0);
    // Without a player there are no cursor or trail choices to pass on, so the callbacks must stay
    // silent. That also means the null one given above is not called.
    EXPECT_FALSE(linked);

    pm->add_user("A", "level");
    pm->get_user(0)->sfx_volume = 0.3f;
    pm->select_user(0, true);
    EXPECT_NEAR(m_app.GetSfxVolume(), 0.3, 1e-6);
    // Changed only in memory and not yet applied. If selecting an index that does not exist
    // applied the current player anyway, the volume would become 0.9 instead of staying at 0.3.
    pm->get_user(0)->sfx_volume = 0.9f;
    pm->select_user(1, true);   // out of range: nothing
    EXPECT_NEAR(m_app.GetSfxVolume(), 0.3, 1e-6);
}

TEST_F(profile_manager_test, TextsTheFileCannotHoldNeverReachIt) {
    {
        auto pm = open();
        // Quotes and angle brackets are dropped and everything else stays, spaces included. The
        // name is already clean right after the call, so add_user does this itself and does not
        // leave it to the save.
        pm->add_user("Ann \"<the>\" Bold", "content/level/\"x\".xml");
        EXPECT_STREQ(pm->get_user(0)->name->c_str(), "Ann the Bold");
        pm->add_user("Bob", "content/level/level_001.xml");
        // Texts changed in place by other code are cleaned when they are written.
        *pm->get_user(1)->name = "B\"/>o<b";
        *pm->get_local_score(0)->name = "<Row/> \"0\"";
    }
    EXPECT_EQ(m_log.text().find("Can't write xml file"), std::string::npos);
    auto pm = open();
    EXPECT_EQ(m_log.text().find("incomplete"), std::string::npos);
    ASSERT_EQ(pm->get_user_qty(), 2);
    EXPECT_STREQ(pm->get_user(0)->next_level->c_str(), "content/level/x.xml");
    // Of the text B"/>o<b only the quote and the two brackets go. The slash stays, because it does
    // no harm inside a quoted attribute value.
    EXPECT_STREQ(pm->get_user(1)->name->c_str(), "B/ob");
    EXPECT_STREQ(pm->get_local_score(0)->name->c_str(), "Row/ 0");
}

TEST_F(profile_manager_test, NamesAreUniqueByExactBytesOutsideTheirOwnPosition) {
    auto pm = open();
    EXPECT_TRUE(pm->is_name_unique(0, "Ann"));   // empty list
    pm->add_user("Ann", "level");
    pm->add_user("Bob", "level");
    struct unique_case {
        int index;
        const char* name;
        bool unique;
    };
    // The index is the position being renamed, so "Ann" may keep her own name at 0 but not be
    // repeated at 1. With -1 no position is left out and any match counts. Case matters, and a
    // null or empty name matches nobody here.
    const unique_case cases[] = {
        {0, "Ann", true}, {1, "Ann", false}, {1, "ann", true}, {-1, "Bob", false}, {0, nullptr, true}, {0, "", true},
    };
    for (const unique_case& c : cases)
        EXPECT_EQ(pm->is_name_unique(c.index, c.name), c.unique) << c.index << " " << (c.name ? c.name : "null");
}

TEST_F(profile_manager_test, LookupsOutOfRangeGiveNothing) {
    auto pm = open();
    pm->add_user("A", "level");
    pm->get_user(0)->lose_additional_time = 300.0f;
    // Works on the current player, who is the only one here; a new profile starts with 0, so 300
    // is set first to make the reset visible.
    pm->reset_additional_time();
    EXPECT_FLOAT_EQ(pm->get_user(0)->lose_additional_time, 0.0f);
    EXPECT_EQ(pm->get_user(-1), nullptr);
    EXPECT_EQ(pm->get_user(1), nullptr);
    EXPECT_EQ(pm->get_local_score(-1), nullptr);
    EXPECT_EQ(pm->get_local_score(10), nullptr);
    EXPECT_EQ(pm->get_remote_score(10), nullptr);
    // An index outside the list is ignored, and the current player stays selected instead of being
    // cleared or moved.
    pm->select_user(-1, false);
    EXPECT_EQ(pm->get_current_user_index(), 0);
}

} // namespace
