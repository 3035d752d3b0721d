#include "engine/storage/JsonFileStore.h"

#include <functional>
#include <random>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using namespace storage_test;
using eng::JsonFileStore;
using nlohmann::json;

class JsonFileStoreTest : public StorageTest {
protected:
    fs::path File() const { return folder / "store.json"; }
    fs::path Backup() const { return WithSuffix(File(), ".bak"); }
    fs::path Corrupt() const { return WithSuffix(File(), ".corrupt"); }

    // Each call builds a new store, so a value seen through it was read from disk and not left
    // over in another store's memory.
    JsonFileStore Loaded() const {
        JsonFileStore store(File());
        store.Load();
        return store;
    }
};

TEST_F(JsonFileStoreTest, JsonFileStore_Save_KeepsPreviousGoodFileAsBackup) {
    JsonFileStore store = Loaded();
    store.Set("level", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(Backup())) << "nothing to back up on the first save";
    store.Set("level", 2);
    ASSERT_TRUE(store.Save());

    // The main file has the second value and the backup the first. The exact text is compared
    // here, including the line break at the end; the backup is parsed, so only its content counts.
    EXPECT_EQ(ReadBytes(File()), "{\"level\":2}\n") << "written compact";
    EXPECT_EQ(json::parse(ReadBytes(Backup())), json({{"level", 1}}));
    EXPECT_FALSE(fs::exists(WithSuffix(File(), ".tmp")));
    EXPECT_FALSE(fs::exists(WithSuffix(Backup(), ".tmp")));
}

TEST_F(JsonFileStoreTest, JsonFileStore_MissingFile_StartsEmptySilently) {
    eng::LogCapture capture;
    JsonFileStore store = Loaded();
    EXPECT_FALSE(store.Has("level"));
    EXPECT_EQ(store.GetInt("level", 7), 7);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(fs::is_empty(folder)) << "loading alone writes nothing";
}

TEST_F(JsonFileStoreTest, JsonFileStore_MissingFileWithBackup_ReadsBackup) {
    // A crash between moving the old file to .bak and renaming the new one into place.
    WriteBytes(Backup(), R"({"level": 4})");
    // There is no store.json in the folder, so the 4 can only come from the backup.
    EXPECT_EQ(Loaded().GetInt("level", 0), 4);
}

