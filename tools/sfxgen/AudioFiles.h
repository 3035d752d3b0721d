#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// Mono 16-bit PCM; samples are clamped to [-1, 1].
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate);
// Mono Ogg Vorbis at a modest quality. Same samples, same bytes: the stream serial is fixed.
// Empty with `error` set when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate, float quality,
                                    const std::string& title, std::string& error);
// The first channel of an Ogg Vorbis file; empty when it does not decode.
std::vector<float> DecodeOgg(const std::vector<std::uint8_t>& bytes, int& rate, int& channels);

} // namespace sfx
