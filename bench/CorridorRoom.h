#pragma once

// The corridor room the grid and planning benchmarks share, and a log that formats and drops.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"

namespace bench {

inline constexpr int kCorridorCells = 20; // 19 open cells, then a wall: the 20th step stops against it

// A one-floor room as a level template builds it: Level / Grid with Floor0, Wall0, Lava0 and
// Objects / Floor0 holding `objects` crates on the rows above the corridor, and the figure at
// its start. The figure is inactive, so a swipe plans and starts nothing.
struct CorridorRoom {
    explicit CorridorRoom(int objects) {
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
        eng::GameObject* gridObject = nullptr;
        {
            eng::Engine::DeferAwake defer;
            eng::GameObject* level = eng::GameObject::Create("Level");
            gridObject = eng::GameObject::Create("Grid", level->transform());
            grid = gridObject->AddComponent<game::GridManager>();
            grid->grid = gridObject->AddComponent<eng::Grid>();
            floor = Layer("Floor0", gridObject);
            wall = Layer("Wall0", gridObject);
            wall->gameObject()->AddComponent<game::Wall>()->InteractableType = game::InteractableType::Wall;
            lava = Layer("Lava0", gridObject);
            lava->gameObject()->AddComponent<game::Lava>()->playerState = game::PlayerState::InLava;
            for (int x = 0; x <= kCorridorCells; ++x)
                for (int y = 0; y < 3; ++y) floor->SetTile({x, y, 0}, {});
            wall->SetTile({kCorridorCells, 0, 0}, {});
            grid->floors.emplace_back(floor);
            grid->walls.emplace_back(wall);
            grid->lavaTiles.emplace_back(lava);
            grid->CurrentFloor = floor;

            eng::GameObject* objectsObject = eng::GameObject::Create("Objects", gridObject->transform());
            registry = objectsObject->AddComponent<game::ObjectManager>();
            grid->objectManager = registry;
            container = eng::GameObject::Create("Floor0", objectsObject->transform())->transform();
        }
        eng::Engine::Current().ActivateTree(*gridObject->transform()->parent()->gameObject());
        for (int i = 0; i < objects; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Crate" + std::to_string(i), container);
            go->transform()->SetPosition(glm::vec3(Center(i % kCorridorCells, 2 + i / kCorridorCells), 0.0f));
            go->AddComponent<game::InteractableObject>();
        }
        registry->GetFloors();
        registry->GetInteractables();

        eng::GameObject* figure = eng::GameObject::Create("Player");
        figure->transform()->SetPosition(glm::vec3(Center(0, 0), 0.0f));
        player = figure->AddComponent<game::PlayerMovement>();
        player->GridManager = grid;
        player->ObjectManager = registry;
        player->Initialize(0);
        figure->SetActive(false);
    }

    static eng::Tilemap* Layer(const std::string& name, eng::GameObject* parent) {
        return eng::GameObject::Create(name, parent->transform())->AddComponent<eng::Tilemap>();
    }
    glm::vec2 Center(int x, int y) const { return glm::vec2(floor->GetCellCenterWorld({x, y, 0})); }

    std::unique_ptr<eng::Engine> engine;
    game::GridManager* grid = nullptr;
    game::ObjectManager* registry = nullptr;
    game::PlayerMovement* player = nullptr;
    eng::Tilemap* floor = nullptr;
    eng::Tilemap* wall = nullptr;
    eng::Tilemap* lava = nullptr;
    eng::Transform* container = nullptr;
};

// Log lines formatted but thrown away, so "logging on" measures the text, not the terminal.
class QuietLog {
public:
    explicit QuietLog(eng::LogLevel level) : _sinks(eng::Log::Get().sinks()) {
        eng::Log::Get().sinks() = {std::make_shared<spdlog::sinks::null_sink_mt>()};
        eng::Log::SetLevel(level);
    }
    ~QuietLog() {
        eng::Log::Get().sinks() = _sinks;
        eng::Log::SetLevel(eng::LogLevel::Info);
    }

private:
    std::vector<spdlog::sink_ptr> _sinks;
};

} // namespace bench
