#include "game/level/RoomMap.h"

namespace game {

namespace {

// A pair list passed as fields becomes a JSON object, so {{"playerState", "InLava"}} sets one
// field of the new component. Left out, the fields are an empty object rather than null.
eng::TiledComponentRule Component(std::string type, nlohmann::json fields = nlohmann::json::object()) {
    eng::TiledComponentRule rule;
    rule.type = std::move(type);
    rule.fields = std::move(fields);
    return rule;
}

eng::TiledImportRules MakeRules() {
    eng::TiledImportRules rules;
    rules.objectTemplatePrefix = "objects/";
    rules.objectLayerPrefix = "Objects";
    rules.maxFloors = 2;
    rules.floorFields = {"_targetFloorIndex"};
    rules.layerComponents["Wall"] = {Component("Wall", {{"InteractableType", "Wall"}})};
    // The lava's state is the one the figure ends up in.
    rules.layerComponents["Lava"] = {Component("Lava", {{"playerState", "InLava"}})};

    eng::TiledComponentRule grid =
        Component("GridManager", {{"grid", "Grid:Grid"}, {"objectManager", "Objects:ObjectManager"}});
    grid.layerLists = {{"floors", "Floor"}, {"walls", "Wall"}, {"lavaTiles", "Lava"}};
    grid.layerFields = {{"CurrentFloor", "Floor0"}};
    eng::TiledComponentRule raised = Component("RaisedFloors");
    raised.layerLists = grid.layerLists;
    rules.gridComponents = {std::move(grid), std::move(raised)};

    rules.objectsComponents = {Component("ObjectManager", {{"objectsParent", "Objects"}})};
    // The map's own properties set the room's fields.
    rules.rootComponents = {
        Component("Room", {{"objectManager", "Objects:ObjectManager"}, {"gridManager", "Grid:GridManager"}})};
    return rules;
}

} // namespace

const eng::TiledImportRules& RoomMap::Rules() {
    static const eng::TiledImportRules rules = MakeRules();
    return rules;
}

eng::GameObject* RoomMap::Load(std::string_view mapPath, eng::Transform* parent) {
    return eng::LoadTiledRoom(mapPath, Rules(), parent);
}

eng::GameObject* RoomMap::LoadFile(const std::string& file, eng::Transform* parent) {
    std::optional<eng::TiledMap> map = eng::TiledMap::Load(file);
    // A file that cannot be loaded ends here with null, before anything is created in the scene.
    if (!map) return nullptr;
    return eng::TiledImporter::Instantiate(eng::TiledImporter(Rules()).Convert(*map), parent);
}

} // namespace game
