// What the browser tests read of the running game: the scene, the level and the figure, as
// `play --headless` reports them, so the page and the native program can be compared.
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/PlayerReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameLevelManger.h"
#include "game/level/Room.h"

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
    }
    text = state.dump();
    return text.c_str();
}
