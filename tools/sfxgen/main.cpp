// Renders the game's sound effects and music from the text sources under tools/sound.
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/sfxgen/Generator.h"

int main(int argc, char** argv) {
    try {
        CLI::App cli{"sfxgen: synthesises the sound effects and music of Tumbledown"};
        std::string in = "tools/sound";
        std::string out = "assets";
        cli.add_option("--in", in, "The folder with effects.sfx and music/*.score")->check(CLI::ExistingDirectory);
        cli.add_option("--out", out, "The assets folder: writes sounds/*.wav and music/*.ogg");
        CLI11_PARSE(cli, argc, argv);
        const auto written = sfx::GenerateAll(in, out);
        std::printf("sfxgen: wrote %zu files under %s\n", written.size(), out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
