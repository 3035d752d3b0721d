#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/DataFolderStore.h"

namespace eng {

namespace {

DataFolderStore& FileStore() {
    static DataFolderStore file("prefs.json");
    return file;
}

JsonFileStore& Store() { return FileStore().Get(); }

struct Hold {
    bool holding = false;
    bool due = false;
};

Hold& Held() {
    static Hold hold;
    return hold;
}

} // namespace

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t def) { return Store().GetInt(key, def); }

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Store().Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().Has(key); }

bool PlayerPrefs::KeyHolds(const std::string& key, ValueKind kind) { return Store().Holds(key, kind); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().Erase(key); }

void PlayerPrefs::DeleteAll() { Store().Clear(); }

void PlayerPrefs::Save() {
    if (Held().holding) {
        Held().due = true;
        return;
    }
    FileStore().Save();
}

void PlayerPrefs::HoldSaves() { Held().holding = true; }

void PlayerPrefs::ReleaseSaves() {
    Hold& hold = Held();
    const bool due = hold.due;
    hold = {};
    if (due) FileStore().Save();
}

void PlayerPrefs::Reload() {
    Held().due = false;
    FileStore().Reload();
}

std::filesystem::path PlayerPrefs::File() { return Store().File(); }

} // namespace eng
