// What the browser tests read of the running game: the scene, the level and the figure, as
// `play --headless` reports them, so the page and the native program can be compared.
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/PlayerReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/PixelCamera.h"
#include "game/level/GameLevelManger.h"
#include "game/level/Room.h"

namespace {

// Where the room's cells are on the canvas, in its pixels from the bottom-left: null without a
// room or a pixel camera.
nlohmann::ordered_json RoomOnScreen(eng::Engine& engine, const game::Room& room) {
    eng::Camera* camera = eng::Camera::main();
    const auto* pixel = camera ? camera->gameObject()->GetComponent<game::PixelCamera>() : nullptr;
    if (!pixel || !room.gridManager || camera->pixelTargetScale < 1) return nullptr;
    const glm::vec2 screen(engine.platform().ScreenSize());
    const float unit = static_cast<float>(pixel->pixelsPerUnit * camera->pixelTargetScale);
    const glm::vec2 eye(camera->transform()->position());
    glm::vec2 low(1e9f), high(-1e9f);
    for (const eng::Ref<eng::Tilemap>& layer : room.gridManager->floors) {
        const eng::CellBounds cells = layer->cellBounds();
        if (cells.empty()) continue;
        for (const glm::ivec3 corner : {cells.min, cells.max + glm::ivec3(1, 1, 0)}) {
            const glm::vec2 at = screen * 0.5f + (glm::vec2(layer->CellToWorld(corner)) - eye) * unit;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    return {{"screen", {screen.x, screen.y}}, {"min", {low.x, low.y}}, {"max", {high.x, high.y}}};
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* TumbledownState() {
    static std::string text;
    nlohmann::ordered_json state;
    if (eng::Engine::HasCurrent()) {
        eng::Engine& engine = eng::Engine::Current();
        state["scene"] = engine.activeScene().name();
        auto* levels = engine.FindObjectOfType<game::GameLevelManger>();
        const game::Room* room = levels ? levels->currentRoom() : nullptr;
        state["theme"] = levels ? nlohmann::ordered_json(levels->themeIndex()) : nullptr;
        state["level"] = room ? nlohmann::ordered_json(room->level()) : nullptr;
        const eng::GameObject* figure = room ? room->player() : nullptr;
        state["player"] = app::PlayerReport(figure ? figure->GetComponent<game::PlayerMovement>() : nullptr);
        state["atRest"] = room && room->IsAtRest();
        state["room"] = room ? RoomOnScreen(engine, *room) : nullptr;
    }
    text = state.dump();
    return text.c_str();
}
