// Decodes every picture under the assets' sprites/ side by side through a texture cache, as the
// window's first frame does, then exits 1 if SDL has lost sight of the CPU's features (on x86-64,
// where SSE2 is always there) and 0 otherwise. Each run is a fresh process: SDL works the
// features out once per process.
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/platform/sdl/TextureCache.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    namespace fs = std::filesystem;
    eng::Resources::SetRoot(argv[1]);
    std::vector<std::unique_ptr<eng::Sprite>> sprites;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(argv[1]) / "sprites"))
        if (entry.path().extension() == ".png")
            sprites.push_back(
                std::make_unique<eng::Sprite>("s", fs::relative(entry.path(), argv[1]).string(), glm::ivec2(1), false));
    std::vector<const eng::Sprite*> wanted;
    for (auto& sprite : sprites) wanted.push_back(sprite.get());
    {
        eng::TextureCache cache(nullptr);
        cache.Prefetch(wanted);
    }
#if defined(__x86_64__)
    return SDL_HasSSE2() ? 0 : 1;
#else
    return 0;
#endif
}
