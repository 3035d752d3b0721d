/*
 * Hashes a state's words and converts floats to and from words bit for bit. Float bits are
 * compared as integers, so 0.0 and -0.0 make different states.
 */
#include "game/level/RoomState.h"

#include <bit>

namespace game {

std::uint64_t RoomState::Hash() const {
    // Two independent lanes folded together: the solver keeps hundreds of thousands of states.
    std::uint64_t a = 0x9E3779B97F4A7C15ull ^ _words.size();
    // The other lane starts from the word count, so a list and the same list with zeros appended
    // start differently.
    std::uint64_t b = 0xC2B2AE3D27D4EB4Full;
    for (std::int32_t w : _words) {
        // Goes through unsigned 32 bits so that -1 becomes 0xFFFFFFFF instead of filling all 64
        // bits with its sign.
        const std::uint64_t v = static_cast<std::uint32_t>(w);
        a = (a ^ v) * 0x100000001B3ull;
        a ^= a >> 29;
        b = std::rotl(b + v * 0x9E3779B97F4A7C15ull, 31) * 0xBF58476D1CE4E5B9ull;
    }
    std::uint64_t h = a ^ std::rotl(b, 17);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

void RestStateWriter::PutFloat(float value) { Put(std::bit_cast<std::int32_t>(value)); }

float RestStateReader::GetFloat() { return std::bit_cast<float>(Get()); }

} // namespace game
