#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// One JSON object kept in one file. A save goes to a temporary file that is synced and renamed
// over the old one, which is kept as <file>.bak, so a crash mid-write never loses the last good
// data. A file that does not read as a JSON object is kept aside as <file>.corrupt and the
// backup, or else nothing, is read instead. Nothing here throws.
class JsonFileStore {
public:
    explicit JsonFileStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return _file; }
    // Replaces the memory copy with the file's contents, else the backup's, else nothing.
    void Load();
    // Writes the memory copy to disk; false (logged) when it could not.
    bool Save();

    bool Has(const std::string& key) const;
    // The value under key; def when it is missing or of another type (the latter logged once
    // per key and load, so a value read every frame does not flood the log).
    std::int32_t GetInt(const std::string& key, std::int32_t def) const;
    bool GetBool(const std::string& key, bool def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    void Set(const std::string& key, nlohmann::json value);
    void Erase(const std::string& key);
    void Clear();

private:
    std::filesystem::path _file;
    nlohmann::json _data = nlohmann::json::object();
    // True when the file on disk is known to be good, so it may replace the backup. A file
    // that could not be read or moved aside must never overwrite the last good copy.
    bool _fileTrusted = false;
    mutable std::set<std::string> _reportedKeys;

    void ReportWrongType(const std::string& key, const nlohmann::json& value, const char* expected) const;
};

} // namespace eng
