#pragma once

#include <optional>
#include <string>

#include "engine/storage/JsonFileStore.h"

namespace eng {

// One JSON file in the data folder, read on first use and again once the folder has moved.
class DataFolderStore {
public:
    explicit DataFolderStore(std::string fileName) : _fileName(std::move(fileName)) {}

    JsonFileStore& Get();
    // Forgets the copy in memory; the next Get reads the file again.
    void Reload() { _store.reset(); }

private:
    std::string _fileName;
    std::optional<JsonFileStore> _store;
    std::uint64_t _generation = 0;
};

} // namespace eng