std::string RandomBytes() {
    // The fixed seed gives the same 512 bytes in every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(512, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table.
struct BadFile {
    const char* name;
    std::string bytes;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// A valid object holding arrays nested to the given depth. The object adds a level of its own:
// Nested(2) gives {"level": 3, "deep": [[]]}, three levels in all.
std::string Nested(int depth) {
    return R"({"level": 3, "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Each file must be refused as a whole, even where a readable "level": 3 stands at its start.
// 1e400 follows the JSON grammar but does not fit a double; the array and the number are valid
// JSON but no object. In the size case the padding alone fills the limit, and the text around it
// goes over.
const BadFile kBadFiles[] = {
    {"Truncated", R"({"level": 3, "name": "Ann)"},
    {"NumberBeyondDouble", R"({"level": 1e400})"},
    {"NestedTooDeep", Nested(JsonFileStore::kMaxDepth + 1)},
    {"NestedFarTooDeep", Nested(200000)},
    {"AboveSizeLimit", R"({"level": 3, "pad": ")" + std::string(JsonFileStore::kDefaultSizeLimit, 'x') + "\"}"},
    {"RandomBytes", RandomBytes()},
    {"Empty", ""},
    {"JsonArray", "[1, 2, 3]"},
    {"JsonNumber", "42"},
    {"TrailingGarbage", R"({"level": 3} }})"},
};

// Runs each of the ten bad files without and with a backup, twenty tests in all.
class JsonFileStoreBadFileTest : public JsonFileStoreTest,
                                 public ::testing::WithParamInterface<std::tuple<BadFile, bool>> {};

TEST_P(JsonFileStoreBadFileTest, JsonFileStore_BadFile_IsKeptAsideAndBackupOrDefaultsUsed) {
    const auto& [bad, withBackup] = GetParam();
    WriteBytes(File(), bad.bytes);
    if (withBackup) WriteBytes(Backup(), R"({"level": 9})");

    eng::LogCapture capture;
    JsonFileStore store(File());
    store.Load();

    EXPECT_EQ(ReadBytes(Corrupt()), bad.bytes) << "the bad file is kept, byte for byte";
    // The file is moved, not copied. With nothing left at its place, the save further down has no
    // old file to turn into a backup, and the 9 in .bak survives.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ErrorLinesNaming(capture, File().string()), 1) << testing::PrintToString(capture.Texts());
    EXPECT_EQ(store.Has("level"), withBackup);
    EXPECT_EQ(store.GetInt("level", -1), withBackup ? 9 : -1);

    // The next save must not replace the last good copy with anything older or broken.
    store.Set("extra", true);
    ASSERT_TRUE(store.Save());
    if (withBackup) {
        EXPECT_EQ(json::parse(ReadBytes(Backup())), json({{"level", 9}}));
    }
    EXPECT_EQ(Loaded().GetBool("extra", false), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonFileStoreBadFileTest,
                         ::testing::Combine(::testing::ValuesIn(kBadFiles), ::testing::Bool()),
                         [](const auto& testCase) {
                             // Gives names such as Truncated_WithBackup.
                             return std::string(std::get<0>(testCase.param).name) +
                                    (std::get<1>(testCase.param) ? "_WithBackup" : "_NoBackup");
                         });

TEST_F(JsonFileStoreTest, JsonFileStore_FileAndBackupBad_StartsFromDefaultsKeepingBoth) {
    WriteBytes(File(), "{\"level\":");
    WriteBytes(Backup(), "\x01\x02garbage");

    eng::LogCapture capture;
    JsonFileStore store = Loaded();

    EXPECT_FALSE(store.Has("level"));
    EXPECT_EQ(ReadBytes(Corrupt()), "{\"level\":");
    EXPECT_EQ(ReadBytes(WithSuffix(Backup(), ".corrupt")), "\x01\x02garbage");
    EXPECT_EQ(ErrorLinesNaming(capture, Backup().string()), 1);
    // The path of store.json is also the start of store.json.bak, so searching for it finds the
    // lines about both files, while the backup's path finds only its own.
    EXPECT_EQ(ErrorLinesNaming(capture, File().string()), 2) << "one line per bad file";
}

TEST_F(JsonFileStoreTest, JsonFileStore_NewBadFile_ReplacesOlderCorruptCopy) {
    WriteBytes(Corrupt(), "older");
    WriteBytes(File(), "newer");
    Loaded();
    // A single corrupt copy is kept, and the newest bad file wins.
    EXPECT_EQ(ReadBytes(Corrupt()), "newer");
}

TEST_F(JsonFileStoreTest, JsonFileStore_BadFileThatCannotBeMovedAside_NeverReplacesBackup) {
    // A folder in the way makes the rename to .corrupt fail.
    fs::create_directories(Corrupt() / "in-the-way");
    WriteBytes(File(), "garbage");
    WriteBytes(Backup(), R"({"level": 9})");

    eng::LogCapture capture;
    JsonFileStore store = Loaded();
    EXPECT_EQ(store.GetInt("level", 0), 9);
    EXPECT_EQ(ErrorLinesNaming(capture, "could not be kept aside"), 1);

    // The garbage still lies at store.json here. A save that treated it as the previous good file
    // would move it over the backup and lose the only sound copy.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(json::parse(ReadBytes(Backup())), json({{"level", 9}}));
    EXPECT_EQ(Loaded().GetInt("level", 0), 9);
}

// One stored value and the getter that must not convert it.
struct WrongType {
    const char* name;
    json stored;
    // Reads the key with a default and says whether the default came back.
    std::function<bool(const JsonFileStore&)> readsDefault;
};

// The defaults differ from what a conversion would give: 5 is none of 12, 1 or 0, and false is not
// what 1 or "true" would turn into. 3000000000 is a valid JSON integer above 2147483647; cut to 32
// bits it would read as -1294967296, so it has to count as a wrong type instead.
const WrongType kWrongTypes[] = {
    {"IntFromString", "12", [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"IntFromFloat", 1.5, [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"IntFromBool", true, [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"IntFromNull", nullptr, [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"IntAbove32Bits", 3000000000LL, [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"IntBelow32Bits", -3000000000LL, [](const JsonFileStore& s) { return s.GetInt("key", 5) == 5; }},
    {"BoolFromInt", 1, [](const JsonFileStore& s) { return s.GetBool("key", false) == false; }},
    {"BoolFromString", "true", [](const JsonFileStore& s) { return s.GetBool("key", false) == false; }},
    {"StringFromInt", 7, [](const JsonFileStore& s) { return s.GetString("key", "dflt") == "dflt"; }},
    {"StringFromObject", json::object(), [](const JsonFileStore& s) { return s.GetString("key", "dflt") == "dflt"; }},
};

TEST_F(JsonFileStoreTest, JsonFileStore_WrongTypeUnderKey_GivesDefaultAndNamesKey) {
    for (const WrongType& c : kWrongTypes) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), json({{"key", c.stored}, {"other", 1}}).dump());
        JsonFileStore store = Loaded();
        // Starts after loading, so only messages caused by the reads are counted.
        eng::LogCapture capture;

        EXPECT_TRUE(c.readsDefault(store));
        // The second read gives the default again but must add no log line.
        EXPECT_TRUE(c.readsDefault(store));
        const auto lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << "logged once, not on every read";
        const std::string& line = lines[0];
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find("\"key\""), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("other", 0), 1) << "other keys read as usual";
    }
}

TEST_F(JsonFileStoreTest, JsonFileStore_NestingWithinTheLimit_IsRead) {
    // Together with the object around the arrays this makes exactly kMaxDepth levels, the deepest
    // that must still be read.
    WriteBytes(File(), Nested(JsonFileStore::kMaxDepth - 1));
    EXPECT_EQ(Loaded().GetInt("level", 0), 3);
}

TEST_F(JsonFileStoreTest, JsonFileStore_NotARegularFile_IsLeftInPlaceAndBackupRead) {
    const std::function<void()> makers[] = {
        [&] { fs::create_directory(File()); },
        [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, // opening it must not wait for a writer
    };
    for (const auto& make : makers) {
        fs::remove_all(File());
        make();
        WriteBytes(Backup(), R"({"level": 9})");
        eng::LogCapture capture;
        JsonFileStore store = Loaded();
        EXPECT_EQ(store.GetInt("level", 0), 9);
        EXPECT_EQ(ErrorLinesNaming(capture, File().string() + " is unusable"), 1)
            << testing::PrintToString(capture.Texts());
        EXPECT_TRUE(fs::exists(File())) << "not ours to move";
        EXPECT_FALSE(fs::exists(Corrupt()));
    }
}

TEST_F(JsonFileStoreTest, JsonFileStore_SaveFailures_LoggedOncePerRun_AndTheRecovery) {
    JsonFileStore store = Loaded();
    store.Set("level", 3);
    // A folder in the way of the temporary file makes every write fail, even for root.
    const fs::path blocker = WithSuffix(File(), ".tmp");
    fs::create_directory(blocker);

    eng::LogCapture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorLinesNaming(capture, File().string()), 1) << testing::PrintToString(capture.Texts());
    EXPECT_TRUE(fs::exists(blocker)) << "a folder that is not ours is left alone";

    fs::remove(blocker);
    // The same store still has the value in memory, so once the way is free the save succeeds and
    // the recovery is logged, once.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(capture.Count("saved again"), 1);
    EXPECT_EQ(Loaded().GetInt("level", 0), 3);
}

TEST_F(JsonFileStoreTest, JsonFileStore_RecoverDamaged_KeepsACopy_UsesASoundBackup_NeverBacksUpTheDamage) {
    const std::string damaged = R"({"level": "three"})";
    const auto hasIntLevel = [](const JsonFileStore& s) { return s.Holds("level", eng::ValueKind::Int); };
    struct Case {
        const char* name;
        const char* backup; // null: none
        bool used;
    };
    const Case cases[] = {
        {"SoundBackup", R"({"level": 2})", true},
        {"DamagedBackup", R"({"level": true})", false},
        {"NoBackup", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Backup());
        WriteBytes(File(), damaged);
        if (c.backup) WriteBytes(Backup(), c.backup);

        JsonFileStore store = Loaded();
        EXPECT_EQ(store.RecoverDamaged("level is no number", hasIntLevel), c.used);
        EXPECT_EQ(store.GetInt("level", -1), c.used ? 2 : -1);
        EXPECT_EQ(ReadBytes(Corrupt()), damaged);
        EXPECT_EQ(ReadBytes(File()), damaged) << "the file stays in place until the next save";

        store.Set("other", 1);
        ASSERT_TRUE(store.Save());
        if (c.backup) {
            EXPECT_EQ(ReadBytes(Backup()), c.backup) << "the damaged file never becomes the backup";
        } else {
            EXPECT_FALSE(fs::exists(Backup()));
        }
    }
}

TEST_F(JsonFileStoreTest, JsonFileStore_Holds_TellsTheKindsTheGettersReturn) {
    WriteBytes(File(), R"({"i": 3, "big": 3000000000, "b": false, "s": "x", "f": 1.5})");
    JsonFileStore store = Loaded();
    using eng::ValueKind;
    EXPECT_TRUE(store.Holds("i", ValueKind::Int));
    // An integer, but too wide for GetInt, so Holds says no just as the getter would give its
    // default.
    EXPECT_FALSE(store.Holds("big", ValueKind::Int));
    EXPECT_FALSE(store.Holds("f", ValueKind::Int));
    EXPECT_TRUE(store.Holds("b", ValueKind::Bool));
    EXPECT_FALSE(store.Holds("i", ValueKind::Bool));
    EXPECT_TRUE(store.Holds("s", ValueKind::String));
    EXPECT_FALSE(store.Holds("missing", ValueKind::String));
}

TEST_F(JsonFileStoreTest, JsonFileStore_IntLimits_ReadBack) {
    // The two ends of the 32-bit range still belong to it; a limit check that is off by one would
    // give the default 0.
    WriteBytes(File(), R"({"min": -2147483648, "max": 2147483647})");
    JsonFileStore store = Loaded();
    EXPECT_EQ(store.GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(store.GetInt("max", 0), INT32_MAX);
}

TEST_F(JsonFileStoreTest, JsonFileStore_InvalidUtf8String_IsSavedNotThrown) {
    JsonFileStore store = Loaded();
    store.Set("name", std::string("A\xff"
                                  "B"));
    store.Set("level", 3);
    ASSERT_TRUE(store.Save());

    JsonFileStore reread = Loaded();
    EXPECT_EQ(reread.GetString("name", ""),
              "A\xEF\xBF\xBD"
              "B")
        << "the bad byte becomes U+FFFD";
    EXPECT_EQ(reread.GetInt("level", 0), 3);
}

TEST_F(JsonFileStoreTest, JsonFileStore_UnwritableFolder_ReportsFailureAndKeepsMemoryCopy) {
    WriteBytes(folder / "not-a-folder", "");
    // The parent is a regular file, so no write can succeed below it, whoever runs the test.
    const fs::path file = folder / "not-a-folder" / "store.json";
    JsonFileStore store(file);
    store.Load();
    store.Set("level", 3);

    eng::LogCapture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorLinesNaming(capture, file.string()), 1);
    // A failed save leaves the values in memory, ready for another try.
    EXPECT_EQ(store.GetInt("level", 0), 3);
}

} // namespace
