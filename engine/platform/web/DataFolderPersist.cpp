#include "engine/storage/DataFolder.h"

#include <emscripten.h>

namespace eng {

void DataFolder::Persist() {
    // The page mounts the folder on IndexedDB and syncs it (see web/pre.js); the command-line
    // build writes to the real disk and has nothing to do.
    EM_ASM({
        if (Module.persistData) Module.persistData();
    });
}

} // namespace eng
