#include "app/DataDirOption.h"

#include <cstdio>

namespace app {

bool EmptyDataDir(const char* command, const std::optional<std::string>& dataDir) {
    if (!dataDir || !dataDir->empty()) return false;
    std::fprintf(stderr, "%s: --data-dir is empty: give the folder to use\n", command);
    return true;
}

} // namespace app
