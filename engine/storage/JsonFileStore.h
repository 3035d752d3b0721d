#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// The kinds of value the typed getters return.
enum class ValueKind { Int, Bool, String };

// One JSON object kept in one file. A save goes to a temporary file that is synced and renamed
// over the old one, whose copy is kept as <file>.bak first, so at every moment the file is on
// disk with the old or the new content. A file that does not read as a JSON object (or is not
// a regular file, or is larger than the limit) is kept aside as <file>.corrupt and the backup,
// or else nothing, is read instead. Nothing here throws.
class JsonFileStore {
public:
    static constexpr std::uintmax_t kDefaultSizeLimit = 1 << 20;
    // Deeper values are refused on reading, so no later walk over them can exhaust the stack.
    static constexpr int kMaxDepth = 64;

    explicit JsonFileStore(std::filesystem::path file, std::uintmax_t sizeLimit = kDefaultSizeLimit);

    const std::filesystem::path& File() const { return _file; }
    // Replaces the memory copy with the file's contents, else the backup's, else nothing.
    void Load();
    // Writes the memory copy to disk; false when it could not. The first failure of a run of
    // them is logged, and the recovery, so a game that saves often does not flood the log.
    bool Save();

    // The file read parses but its caller found it damaged (reason says how). The copy read is
    // kept aside as <copy>.corrupt, and it never becomes the backup. When sound accepts the
    // backup (judged while it is the memory copy), the backup is used instead: true then.
    bool RecoverDamaged(const std::string& reason, const std::function<bool(const JsonFileStore&)>& sound);

    bool Has(const std::string& key) const;
    // True when key is present and its getter of that kind would return its value.
    bool Holds(const std::string& key, ValueKind kind) const;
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
    std::uintmax_t _sizeLimit;
    nlohmann::json _data = nlohmann::json::object();
    // The file the memory copy came from: the file, its backup, or none.
    std::filesystem::path _loadedFrom;
    bool _saveFailing = false;
    // True when the file on disk is known to be good, so it may replace the backup. A file
    // that could not be read or moved aside must never overwrite the last good copy.
    bool _fileTrusted = false;
    mutable std::set<std::string> _reportedKeys;

    void ReportWrongType(const std::string& key, const nlohmann::json& value, const char* expected) const;
};

} // namespace eng
