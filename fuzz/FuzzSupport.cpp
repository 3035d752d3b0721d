#include "fuzz/FuzzSupport.h"

#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/storage/DataFolder.h"
#include "game/GameRegistration.h"

namespace fuzz {

namespace {

std::filesystem::path MakeScratch() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tumbledown-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = MakeScratch();
    return dir;
}

void Setup() {
    // A static initialiser runs once, so targets can call Setup for every input.
    static const bool done = [] {
        eng::Log::SetLevel(eng::LogLevel::Off);
        eng::Resources::SetRoot(TD_ASSET_DIR);
        eng::DataFolder::Set(Scratch() / "data");
        game::RegisterGameComponents();
        return true;
    }();
    (void)done;
}

std::filesystem::path WriteScratch(std::string_view name, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = Scratch() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    // The stream closes as the function returns, so the caller opens a fully flushed file.
    return file;
}

} // namespace fuzz
