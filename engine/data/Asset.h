#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace eng {

enum class AssetKind { Sprite, AudioClip, Template, Data };

// The prefix data names a kind by: "sprite", "clip", "template", "data".
std::string_view AssetKindPrefix(AssetKind kind);
std::optional<AssetKind> AssetKindFromPrefix(std::string_view prefix);

// Something Resources loaded from under the asset root. Its name is the resource name without
// the kind prefix ("player/idle"); Refs to it turn false when Resources unloads it.
class Asset : public Object {
public:
    Asset(AssetKind kind, std::string name, std::string path);

    AssetKind kind() const { return _kind; }
    // The file under the asset root it comes from, e.g. "sprites/player/idle.png".
    const std::string& path() const { return _path; }
    // How data names it: "sprite:player/idle".
    std::string Reference() const;

private:
    AssetKind _kind;
    std::string _path;
};

} // namespace eng
