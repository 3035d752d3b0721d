/*
 * Keeps a JSON file's contents in memory and reloads them when the data folder's generation
 * differs from the one last seen.
 */
#include "engine/storage/DataFolderStore.h"

#include <atomic>

#include "engine/storage/DataFolder.h"

namespace eng {

namespace {

std::atomic<std::uint64_t> failedSaves{0};

} // namespace

JsonFileStore& DataFolderStore::Get() {
    if (!_store || _generation != DataFolder::Generation()) {
        _generation = DataFolder::Generation();
        // Replaces the old store in place, so references from an earlier Get() no longer refer to
        // a living one.
        _store.emplace(DataFolder::Path() / _fileName);
        _store->Load();
    }
    return *_store;
}

bool DataFolderStore::Save() {
    if (Get().Save()) return true;
    ++failedSaves;
    return false;
}

std::uint64_t DataFolderStore::FailedSaves() { return failedSaves.load(); }

} // namespace eng
