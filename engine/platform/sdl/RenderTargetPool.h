#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// Render-target textures by size, reused frame after frame. A size that has not been asked for
// in a while (the window was resized) is let go.
class RenderTargetPool {
public:
    static constexpr int kKeepFrames = 30;

    explicit RenderTargetPool(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~RenderTargetPool();
    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;

    // Null (logged once) when the renderer cannot make one.
    SDL_Texture* Acquire(glm::ivec2 size);
    void EndFrame();
    int count() const { return static_cast<int>(_targets.size()); }

private:
    struct Target {
        glm::ivec2 size;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };

    SDL_Renderer* _renderer;
    std::vector<Target> _targets;
    uint64_t _frame = 0;
    bool _failureLogged = false;
};

} // namespace eng
