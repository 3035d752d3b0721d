#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/JsonFileStore.h"

namespace eng {

// Player preferences by key, kept in <DataFolder>/prefs.json. Set* change only the memory copy;
// Save() writes it to disk.
class PlayerPrefs {
public:
    static std::int32_t GetInt(const std::string& key, std::int32_t def = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // True when key is present and the Get of that kind would return its value.
    static bool KeyHolds(const std::string& key, ValueKind kind);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Until ReleaseSaves, Save only notes that the file is due; ReleaseSaves writes it once if it
    // is. The window holds the start-up's saves until its first picture is up.
    static void HoldSaves();
    static void ReleaseSaves();
    // Drops the memory copy, unsaved changes and a held save included; the next access reads the
    // file again.
    static void Reload();
    // The file the preferences live in, for log lines about them.
    static std::filesystem::path File();
};

} // namespace eng
