#include "engine/storage/SaveFile.h"

#include <cstdint>
#include <variant>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using namespace storage_test;
using eng::SaveFile;
using nlohmann::json;

using SaveFileTest = StorageTest;

using Value = std::variant<std::int32_t, bool, std::string>;

// The type held in value picks the SaveFile call, so one table can drive the int, bool and string
// paths.
struct Entry {
    const char* key;
    Value value;
};

// Covers zero, both ends of int32, both bools, an empty string, and text whose quotes, newline and
// non-ASCII letters must survive JSON escaping. Strings are built explicitly because a bare
// literal converts to bool, which older variant rules prefer to std::string.
const Entry kEntries[] = {
    {"CurrentLevel", 12},
    {"Zero", 0},
    {"Negative", -5},
    {"Min", INT32_MIN},
    {"Max", INT32_MAX},
    {"TouristUser", false},
    {"Flag", true},
    {"CoinsInLevel", std::string(R"({"CoinsInLevels":[{"ThemeIndex":0,"LevelIndex":3,"Coins":1}]})")},
    {"Empty", std::string()},
    {"Text", std::string("Ünïcödé \"quoted\"\nline")},
};

void Save(const Entry& e) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                SaveFile::SaveInt(e.key, v);
            else if constexpr (std::is_same_v<T, bool>)
                SaveFile::SaveBool(e.key, v);
            else
                SaveFile::SaveString(e.key, v);
        },
        e.value);
}

// Reads with a default that differs from every stored value.
Value Load(const Entry& e) {
    return std::visit(
        [&](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                return SaveFile::LoadInt(e.key, 777);
            else if constexpr (std::is_same_v<T, bool>)
                return SaveFile::LoadBool(e.key, !v);
            else
                return SaveFile::LoadString(e.key, "default");
        },
        e.value);
}

TEST_F(SaveFileTest, SaveFile_EveryWrite_IsOnDiskAtOnce) {
    for (const Entry& e : kEntries) Save(e);
    SaveFile::Reload();
    // Variants compare by held type and by value, so an int coming back as a bool would fail too.
    for (const Entry& e : kEntries) EXPECT_EQ(Load(e), e.value) << e.key;
}

TEST_F(SaveFileTest, SaveFile_MissingKey_GivesDefault) {
    EXPECT_EQ(SaveFile::LoadInt("CurrentLevel", 1), 1);
    EXPECT_EQ(SaveFile::LoadBool("TouristUser", true), true);
    EXPECT_EQ(SaveFile::LoadString("CoinsInLevel", "none"), "none");
    // Checked after the loads: asking with a default must not create the key.
    EXPECT_FALSE(SaveFile::KeyExists("TouristUser"));
}

TEST_F(SaveFileTest, SaveFile_File_IsAPlainJsonObject) {
    SaveFile::SaveInt("CurrentLevel", 3);
    SaveFile::SaveBool("TouristUser", false);
    SaveFile::SaveString("CoinsInLevel", R"({"CoinsInLevels":[]})");
    // Compares parsed values, so key order and spacing are free, but the JSON text under
    // CoinsInLevel must stay a string and not become a nested object.
    EXPECT_EQ(json::parse(ReadBytes(folder / "SaveFile.json")),
              json({{"CurrentLevel", 3}, {"TouristUser", false}, {"CoinsInLevel", R"({"CoinsInLevels":[]})"}}));
}

TEST_F(SaveFileTest, SaveFile_FileWrittenByAnotherVersion_IsRead) {
    WriteBytes(folder / "SaveFile.json",
               R"({"MaxReachedLevel": 8, "TouristUser": true, "CoinsInLevel": "{}", "FutureKey": [1, 2]})");
    SaveFile::Reload();
    EXPECT_EQ(SaveFile::LoadInt("MaxReachedLevel", 1), 8);
    EXPECT_TRUE(SaveFile::LoadBool("TouristUser", false));
    EXPECT_EQ(SaveFile::LoadString("CoinsInLevel", ""), "{}");

    // Keys this version does not know survive its writes.
    SaveFile::SaveInt("CurrentLevel", 2);
    EXPECT_EQ(json::parse(ReadBytes(folder / "SaveFile.json"))["FutureKey"], json({1, 2}));
}

TEST_F(SaveFileTest, SaveFile_WrongTypeUnderKey_GivesDefaultAndNamesKey) {
    // The text "3" must not turn into 3, nor the number 0 into false. Both defaults below differ
    // from what such a conversion would give.
    WriteBytes(folder / "SaveFile.json", R"({"CurrentLevel": "3", "TouristUser": 0})");
    SaveFile::Reload();
    eng::LogCapture capture;
    EXPECT_EQ(SaveFile::LoadInt("CurrentLevel", 1), 1);
    EXPECT_TRUE(SaveFile::LoadBool("TouristUser", true));
    EXPECT_EQ(capture.Count("\"CurrentLevel\""), 1);
    EXPECT_EQ(capture.Count("\"TouristUser\""), 1);
}

TEST_F(SaveFileTest, SaveFile_KeyExistsAndDeleteKey_PersistAcrossReload) {
    SaveFile::SaveBool("TouristUser", true);
    SaveFile::SaveInt("TotalCoins", 4);
    EXPECT_TRUE(SaveFile::KeyExists("TouristUser"));

    SaveFile::DeleteKey("TouristUser");
    // Deleting an absent key must leave the other keys alone.
    SaveFile::DeleteKey("never-there");
    EXPECT_FALSE(SaveFile::KeyExists("TouristUser"));
    SaveFile::Reload();
    EXPECT_FALSE(SaveFile::KeyExists("TouristUser"));
    EXPECT_EQ(SaveFile::LoadInt("TotalCoins", 0), 4);
}

TEST_F(SaveFileTest, SaveFile_TruncatedFile_FallsBackToBackup) {
    const fs::path file = folder / "SaveFile.json";
    SaveFile::SaveInt("CurrentLevel", 5);
    // The second save is what makes a backup holding 5 while the file holds 6. Halving the file
    // loses the 6, so the load falls back to 5.
    SaveFile::SaveInt("CurrentLevel", 6);
    const std::string good = ReadBytes(file);
    WriteBytes(file, good.substr(0, good.size() / 2));
    SaveFile::Reload();

    // Starts after Reload and still sees the error line, so the file is read at the first load.
    eng::LogCapture capture;
    EXPECT_EQ(SaveFile::LoadInt("CurrentLevel", 1), 5) << "the last good copy";
    EXPECT_EQ(ErrorLinesNaming(capture, file.string()), 1);
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt")), good.substr(0, good.size() / 2));

    // This write must store the recovered 5 along with the new key.
    SaveFile::SaveInt("TotalCoins", 2);
    SaveFile::Reload();
    EXPECT_EQ(SaveFile::LoadInt("CurrentLevel", 1), 5);
    EXPECT_EQ(SaveFile::LoadInt("TotalCoins", 0), 2);
}

TEST_F(SaveFileTest, SaveFile_RandomBytesWithoutBackup_StartsFromDefaults) {
    const fs::path file = folder / "SaveFile.json";
    // The length is given because the text contains zero bytes; without it the string would end
    // after 8 of the 16.
    WriteBytes(file, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    SaveFile::Reload();

    eng::LogCapture capture;
    EXPECT_FALSE(SaveFile::KeyExists("TouristUser"));
    EXPECT_EQ(ErrorLinesNaming(capture, file.string()), 1);
    EXPECT_TRUE(fs::exists(WithSuffix(file, ".corrupt")));
}

} // namespace
