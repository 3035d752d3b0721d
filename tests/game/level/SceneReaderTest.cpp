/*
 * Checks that the reader fills a dropdown with the scenes of the build and that choosing an entry
 * loads the scene at that index.
 */
#include "game/level/SceneReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/EngineFixture.h"

namespace {

class SceneReaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override { testsupport::UseGameAssets(); }
};

TEST_F(SceneReaderTest, ListsTheBuildsScenes_AndChoosingOneLoadsIt) {
    eng::GameObject* go = eng::GameObject::Create("Picker");
    auto* dropdown = go->AddComponent<eng::Dropdown>();
    auto* reader = go->AddComponent<game::SceneReader>();
    reader->sceneList = dropdown;
    Frames(1);

    const std::vector<std::string> scenes = {"EndScreen", "GameStart", "LevelScene"};
    EXPECT_EQ(reader->scenesInBuild, scenes);
    EXPECT_EQ(dropdown->options, scenes);
    // Index 2 is "LevelScene". Choosing it leaves the load pending, and the switch happens in the
    // next frame, hence the extra frame before the active scene is read.
    dropdown->SetValue(2);
    ASSERT_TRUE(engine->scenes().HasPendingLoad());
    Frames(1);
    EXPECT_EQ(engine->activeScene().name(), "LevelScene");
}

} // namespace
