#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/JsonFileStore.h"

namespace eng {

// The player's progress: typed values by key in <DataFolder>/SaveFile.json, a plain JSON object
// (ints as numbers, bools as true/false, strings as strings) that later versions must read.
// Every change is written to disk at once, so progress survives a crash.
class SaveFile {
public:
    // Values written together: one write of the file holds all of them.
    class Batch {
    public:
        Batch& Int(const std::string& key, std::int32_t value);
        Batch& Bool(const std::string& key, bool value);
        Batch& String(const std::string& key, const std::string& value);

    private:
        friend class SaveFile;
        std::vector<std::pair<std::string, nlohmann::json>> _values;
    };

    static void SaveInt(const std::string& key, std::int32_t value);
    static void SaveBool(const std::string& key, bool value);
    static void SaveString(const std::string& key, const std::string& value);
    // False when the file could not be written; the values stay in memory for the next write.
    static bool SaveAll(const Batch& batch);
    static std::int32_t LoadInt(const std::string& key, std::int32_t def = 0);
    static bool LoadBool(const std::string& key, bool def = false);
    static std::string LoadString(const std::string& key, const std::string& def = "");
    static bool KeyExists(const std::string& key);
    // True when key is present and the Load of that kind would return its value.
    static bool KeyHolds(const std::string& key, ValueKind kind);
    static void DeleteKey(const std::string& key);
    // The file parses but the caller found it damaged (reason says how): a copy is kept aside,
    // the damaged file never becomes the backup, and the backup is read instead when isSound,
    // asked while the backup's values are the ones loaded, accepts it. True when it did.
    static bool RecoverFromBackup(const std::string& reason, const std::function<bool()>& isSound);
    // Drops the memory copy; the next access reads the file again.
    static void Reload();
};

} // namespace eng
