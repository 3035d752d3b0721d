#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// An RGBA picture in memory, 8 bits a channel, rows top to bottom: what screenshots and
// reference pictures are compared as.
struct Picture {
    glm::ivec2 size{0, 0};
    std::vector<uint8_t> rgba; // size.x * size.y * 4

    bool empty() const { return size.x <= 0 || size.y <= 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * size.x + x) * 4]; }
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * size.x + x) * 4]; }

    // False with `error` set when the file is missing or not a picture SDL_image reads.
    static bool Load(const std::string& path, Picture& out, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
};

} // namespace eng
