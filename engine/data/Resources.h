#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/Asset.h"
#include "engine/data/JsonUtil.h"

namespace eng {

// Assets by resource name, found under the asset root and cached by name:
//     sprite:<name>   a sprite of an atlas (sprites/**/*.atlas.json, indexed at the first
//                     sprite lookup), else sprites/<name>.png (a missing file gives a placeholder)
//     clip:<name>     sounds/<name>.wav or .ogg; clip:music/<name> is music/<name>.ogg
//                     (a missing file gives a placeholder)
//     template:<name> templates/<name>.json
//     data:<name>     <name>.json, or <name> when it has an extension
// Names are relative: an absolute path or a ".." segment is refused.
class Resources {
public:
    // Changing the root unloads everything loaded from the old one.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Null when refused, missing (templates, data) or broken; the problem is logged the first
    // time. The kind prefix is optional: Load<Sprite>("player/idle") or ("sprite:player/idle").
    template <class T>
    static T* Load(std::string_view name) {
        return static_cast<T*>(Load(T::kKind, name));
    }
    static Asset* Load(AssetKind kind, std::string_view name);
    // As Load, but the problem goes to `error` (empty when none) for the caller to log with
    // its own context. A placeholder comes back with its error set.
    static Asset* Load(AssetKind kind, std::string_view name, std::string& error);

    // Drops every cached asset (Refs to them turn false); atlas descriptions are read again.
    static void UnloadAll();

    // Relative, no "..", no drive or scheme.
    static bool IsSafeName(std::string_view name);
    // Reads and parses <root>/<relativePath>. False with `error` set when refused (not a regular
    // file, above `maxBytes`, nested too deep), missing or not JSON; `missing` tells the caller which.
    static bool ReadJson(std::string_view relativePath, nlohmann::json& out, std::string& error,
                         bool* missing = nullptr, std::size_t maxBytes = kMaxDataBytes);
};

} // namespace eng
