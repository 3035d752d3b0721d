#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage/JsonFileStore.h"

namespace eng {

// One JSON file in the data folder, read on first use and again once the folder has moved.
class DataFolderStore {
public:
    explicit DataFolderStore(std::string fileName) : _fileName(std::move(fileName)) {}

    JsonFileStore& Get();
    // Writes the file; a failure is counted for FailedSaves().
    bool Save();
    // Forgets the copy in memory; the next Get reads the file again.
    void Reload() { _store.reset(); }

    // Saves of any data-folder file that failed since the program started, so a command can
    // tell its caller that progress was not kept.
    static std::uint64_t FailedSaves();

private:
    std::string _fileName;
    std::optional<JsonFileStore> _store;
    std::uint64_t _generation = 0;
};

} // namespace eng
