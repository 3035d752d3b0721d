#include "engine/storage/PlayerPrefs.h"

#include <optional>

#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonFileStore.h"

namespace eng {

namespace {

struct Cache {
    std::optional<JsonFileStore> store;
    std::uint64_t generation = 0;
};

Cache& GetCache() {
    static Cache cache;
    return cache;
}

// Read lazily, and again once the data folder has moved.
JsonFileStore& Store() {
    Cache& cache = GetCache();
    if (!cache.store || cache.generation != DataFolder::Generation()) {
        cache.generation = DataFolder::Generation();
        cache.store.emplace(DataFolder::Path() / "prefs.json");
        cache.store->Load();
    }
    return *cache.store;
}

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

void PlayerPrefs::Save() { Store().Save(); }

void PlayerPrefs::Reload() { GetCache().store.reset(); }

} // namespace eng
