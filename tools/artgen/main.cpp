// artgen: pixel art from text. `artgen --in tools/art --out assets/sprites` regenerates every
// sprite group; `artgen --sync-maps assets/levels` copies the generated tilesets into the maps.
#include <cstdio>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/artgen/Generator.h"
#include "tools/artgen/MapSync.h"

static int Run(int argc, char** argv) {
    CLI::App app{"Turns tools/art/**.art into sprite atlases, atlas descriptions and Tiled tilesets."};
    std::string in, out, levels;
    auto* inOption = app.add_option("--in", in, "folder of .art sources");
    auto* outOption = app.add_option("--out", out, "folder the atlases go to");
    auto* syncOption = app.add_option("--sync-maps", levels, "folder of .tmj maps whose tilesets to refresh");
    inOption->needs(outOption);
    outOption->needs(inOption);
    CLI11_PARSE(app, argc, argv);
    if (inOption->count() == 0 && syncOption->count() == 0) {
        std::cerr << app.help();
        return 2;
    }

    int failures = 0;
    if (inOption->count() > 0) {
        const artgen::Generator::Result result = artgen::Generator::Run(in, out);
        for (const auto& file : result.written)
            std::cout << "wrote " << (std::filesystem::path(out) / file).generic_string() << "\n";
        for (const std::string& error : result.errors) std::cerr << error << "\n";
        std::cout << result.written.size() << " written, " << result.unchanged.size() << " unchanged\n";
        failures += static_cast<int>(result.errors.size());
    }
    if (syncOption->count() > 0) {
        const artgen::MapSync::Result result = artgen::MapSync::Run(levels);
        for (const auto& file : result.written) std::cout << "synced " << file.generic_string() << "\n";
        for (const std::string& error : result.errors) std::cerr << error << "\n";
        std::cout << result.written.size() << " maps synced, " << result.unchanged.size() << " unchanged\n";
        failures += static_cast<int>(result.errors.size());
    }
    return failures == 0 ? 0 : 1;
}

// An exception that nothing handled ends the program with its message rather than an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
