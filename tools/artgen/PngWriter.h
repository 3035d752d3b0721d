#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/Atlas.h"

namespace artgen {

// PNG bytes of an RGBA picture. The same picture always gives the same bytes: the compression
// level is fixed and nothing else (time, tool version) goes into the file.
class PngWriter {
public:
    static std::vector<uint8_t> Encode(const Image& image);
};

} // namespace artgen
