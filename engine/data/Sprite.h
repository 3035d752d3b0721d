#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/data/Asset.h"

namespace eng {

// A picture by name. For now a record of where it lives and how big it is; the pixels are
// loaded by the renderer once there is a window.
class Sprite final : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;

    Sprite(std::string name, std::string path, glm::ivec2 size, bool missing)
        : Asset(kKind, std::move(name), std::move(path)), _size(size), _missing(missing) {}

    // In pixels; zero when the file is missing or not a PNG.
    glm::ivec2 size() const { return _size; }
    // A placeholder standing in for a file that was not found.
    bool missing() const { return _missing; }

private:
    glm::ivec2 _size;
    bool _missing;
};

} // namespace eng
