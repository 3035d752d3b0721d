#pragma once

#include <cstdint>
#include <filesystem>

namespace eng {

// Where the game keeps its data files (preferences, progress, analytics).
class DataFolder {
public:
    // The folder set with Set(), else the default location; created when missing.
    static std::filesystem::path Path();
    // Points every store at another folder (e.g. --data-dir); an empty path means the default
    // location. The stores notice the change of Generation() and read their files from there.
    static void Set(const std::filesystem::path& path);
    // $XDG_DATA_HOME/tumbledown, else $HOME/.local/share/tumbledown; read from the environment
    // each call.
    static std::filesystem::path DefaultPath();
    // Changes whenever Set() moves to another folder.
    static std::uint64_t Generation();
    // Called by the stores after each write they made durable. On the desktop their fsync did
    // that already; in the browser the folder lives in memory and is copied to IndexedDB here.
    static void Persist();
};

} // namespace eng
