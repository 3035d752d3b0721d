#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/tilemap/TiledImporter.h"
#include "engine/tilemap/TiledMap.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;

class TilemapEdgeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_TEST_DATA_DIR);
    }
    void TearDown() override { eng::Resources::SetRoot(TD_ASSET_DIR); }
};

TEST_F(TilemapEdgeTest, FloorLayerProperties_SetTheEdgeAndShadowSprites) {
    const json doc =
        json::parse(R"({"width": 1, "height": 1, "tilewidth": 32, "tileheight": 32, "orientation": "orthogonal",
        "layers": [{"id": 1, "name": "Floor0", "type": "tilelayer", "width": 1, "height": 1, "data": [0],
                    "properties": [{"name": "edgeSprite", "type": "string", "value": "dot"},
                                   {"name": "shadowSprite", "type": "string", "value": "sprite:nothing"}]},
                   {"id": 2, "name": "Objects0", "type": "objectgroup", "objects": []}]})");
    const std::optional<eng::TiledMap> map = eng::TiledMap::FromJson(doc, "levels/edge.tmj");
    ASSERT_TRUE(map);
    eng::LogCapture capture;
    const eng::TiledRoom room = eng::TiledImporter(eng::TiledImportRules{}).Convert(*map);
    eng::GameObject* root = eng::TiledImporter::Instantiate(room);
    ASSERT_NE(root, nullptr);
    eng::Transform* layer = root->transform()->Find("Grid/Floor0");
    ASSERT_NE(layer, nullptr);
    const auto* tiles = layer->gameObject()->GetComponent<eng::Tilemap>();
    ASSERT_NE(tiles, nullptr);
    ASSERT_TRUE(tiles->edgeSprite);
    EXPECT_EQ(tiles->edgeSprite->Reference(), "sprite:dot");
    EXPECT_FALSE(tiles->shadowSprite) << "a sprite that is not there is not set";
    EXPECT_EQ(room.problems, (std::vector<std::string>{"levels/edge.tmj: layer 'Floor0': property 'shadowSprite': "
                                                       "sprite 'nothing' not found (sprites/nothing.png)"}));
}

} // namespace
