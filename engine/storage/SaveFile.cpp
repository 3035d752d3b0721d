#include "engine/storage/SaveFile.h"

#include <utility>

#include "engine/storage/DataFolderStore.h"

namespace eng {

namespace {

DataFolderStore& File() {
    static DataFolderStore file("SaveFile.json");
    return file;
}

JsonFileStore& Store() { return File().Get(); }

void Write(const std::string& key, nlohmann::json value) {
    Store().Set(key, std::move(value));
    // The result is dropped here: after a failed write the value stays in memory, and the next
    // save carries it.
    File().Save();
}

} // namespace

SaveFile::Batch& SaveFile::Batch::Int(const std::string& key, std::int32_t value) {
    // Values are only collected, in call order, so a key added twice ends with its later value.
    _values.emplace_back(key, value);
    return *this;
}

SaveFile::Batch& SaveFile::Batch::Bool(const std::string& key, bool value) {
    _values.emplace_back(key, value);
    return *this;
}

SaveFile::Batch& SaveFile::Batch::String(const std::string& key, const std::string& value) {
    _values.emplace_back(key, value);
    return *this;
}

void SaveFile::SaveInt(const std::string& key, std::int32_t value) { Write(key, value); }

void SaveFile::SaveBool(const std::string& key, bool value) { Write(key, value); }

void SaveFile::SaveString(const std::string& key, const std::string& value) { Write(key, value); }

bool SaveFile::SaveAll(const Batch& batch) {
    JsonFileStore& store = Store();
    for (const auto& [key, value] : batch._values) store.Set(key, value);
    return File().Save();
}

std::int32_t SaveFile::LoadInt(const std::string& key, std::int32_t def) { return Store().GetInt(key, def); }

bool SaveFile::LoadBool(const std::string& key, bool def) { return Store().GetBool(key, def); }

std::string SaveFile::LoadString(const std::string& key, const std::string& def) { return Store().GetString(key, def); }

bool SaveFile::KeyExists(const std::string& key) { return Store().Has(key); }

bool SaveFile::KeyHolds(const std::string& key, ValueKind kind) { return Store().Holds(key, kind); }

void SaveFile::DeleteKey(const std::string& key) {
    JsonFileStore& store = Store();
    // Deleting a missing key costs no write.
    if (!store.Has(key)) return;
    store.Erase(key);
    File().Save();
}

bool SaveFile::RecoverFromBackup(const std::string& reason, const std::function<bool()>& isSound) {
    // isSound takes no argument; it can use the Load functions, which read this same store while
    // it holds the backup's values.
    return Store().RecoverDamaged(reason, [&](const JsonFileStore&) { return isSound(); });
}

void SaveFile::Reload() { File().Reload(); }

} // namespace eng
