#pragma once

#include <optional>
#include <string>

namespace app {

// True, having said so on stderr, when --data-dir was given as an empty text: taken as it is,
// it would mean the player's own data folder, which a script or a typo must never reach.
bool EmptyDataDir(const char* command, const std::optional<std::string>& dataDir);

} // namespace app
