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
    JsonFileStore& store = Store();
    store.Set(key, std::move(value));
    store.Save();
}

} // namespace

void SaveFile::SaveInt(const std::string& key, std::int32_t value) { Write(key, value); }

void SaveFile::SaveBool(const std::string& key, bool value) { Write(key, value); }

void SaveFile::SaveString(const std::string& key, const std::string& value) { Write(key, value); }

std::int32_t SaveFile::LoadInt(const std::string& key, std::int32_t def) { return Store().GetInt(key, def); }

bool SaveFile::LoadBool(const std::string& key, bool def) { return Store().GetBool(key, def); }

std::string SaveFile::LoadString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}

bool SaveFile::KeyExists(const std::string& key) { return Store().Has(key); }

void SaveFile::DeleteKey(const std::string& key) {
    JsonFileStore& store = Store();
    if (!store.Has(key)) return;
    store.Erase(key);
    store.Save();
}

void SaveFile::Reload() { File().Reload(); }

} // namespace eng
