#include "engine/storage/DataFolderStore.h"

#include "engine/storage/DataFolder.h"

namespace eng {

JsonFileStore& DataFolderStore::Get() {
    if (!_store || _generation != DataFolder::Generation()) {
        _generation = DataFolder::Generation();
        _store.emplace(DataFolder::Path() / _fileName);
        _store->Load();
    }
    return *_store;
}

} // namespace eng
