#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/EventManager.h"
#include "game/grid/GridManager.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "tests/support/GameServicesFixture.h"
#include "tests/support/LevelSketch.h"

namespace testsupport {

// A sketched room, a figure built like the player template (visual with animator, key icon,
// trails, sorting groups) and a data folder of its own for the progress the figure touches.
class PlayerTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        auto platform = std::make_unique<eng::HeadlessPlatform>();
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
        eng::GameObject* input = eng::GameObject::Create("Input");
        input->AddComponent<game::InputController>();
        input->AddComponent<game::InputMgr>();
    }
    void TearDown() override {
        engine.reset();
        GameServicesTest::TearDown();
    }

    // Puts the figure on cell (x, y) of `floor` and connects it as the room would.
    game::PlayerMovement& Spawn(int x, int y, int floor = 0) {
        eng::GameObject* go = eng::GameObject::Create("Player");
        go->transform()->SetPosition(glm::vec3(room.Center(x, y, floor), 0.0f));
        player = go->AddComponent<game::PlayerMovement>();
        go->AddComponent<eng::SortingGroup>();
        eng::GameObject* visual = eng::GameObject::Create("Visual", go->transform());
        animator = visual->AddComponent<eng::Animator>();
        animator->parameters = {"isMoving:bool", "xMovement:float", "yMovement:float"};
        animator->Rebuild();
        key = eng::GameObject::Create("Key", visual->transform());
        eng::GameObject* reflection = eng::GameObject::Create("Reflection", go->transform());
        player->reflectionSortingGroup = reflection->AddComponent<eng::SortingGroup>();
        player->trail1 = eng::GameObject::Create("Trail1", go->transform())->AddComponent<eng::TrailRenderer>();
        player->trail2 = eng::GameObject::Create("Trail2", go->transform())->AddComponent<eng::TrailRenderer>();
        player->playerVisual = visual;
        player->playerAnimator = animator;
        player->_keyObject = key;
        player->GridManager = &room.grid();
        player->ObjectManager = &room.objects();
        player->Initialize(floor);
        engine->RunFrames(1); // the figure takes its floor's layer
        return *player;
    }

    // Presses the arrow key for one frame, as a player would, and returns the plan the figure
    // then starts to play. The frame counter stands at the frame the swipe came in.
    std::vector<game::PlayerMoveStep> Swipe(game::Direction d) {
        static const eng::KeyCode keys[] = {eng::KeyCode::UpArrow, eng::KeyCode::RightArrow, eng::KeyCode::DownArrow,
                                            eng::KeyCode::LeftArrow};
        headless->PressKey(keys[static_cast<int>(d)]);
        engine->RunFrames(1);
        return player->playerMoveSteps();
    }

    void Seconds(float s) { engine->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
    glm::vec2 Position() const { return glm::vec2(player->transform()->position()); }

    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;
    LevelSketch room;
    game::PlayerMovement* player = nullptr;
    eng::Animator* animator = nullptr;
    eng::GameObject* key = nullptr;
};

} // namespace testsupport
