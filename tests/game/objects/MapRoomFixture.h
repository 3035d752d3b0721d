#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/RoomMap.h"
#include "tests/game/grid/PlayerFixture.h"

namespace testsupport {

// A test room under assets/levels/test, with the real templates and the player's.
class MapRoomTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        game::RegisterGameComponents();
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }

    // Loads the map and collects its objects as the room does when the level starts.
    void Load(const char* map) {
        eng::LogCapture log;
        root = game::RoomMap::Load(map);
        ASSERT_NE(root, nullptr);
        registry = Find("Objects")->GetComponent<game::ObjectManager>();
        grid = Find("Grid")->GetComponent<game::GridManager>();
        ASSERT_TRUE(registry && grid);
        registry->GetFloors();
        registry->GetInteractables();
        for (const eng::LogCapture::Line& line : log.Lines())
            EXPECT_LT(line.level, eng::LogLevel::Warn) << "the map loads quietly: " << line.text;
    }

    eng::GameObject* Find(const std::string& path) const {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    static glm::vec2 Cell(int x, int y) { return {x + 0.5f, y + 0.5f}; }

    // The player template's figure, placed on a cell and connected as the room would.
    void SpawnFigure(int x, int y, int floor = 0) {
        eng::GameObject* figure = eng::Instantiate("player/Player");
        ASSERT_NE(figure, nullptr);
        figure->transform()->SetPosition(glm::vec3(Cell(x, y), 0.0f));
        player = figure->GetComponent<game::PlayerMovement>();
        player->GridManager = grid;
        player->ObjectManager = registry;
        player->Initialize(floor);
        engine->RunFrames(1);
    }

    eng::GameObject* root = nullptr;
    game::ObjectManager* registry = nullptr;
    game::GridManager* grid = nullptr;
};

} // namespace testsupport
