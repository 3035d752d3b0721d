/*
 * Checks PlayerPrefs, a set of static calls over values in memory backed by prefs.json in the data
 * folder, and DataFolder, which says where that is. Set and delete calls change memory, Save
 * writes the file, and Reload drops the memory copy so that later reads come from disk. Most tests
 * therefore save, reload and then read. Held saves wait for their release, and a change of data
 * folder makes PlayerPrefs turn to the file in the new one. The last test covers the default
 * folder, which depends on the environment.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using namespace storage_test;
using eng::DataFolder;
using eng::PlayerPrefs;

using PlayerPrefsTest = StorageTest;

const std::int32_t kInts[] = {0, 1, -1, INT32_MIN, INT32_MAX};
// "True" and "false" must come back as text and not as JSON booleans; the quote, the backslash and
// the line break need escaping in the file.
const std::string kStrings[] = {"", "True", "false", "Ünïcödé ✓", "quote \" back\\slash\nnewline", "{not json}"};

TEST_F(PlayerPrefsTest, PlayerPrefs_SavedValues_SurviveReload) {
    for (std::size_t i = 0; i < std::size(kInts); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), kInts[i]);
    for (std::size_t i = 0; i < std::size(kStrings); ++i)
        PlayerPrefs::SetString("str" + std::to_string(i), kStrings[i]);
    PlayerPrefs::Save();
    // Without this the reads below would be answered from memory and prove nothing about the file.
    PlayerPrefs::Reload();

    ASSERT_TRUE(fs::exists(folder / "prefs.json"));
    // The defaults 42 and "none" are not among the stored values, so a lost key cannot pass
    // unnoticed.
    for (std::size_t i = 0; i < std::size(kInts); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), kInts[i]) << i;
    for (std::size_t i = 0; i < std::size(kStrings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("str" + std::to_string(i), "none"), kStrings[i]) << i;
}

TEST_F(PlayerPrefsTest, PlayerPrefs_MissingKey_GivesDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("Shake"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Shake", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Shake"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Shake", "true"), "true");
    EXPECT_FALSE(PlayerPrefs::HasKey("Shake"));
}

TEST_F(PlayerPrefsTest, PlayerPrefs_UnsavedChanges_StayInMemoryOnly) {
    PlayerPrefs::SetString("Sound", "False");
    EXPECT_EQ(PlayerPrefs::GetString("Sound"), "False");
    EXPECT_FALSE(fs::exists(folder / "prefs.json"));
    // Drops the change that was never saved.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

// The window's start-up: saves wait for its first picture and are then written once.
TEST_F(PlayerPrefsTest, PlayerPrefs_HeldSaves_AreWrittenOnceOnRelease) {
    PlayerPrefs::HoldSaves();
    // A release writes only if a save was asked for in the meantime.
    PlayerPrefs::ReleaseSaves();
    EXPECT_FALSE(fs::exists(folder / "prefs.json")) << "nothing was due";

    PlayerPrefs::HoldSaves();
    PlayerPrefs::SetInt("SessionCount", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetString("Sound", "False");
    // Two saves while held: both only mark a write as due, and the release writes the final state
    // a single time.
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(folder / "prefs.json"));
    PlayerPrefs::ReleaseSaves();
    // Exceptions are switched off, so broken JSON gives a discarded value and fails the comparison
    // instead of throwing.
    const auto written = nlohmann::json::parse(ReadBytes(folder / "prefs.json"), nullptr, false);
    EXPECT_EQ(written, (nlohmann::json{{"SessionCount", 1}, {"Sound", "False"}}));
    EXPECT_FALSE(fs::exists(WithSuffix(folder / "prefs.json", ".bak"))) << "one write, so no earlier file to back up";

    PlayerPrefs::SetInt("SessionCount", 2);
    PlayerPrefs::Save();
    // Makes the 2 come from disk, which shows that the save was not held back any more.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 2) << "after the release a save writes at once";
}

TEST_F(PlayerPrefsTest, PlayerPrefs_DeleteKeyAndDeleteAll_ReachDiskOnSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetString("c", "y");
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the other keys alone.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Save();
    // The deletion must be in the file as well, or the key would come back here.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, PlayerPrefs_ValueOfOtherType_ReadsAsDefaultAndNamesKey) {
    // The types are crossed on purpose: "Shake" is a text read as a number, "Sound" a number read
    // as a text.
    WriteBytes(folder / "prefs.json", R"({"Shake": "False", "Sound": 1})");
    PlayerPrefs::Reload();
    eng::LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Shake", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Sound", "true"), "true");
    EXPECT_TRUE(PlayerPrefs::HasKey("Sound")) << "the key is there, only its type is wrong";
    EXPECT_EQ(capture.Count("\"Shake\""), 1);
    EXPECT_EQ(capture.Count("\"Sound\""), 1);
}

TEST_F(PlayerPrefsTest, PlayerPrefs_CorruptFile_UsesBackup) {
    PlayerPrefs::SetString("Music", "False");
    PlayerPrefs::Save();
    PlayerPrefs::SetString("Music", "True");
    // The second save turns the file with "False" into the backup. When the newer file is then cut
    // short, the older value is what remains to be read.
    PlayerPrefs::Save();
    WriteBytes(folder / "prefs.json", "{\"Music\": \"Tr");
    PlayerPrefs::Reload();

    // Starts after Reload and still catches the error line, so the file is read by the first
    // getter and not by Reload itself.
    eng::LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "False");
    EXPECT_EQ(ErrorLinesNaming(capture, (folder / "prefs.json").string()), 1);
    EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt"));
}

TEST_F(PlayerPrefsTest, PlayerPrefs_DataFolderSet_ReadsTheNewFolder) {
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();

    const fs::path other = folder / "other";
    DataFolder::Set(other);
    // The new folder has no prefs file yet, so the value from the first folder must not show
    // through.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    PlayerPrefs::SetInt("x", 2);
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(other / "prefs.json"));

    DataFolder::Set(folder);
    // Back to 1: the 2 was written to the other folder and left the first file untouched.
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, DataFolder_Path_IsCreatedWhenMissing) {
    const fs::path nested = folder / "a" / "b";
    DataFolder::Set(nested);
    // Set only notes the path; the call to Path below creates the folder, with both missing levels
    // at once.
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(DataFolder::Path(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(PlayerPrefsTest, DataFolder_SetSameFolder_KeepsUnsavedPrefs) {
    PlayerPrefs::SetInt("x", 1);
    // The number stands for the current choice of folder. Setting the same folder again must not
    // count as a change, because x was never saved and reading the file anew would lose it.
    const auto generation = DataFolder::Generation();
    DataFolder::Set(folder);
    EXPECT_EQ(DataFolder::Generation(), generation);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied because the pointer from getenv may become invalid once the
        // variable is set again.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, which is different from set but
        // empty; each is restored as it was.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataFolderTest, DataFolder_DefaultPath_FollowsEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty or relative, it is passed over and the
    // path is built from HOME with .local/share; the game's own folder name is added in both
    // cases.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/tumbledown"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tumbledown"},
        {"", "/home/ann", "/home/ann/.local/share/tumbledown"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/tumbledown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both variables are changed for one round only and put back at its end, so no case sees
        // the values of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The path must be worked out from the environment on each call; one remembered from the
        // first case would fail the second.
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path(c.expected));
    }
}

} // namespace
