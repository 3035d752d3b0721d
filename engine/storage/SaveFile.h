#pragma once

#include <cstdint>
#include <string>

namespace eng {

// The player's progress: typed values by key in <DataFolder>/SaveFile.json, a plain JSON object
// (ints as numbers, bools as true/false, strings as strings) that later versions must read.
// Every change is written to disk at once, so progress survives a crash.
class SaveFile {
public:
    static void SaveInt(const std::string& key, std::int32_t value);
    static void SaveBool(const std::string& key, bool value);
    static void SaveString(const std::string& key, const std::string& value);
    static std::int32_t LoadInt(const std::string& key, std::int32_t def = 0);
    static bool LoadBool(const std::string& key, bool def = false);
    static std::string LoadString(const std::string& key, const std::string& def = "");
    static bool KeyExists(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Drops the memory copy; the next access reads the file again.
    static void Reload();
};

} // namespace eng
