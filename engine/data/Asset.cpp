/*
 * Translates asset kinds to and from their text prefixes and builds references out of prefix and
 * name.
 */
#include "engine/data/Asset.h"

namespace eng {

std::string_view AssetKindPrefix(AssetKind kind) {
    switch (kind) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::AudioClip: return "clip";
    case AssetKind::Template: return "template";
    case AssetKind::Data: return "data";
    }
    return "asset";
}

std::optional<AssetKind> AssetKindFromPrefix(std::string_view prefix) {
    // Searching through AssetKindPrefix keeps the spellings in one place, but a new kind must also
    // join this list to be recognised.
    for (AssetKind kind : {AssetKind::Sprite, AssetKind::AudioClip, AssetKind::Template, AssetKind::Data})
        if (AssetKindPrefix(kind) == prefix) return kind;
    return std::nullopt;
}

Asset::Asset(AssetKind kind, std::string name, std::string path)
    : Object(std::move(name)), _kind(kind), _path(std::move(path)) {}

std::string Asset::Reference() const { return std::string(AssetKindPrefix(_kind)) + ":" + Name(); }

} // namespace eng
