#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// Once per process: logging off (a fuzzer reads millions of bad files), the game's components
// registered, the asset root set and a scratch data folder of this process's own.
void Setup();

// The scratch folder Setup made.
const std::filesystem::path& Scratch();

// Writes the input to <scratch>/<name> and gives the path: the readers under test open files,
// so they are fuzzed through the same door the game uses.
std::filesystem::path WriteScratch(std::string_view name, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
