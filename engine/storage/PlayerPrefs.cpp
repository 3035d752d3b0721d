#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/DataFolderStore.h"

namespace eng {

namespace {

DataFolderStore& File() {
    static DataFolderStore file("prefs.json");
    return file;
}

JsonFileStore& Store() { return File().Get(); }

} // namespace

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t def) { return Store().GetInt(key, def); }

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Store().Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().Has(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().Erase(key); }

void PlayerPrefs::DeleteAll() { Store().Clear(); }

void PlayerPrefs::Save() { File().Save(); }

void PlayerPrefs::Reload() { File().Reload(); }

} // namespace eng
