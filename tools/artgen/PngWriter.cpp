/*
 * Encodes an Image as PNG bytes in memory: stb_image_write makes the file and hands its bytes to
 * Append, which collects them in the vector that Encode returns.
 */
#include "tools/artgen/PngWriter.h"

// The writer is compiled here, privately, so nothing else sees its symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace artgen {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<uint8_t> PngWriter::Encode(const Image& image) {
    // Both settings are globals of the library, private to this source; -1 lets it choose a filter
    // for each row.
    stbi_write_png_compression_level = 9;
    stbi_write_force_png_filter = -1;
    std::vector<uint8_t> out;
    // The last argument is the bytes from one row to the next: 1024 for a width of 256.
    stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

} // namespace artgen
