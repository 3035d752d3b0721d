#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Blueprint.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/data/Template.h"
#include "engine/render/SortingGroup.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/TiledImporter.h"
#include "engine/tilemap/TiledMap.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const fs::path kTiledDir = fs::path(TD_TEST_DATA_DIR) / "tiled";
// Relative to kTiledDir, the resource root. It is also the name passed to the parser, so log lines
// start with "importer/vault.tmj".
constexpr const char* kVault = "importer/vault.tmj";

// A room's own component: the map's properties land here.
class TiledTestRoom : public Component {
    ENG_COMPONENT(TiledTestRoom)
public:
    std::string title;
    int par = 0;
    Color tint;
    // The three vectors start at 7 on each axis, a number no case in the vector test sets, so a
    // skipped property can be told from one that was applied.
    glm::vec2 heading{7.0f, 7.0f};
    glm::vec3 offset{7.0f, 7.0f, 7.0f};
    glm::vec4 bounds{7.0f, 7.0f, 7.0f, 7.0f};
    // The names given here are what map properties and template fields are matched against.
    void Reflect(FieldVisitor& f) override {
        f("title", title);
        f("par", par);
        f("tint", tint);
        f("heading", heading);
        f("offset", offset);
        f("bounds", bounds);
    }
};

// Used both on wall layers, through the rules, and in object templates. Its "level" has the same
// name as a field of TiledTestDoor, which lets a test see which of two components a bare property
// name reaches.
class TiledTestMarker : public Component {
    ENG_COMPONENT(TiledTestMarker)
public:
    std::string kind;
    int level = 0;
    void Reflect(FieldVisitor& f) override {
        f("kind", kind);
        f("level", level);
    }
};

// Has no fields: it is there to be found on the Objects node, as the target of the catalog's
// registry reference.
class TiledTestRegistry : public Component {
    ENG_COMPONENT(TiledTestRegistry)
};

// Stands in for a game's grid component: lists of layers and single references.
class TiledTestCatalog : public Component {
    ENG_COMPONENT(TiledTestCatalog)
public:
    // Filled from a fixed reference in the rules, unlike the lists and first, which are worked out
    // from the map's layers.
    Ref<Grid> grid;
    std::vector<Ref<Tilemap>> floors;
    std::vector<Ref<Tilemap>> walls;
    // Points at the marker and not at the Tilemap of each wall layer, so a list can be seen to
    // pick a component other than the usual one.
    std::vector<Ref<TiledTestMarker>> wallMarkers;
    Ref<Tilemap> first;
    Ref<TiledTestRegistry> registry;
    void Reflect(FieldVisitor& f) override {
        f("grid", grid);
        f("floors", floors);
        f("walls", walls);
        f("wallMarkers", wallMarkers);
        f("first", first);
        f("registry", registry);
    }
};

enum class Metal { Copper, Silver, Gold };
// The table turns the text in a map into the enum. The message for an unknown name lists the names
// in this same order: Copper, Silver, Gold.
constexpr EnumName<Metal> kMetalNames[] = {{Metal::Copper, "Copper"}, {Metal::Silver, "Silver"}, {Metal::Gold, "Gold"}};

// An object with a field of every kind a property can set, and a few it cannot.
class TiledTestCoin : public Component {
    ENG_COMPONENT(TiledTestCoin)
public:
    int amount = 0;
    float weight = 0.0f;
    bool shiny = false;
    std::string label;
    Color tint;
    Metal metal = Metal::Copper;
    // Three kinds of reference to another object: to the object itself, to a component on it, and
    // to its Transform. In the map each is just an object id, and the field's type decides what it
    // becomes.
    Ref<GameObject> link;
    Ref<TiledTestCoin> twin;
    Ref<Transform> anchor;
    Ref<Sprite> icon;
    // A property holds a single value, so setting this list from the map must be turned down with
    // a message.
    std::vector<int> history;
    void Reflect(FieldVisitor& f) override {
        f("amount", amount);
        f("weight", weight);
        f("shiny", shiny);
        f("label", label);
        f("tint", tint);
        f.Enum("metal", metal, kMetalNames);
        f("link", link);
        f("twin", twin);
        f("anchor", anchor);
        f("icon", icon);
        f("history", history);
    }
};

class TiledTestDoor : public Component {
    ENG_COMPONENT(TiledTestDoor)
public:
    // Needs a TiledTestCoin on the object referred to; pointing it at an object without one is
    // among the broken cases.
    Ref<TiledTestCoin> price;
    bool locked = false;
    int level = 0;
    void Reflect(FieldVisitor& f) override {
        f("price", price);
        f("locked", locked);
        f("level", level);
    }
};

// The fields are the values the rule gives a component before the map's own properties are
// applied. By default there are none.
TiledComponentRule Rule(std::string type, json fields = json::object()) {
    TiledComponentRule rule;
    rule.type = std::move(type);
    rule.fields = std::move(fields);
    return rule;
}

TiledImportRules TestRules() {
    TiledImportRules rules;
    // Put in front of an object's class to find its template: class "Coin" loads "things/Coin".
    rules.objectTemplatePrefix = "things/";
    // Keyed by family, so Wall0 and Wall1 both match. Children of a wall group, such as Bricks, do
    // not.
    rules.layerComponents["Wall"] = {Rule("TiledTestMarker", {{"kind", "stone"}})};
    // References are written as "object:component". They point into the finished room, so they
    // cannot be resolved until the whole tree exists.
    TiledComponentRule catalog =
        Rule("TiledTestCatalog", {{"grid", "Grid:Grid"}, {"registry", "Objects:TiledTestRegistry"}});
    // A bare family name lists each layer's Tilemap; a name after the colon asks for that
    // component instead. "Wall:TiledTestMarker" depends on the layer rule above having put a
    // marker there.
    catalog.layerLists = {{"floors", "Floor"}, {"walls", "Wall"}, {"wallMarkers", "Wall:TiledTestMarker"}};
    // Names one exact layer, floor number included, where the lists name a family.
    catalog.layerFields = {{"first", "Floor0"}};
    rules.gridComponents = {catalog};
    rules.objectsComponents = {Rule("TiledTestRegistry")};
    rules.rootComponents = {Rule("TiledTestRoom")};
    return rules;
}

class TiledImporterTest : public testsupport::EngineTest {
protected:
    // Registration has to come first: templates and rules name components by text, and the factory
    // turns those names into objects.
    TiledImporterTest() {
        RegisterTilemapComponents();
        ComponentFactory::Register<TiledTestRoom>();
        ComponentFactory::Register<TiledTestMarker>();
        ComponentFactory::Register<TiledTestRegistry>();
        ComponentFactory::Register<TiledTestCatalog>();
        ComponentFactory::Register<TiledTestCoin>();
        ComponentFactory::Register<TiledTestDoor>();
        // Maps and object templates are looked up below this folder, which is why kVault and
        // "things/" can be relative.
        Resources::SetRoot(kTiledDir);
    }

    // Parses the file again on each call, so a test can change its copy without touching the next
    // one.
    static json VaultJson() {
        std::ifstream in(kTiledDir / kVault);
        return json::parse(in);
    }

    // Stops at the intermediate document and creates no game objects. The document keeps the
    // vault's name even after a test has changed it, so the expected messages can use the same
    // prefix.
    static TiledRoom Convert(const json& doc) {
        std::optional<TiledMap> map = TiledMap::FromJson(doc, kVault);
        EXPECT_TRUE(map);
        return TiledImporter(TestRules()).Convert(*map);
    }

    // Without a parent the room stands alone in the world; with one it takes on the parent's
    // transform, as the mirror test needs.
    static GameObject* Build(const json& doc, Transform* parent = nullptr) {
        return TiledImporter::Instantiate(Convert(doc), parent);
    }

    // Paths are relative to root, as in "Grid/Wall0/Bricks". A null root or an unknown path gives
    // nullptr, so lookups can be chained without checks in between.
    static GameObject* At(GameObject* root, const std::string& path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    template <class T>
    static T* Get(GameObject* root, const std::string& path) {
        // A missing object and a missing component both come back as nullptr.
        GameObject* go = At(root, path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Keeps the order of the children, which the tests compare with the order of layers and
    // objects in the map. A null object gives an empty list.
    static std::vector<std::string> ChildNames(GameObject* go) {
        std::vector<std::string> names;
        if (!go) return names;
        for (int i = 0; i < go->transform()->childCount(); ++i)
            names.push_back(go->transform()->GetChild(i)->gameObject()->Name());
        return names;
    }

    template <class T>
    static std::vector<std::string> Names(const std::vector<Ref<T>>& refs) {
        std::vector<std::string> names;
        for (const Ref<T>& r : refs) names.push_back(r ? r->gameObject()->Name() : "<none>");
        return names;
    }
};

// Looks at top-level layers only and returns a reference into doc, so assigning to the result
// edits the map. An unknown name throws, which stops the test from carrying on with an unchanged
// map.
json& LayerJson(json& doc, const std::string& name) {
    for (json& layer : doc["layers"])
        if (layer["name"] == name) return layer;
    throw std::runtime_error("no layer " + name);
}

// Asks for "objects" before indexing, because operator[] on a non-const JSON object would add the
// missing key to each tile layer.
json& ObjectJson(json& doc, int id) {
    for (json& layer : doc["layers"])
        if (layer.contains("objects"))
            for (json& o : layer["objects"])
                if (o["id"] == id) return o;
    throw std::runtime_error("no object " + std::to_string(id));
}

// Gives the first property of that name, again as a reference into the document.
json& PropertyJson(json& object, const std::string& name) {
    for (json& p : object["properties"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no property " + name);
}

TEST_F(TiledImporterTest, RoomEngineComponents_ReadTheirFieldsFromATemplate) {
    // Adds the engine's own components, which the fixture's constructor does not register by
    // itself.
    RegisterEngineComponents();
    const json doc = {
        {"name", "Room"},
        {"components",
         {{{"type", "Grid"}, {"fields", {{"cellSize", {2, 3, 0}}}}},
          {{"type", "Tilemap"}, {"fields", {{"sortingLayerName", "Floor1"}, {"sortingOrder", 4}}}},
          {{"type", "SortingGroup"}, {"fields", {{"sortingLayerName", "Interactions1"}, {"sortingOrder", -7}}}}}},
    };
    std::string error;
    // The components are read through the general template path here, without a map or an
    // importer, to show that their fields can be set from plain JSON.
    auto blueprint = Blueprint::ParseTemplate(doc, "room.json", error);
    ASSERT_TRUE(blueprint);
    LogCapture capture;
    GameObject* room = Instantiate(*blueprint);
    ASSERT_NE(room, nullptr);
    // A field name that no component accepts would leave a line here, even if the checks below
    // still passed.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
    EXPECT_EQ(room->GetComponent<Grid>()->cellSize, glm::vec3(2, 3, 0));
    EXPECT_EQ(room->GetComponent<Tilemap>()->sortingLayerName, "Floor1");
    EXPECT_EQ(room->GetComponent<Tilemap>()->sortingOrder, 4);
    EXPECT_EQ(room->GetComponent<SortingGroup>()->sortingLayerName, "Interactions1");
    EXPECT_EQ(room->GetComponent<SortingGroup>()->sortingOrder, -7);
}

TEST_F(TiledImporterTest, Vault_BuildsTheRoomTreeWithoutComplaint) {
    LogCapture capture;
    GameObject* root = Build(VaultJson());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});

    // The name comes from the file: "importer/vault.tmj" gives "vault".
    EXPECT_EQ(root->Name(), "vault");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Grid", "Objects"}));
    // Layers in map order, groups holding their children; object layers are not among them.
    EXPECT_EQ(ChildNames(At(root, "Grid")),
              (std::vector<std::string>{"Floor0", "Wall0", "Floor1", "Wall1", "Scenery"}));
    // Wall0 is a group in the map. Its tiles belong to the child layer, so the group's own Tilemap
    // is empty, as checked further down.
    EXPECT_EQ(ChildNames(At(root, "Grid/Wall0")), std::vector<std::string>{"Bricks"});
    EXPECT_EQ(ChildNames(At(root, "Objects")), (std::vector<std::string>{"Objects0", "Objects1"}));
    // Unnamed objects and a repeated name get class and id.
    EXPECT_EQ(ChildNames(At(root, "Objects/Objects0")), (std::vector<std::string>{"Gold", "Coin#2", "Coin#3"}));
    EXPECT_EQ(ChildNames(At(root, "Objects/Objects1")), (std::vector<std::string>{"Gate", "Lamp#5"}));

    EXPECT_NE(Get<Grid>(root, "Grid"), nullptr);
    EXPECT_NE(Get<TiledTestRegistry>(root, "Objects"), nullptr);
    for (const char* layer : {"Grid/Floor0", "Grid/Wall0", "Grid/Wall0/Bricks", "Grid/Floor1", "Grid/Wall1"})
        EXPECT_NE(Get<Tilemap>(root, layer), nullptr) << layer;
    // A plain group is only a parent; a group that is a wall layer gets a Tilemap for the lists.
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Scenery"), nullptr);
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Wall0")->tileCount(), 0);

    // A layer sorts under its own name, and this holds for a nested one too: Bricks, not Wall0.
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Floor1")->sortingLayerName, "Floor1");
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Wall0/Bricks")->sortingLayerName, "Bricks");
    // The rule's components on the family's layers, not on their children.
    ASSERT_NE(Get<TiledTestMarker>(root, "Grid/Wall0"), nullptr);
    EXPECT_EQ(Get<TiledTestMarker>(root, "Grid/Wall0")->kind, "stone");
    EXPECT_NE(Get<TiledTestMarker>(root, "Grid/Wall1"), nullptr);
    EXPECT_EQ(Get<TiledTestMarker>(root, "Grid/Wall0/Bricks"), nullptr);
    EXPECT_EQ(Get<TiledTestMarker>(root, "Grid/Floor0"), nullptr);

    // Hidden in Tiled is inactive in the room.
    EXPECT_FALSE(At(root, "Grid/Scenery/Decor")->activeSelf());
    EXPECT_FALSE(At(root, "Objects/Objects1/Lamp#5")->activeSelf());
    EXPECT_TRUE(At(root, "Objects/Objects1/Gate")->activeSelf());
}

TEST_F(TiledImporterTest, Vault_LayersHoldTheirCellsWithYGrowingUp) {
    GameObject* root = Build(VaultJson());
    ASSERT_NE(root, nullptr);

    auto cells = [](const Tilemap* layer) {
        std::vector<std::pair<int, int>> out;
        layer->ForEachTile([&](glm::ivec3 c, const Tile&) { out.emplace_back(c.x, c.y); });
        // Sorted by column, then row, so that the comparison does not depend on the order in which
        // the tiles are visited.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Cells = std::vector<std::pair<int, int>>;
    // Map rows count from the top of a 3-row map: row r is game row 2 - r.
    EXPECT_EQ(cells(Get<Tilemap>(root, "Grid/Floor1")), (Cells{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    // Two tiles in the top row of the map: row 0 becomes y = 2 - 0 = 2.
    EXPECT_EQ(cells(Get<Tilemap>(root, "Grid/Wall0/Bricks")), (Cells{{0, 2}, {3, 2}}));
    EXPECT_EQ(cells(Get<Tilemap>(root, "Grid/Wall1")), (Cells{{3, 0}}));
    EXPECT_EQ(cells(Get<Tilemap>(root, "Grid/Scenery/Decor")), (Cells{{0, 0}}));
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Floor0")->tileCount(), 12);

    const Tile* flipped = Get<Tilemap>(root, "Grid/Floor1")->GetTile({2, 1, 0});
    ASSERT_NE(flipped, nullptr);
    // Tiled keeps the flip flags in the top bits of a cell's number. An id of 1 shows that they
    // were taken off before the tile was looked up.
    EXPECT_EQ(flipped->id, 1u);
    EXPECT_TRUE(flipped->flipX);
    EXPECT_FALSE(flipped->flipY);
    // The sprite is the tile image's name under sprites/, unless the tile names one itself.
    EXPECT_EQ(flipped->sprite, "tiles/ground");
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Wall1")->GetTile({3, 0, 0})->sprite, "walls/brick");
}

TEST_F(TiledImporterTest, Vault_GridListsHoldTheFamiliesInFloorOrder) {
    const TiledRoom room = Convert(VaultJson());
    // The intermediate document is a template: references are paths from the room's root.
    const json& fields = room.document["children"][0]["components"][1]["fields"];
    // Each entry is "path:component", and Tilemap is filled in where the rule names no component.
    // The index in the list is the floor number, so the order matters to whoever reads it.
    EXPECT_EQ(fields["floors"], json({"Grid/Floor0:Tilemap", "Grid/Floor1:Tilemap"}));
    EXPECT_EQ(fields["wallMarkers"], json({"Grid/Wall0:TiledTestMarker", "Grid/Wall1:TiledTestMarker"}));
    // The layer named in layerFields gives a single text, not a list of one.
    EXPECT_EQ(fields["first"], "Grid/Floor0:Tilemap");

    GameObject* root = TiledImporter::Instantiate(room);
    auto* catalog = Get<TiledTestCatalog>(root, "Grid");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(Names(catalog->floors), (std::vector<std::string>{"Floor0", "Floor1"}));
    EXPECT_EQ(Names(catalog->walls), (std::vector<std::string>{"Wall0", "Wall1"}));
    // Compares pointers: the entry must be the very component in the tree, not another one of the
    // same name.
    EXPECT_EQ(catalog->walls[0].Get(), Get<Tilemap>(root, "Grid/Wall0"));
    ASSERT_EQ(catalog->wallMarkers.size(), 2u);
    EXPECT_EQ(catalog->wallMarkers[1].Get(), Get<TiledTestMarker>(root, "Grid/Wall1"));
    EXPECT_EQ(catalog->first.Get(), Get<Tilemap>(root, "Grid/Floor0"));
    EXPECT_EQ(catalog->registry.Get(), Get<TiledTestRegistry>(root, "Objects"));
    EXPECT_EQ(catalog->grid.Get(), Get<Grid>(root, "Grid"));
}

TEST_F(TiledImporterTest, Vault_ObjectsSitAtTheirCellCentresInTheirFloorsContainer) {
    GameObject* root = Build(VaultJson());
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* path;
        glm::vec2 centre; // a point, a tile object (bottom-left origin), a rectangle (top-left origin)
    };
    const std::vector<Case> cases = {
        {"Objects/Objects0/Gold", {1.5f, 0.5f}},   {"Objects/Objects0/Coin#2", {2.5f, 0.5f}},
        {"Objects/Objects0/Coin#3", {3.5f, 0.5f}}, {"Objects/Objects1/Gate", {0.5f, 2.5f}},
        {"Objects/Objects1/Lamp#5", {2.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* go = At(root, c.path);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(glm::vec2(go->transform()->position()), c.centre);
        EXPECT_EQ(go->transform()->position().z, 0.0f);
    }
    // The template's own tree comes along.
    EXPECT_NE(At(root, "Objects/Objects0/Gold/Visual"), nullptr);
}

TEST_F(TiledImporterTest, Vault_PropertiesOverrideTemplateFieldsAndReferToOtherObjects) {
    GameObject* root = Build(VaultJson());
    ASSERT_NE(root, nullptr);
    auto* gold = Get<TiledTestCoin>(root, "Objects/Objects0/Gold");
    auto* plain = Get<TiledTestCoin>(root, "Objects/Objects0/Coin#2");
    ASSERT_TRUE(gold && plain);
    EXPECT_EQ(gold->amount, 3);
    EXPECT_FLOAT_EQ(gold->weight, 2.5f);
    EXPECT_TRUE(gold->shiny);
    EXPECT_EQ(gold->label, "shiny");
    // Tiled writes #AARRGGBB.
    EXPECT_EQ(gold->tint.ToHex(), "#102030ff");
    EXPECT_EQ(gold->metal, Metal::Silver);
    EXPECT_EQ(gold->link.Get(), At(root, "Objects/Objects0/Coin#2"));
    EXPECT_EQ(gold->anchor.Get(), At(root, "Objects/Objects0/Coin#2")->transform());
    // Not the first "Gold": the repeated name got its own.
    EXPECT_EQ(gold->twin.Get(), Get<TiledTestCoin>(root, "Objects/Objects0/Coin#3"));
    // What no property names keeps the template's value.
    EXPECT_EQ(plain->amount, 1);
    EXPECT_EQ(plain->label, "plain");

    auto* door = Get<TiledTestDoor>(root, "Objects/Objects1/Gate");
    auto* doorMarker = Get<TiledTestMarker>(root, "Objects/Objects1/Gate");
    ASSERT_TRUE(door && doorMarker);
    EXPECT_EQ(door->price.Get(), gold); // across floor containers
    EXPECT_TRUE(door->locked);
    // "level" goes to the first component that has one; "Marker.kind" to the one named.
    EXPECT_EQ(door->level, 4);
    EXPECT_EQ(doorMarker->level, 0);
    EXPECT_EQ(doorMarker->kind, "iron");

    // A template whose root is an instance of another: both components take properties.
    auto* lamp = Get<TiledTestCoin>(root, "Objects/Objects1/Lamp#5");
    auto* lampMarker = Get<TiledTestMarker>(root, "Objects/Objects1/Lamp#5");
    ASSERT_TRUE(lamp && lampMarker);
    EXPECT_EQ(lamp->amount, 9);
    EXPECT_EQ(lamp->label, "plain");
    EXPECT_EQ(lampMarker->level, 7);

    // Layer properties set the layer's components the same way.
    EXPECT_EQ(Get<Tilemap>(root, "Grid/Floor0")->sortingOrder, 2);
    EXPECT_EQ(Get<TiledTestMarker>(root, "Grid/Wall1")->level, 1);
    EXPECT_EQ(Get<TiledTestMarker>(root, "Grid/Wall1")->kind, "stone");
}

TEST_F(TiledImporterTest, Vault_MapPropertiesSetTheRootComponent) {
    GameObject* root = Build(VaultJson());
    auto* room = root ? root->GetComponent<TiledTestRoom>() : nullptr;
    // Covers a null root as well as a missing component, as the line above gives nullptr for
    // either.
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->title, "Vault");
    EXPECT_EQ(room->par, 4);
    // ToHex puts alpha last, Tiled puts it first: this half-transparent red is #80ff0000 in a map.
    // Read without moving the alpha it would come out as another colour.
    EXPECT_EQ(room->tint.ToHex(), "#ff000080");
}

TEST_F(TiledImporterTest, VectorProperty_CommaSeparatedNumbersOfTheVectorsSize) {
    struct Case {
        const char* field;
        json property;          // a string's text, or a whole property of another type
        std::vector<float> set; // empty: the property is skipped with the line below
        const char* linePart = "";
    };
    const char* kVec2 = "expected a string of 2 numbers separated by commas (\"x,y\")";
    const char* kVec3 = "expected a string of 3 numbers separated by commas (\"x,y,z\")";
    const std::vector<Case> cases = {
        {"heading", "0,-1", {0.0f, -1.0f}},
        {"offset", " 1.5, 2 ,\t-0.25 ", {1.5f, 2.0f, -0.25f}},
        {"bounds", "1e2,0.5,-3,4", {100.0f, 0.5f, -3.0f, 4.0f}},
        {"heading", "1,2,3", {}, ", not 3"},
        {"offset", "1,2", {}, ", not 2"},
        {"heading", "1 2", {}, "'1 2' is not a number"},
        {"heading", "up,1", {}, "'up' is not a number"},
        {"offset", "1,,2", {}, "'' is not a number"},
        {"heading", "", {}, "'' is not a number"},
        {"heading", "1e400,0", {}, "'1e400' is not a finite number in float range"},
        {"heading", "0,4e38", {}, "'4e38' is not a finite number in float range"},
        {"heading", "nan,0", {}, "'nan' is not a finite number in float range"},
        {"heading", {{"name", "heading"}, {"type", "float"}, {"value", 1.0}}, {}, kVec2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.property.dump());
        json doc = VaultJson();
        doc["properties"].push_back(
            c.property.is_object() ? c.property : json{{"name", c.field}, {"type", "string"}, {"value", c.property}});
        LogCapture capture;
        GameObject* root = Build(doc);
        auto* room = root ? root->GetComponent<TiledTestRoom>() : nullptr;
        ASSERT_NE(room, nullptr);
        const std::string field = c.field;
        const float* value = field == "heading"  ? &room->heading.x
                             : field == "offset" ? &room->offset.x
                                                 : &room->bounds.x;
        const size_t size = field == "heading" ? 2 : field == "offset" ? 3 : 4;
        const std::vector<std::string> lines = capture.Texts();
        if (!c.set.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{});
            EXPECT_EQ(std::vector<float>(value, value + size), c.set);
        } else {
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            const std::string expected = size == 2 ? kVec2 : kVec3;
            EXPECT_EQ(lines[0].rfind(fmt::format("importer/vault.tmj: map: property '{}': {}", field, expected), 0), 0u)
                << lines[0];
            EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
            EXPECT_EQ(std::vector<float>(value, value + size), std::vector<float>(size, 7.0f)) << "keeps its default";
        }
        EXPECT_EQ(room->title, "Vault") << "the other properties still apply";
        Engine::Current().DestroyImmediate(root);
    }
}

TEST_F(TiledImporterTest, MirroredParent_ObjectsStayOnTheirLayersCellCentres) {
    GameObject* mirror = GameObject::Create("Mirror");
    // Flips x only: the coin's local x of 1.5 becomes -1.5 in the world, while y stays 0.5.
    mirror->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    GameObject* root = Build(VaultJson(), mirror->transform());
    ASSERT_NE(root, nullptr);
    const Tilemap* floor0 = Get<Tilemap>(root, "Grid/Floor0");
    GameObject* gold = At(root, "Objects/Objects0/Gold");
    // The room is laid out in its own space; the mirror only turns it over as a whole.
    EXPECT_EQ(glm::vec2(gold->transform()->localPosition()), glm::vec2(1.5f, 0.5f));
    EXPECT_EQ(glm::vec2(gold->transform()->position()), glm::vec2(-1.5f, 0.5f));
    // The layer is under the same mirror, so going back through its transform turns -1.5 into 1.5
    // and finds column 1 again. Objects and tiles would drift apart if only one of them followed
    // the parent.
    EXPECT_EQ(floor0->WorldToCell(gold->transform()->position()), glm::ivec3(1, 0, 0));
    EXPECT_EQ(glm::vec2(floor0->GetCellCenterWorld({1, 0, 0})), glm::vec2(gold->transform()->position()));
}

// One way to damage the map, with the damage applied to a fresh copy. Every text in lineParts must
// occur in the single line logged; rest then checks what was still built and may be left null.
struct Broken {
    const char* what;
    std::function<void(json&)> change;
    std::vector<std::string> lineParts;
    std::function<void(GameObject*)> rest;
};

TEST_F(TiledImporterTest, BrokenMap_LogsOneLineNamingMapAndPartAndBuildsTheRest) {
    auto coin = [](GameObject* root, const char* path) { return Get<TiledTestCoin>(root, path); };
    auto door = [](GameObject* root) { return Get<TiledTestDoor>(root, "Objects/Objects1/Gate"); };
    auto addProperty = [](int id, const json& property) {
        return [id, property](json& d) { ObjectJson(d, id)["properties"].push_back(property); };
    };
    auto setProperty = [](int id, const char* name, const json& value) {
        return [id, name, value](json& d) { PropertyJson(ObjectJson(d, id), name)["value"] = value; };
    };

    const std::vector<Broken> cases = {
        {"a floor missing while its object layer exists",
         [](json& d) { d["layers"].erase(2); },
         {"importer/vault.tmj: layer 'Floor1' is missing (the map has floors 0 to 1); an empty one stands in"},
         [](GameObject* root) {
             auto* catalog = Get<TiledTestCatalog>(root, "Grid");
             EXPECT_EQ(Names(catalog->floors), (std::vector<std::string>{"Floor0", "Floor1"}));
             EXPECT_EQ(catalog->floors[1]->tileCount(), 0);
             EXPECT_NE(At(root, "Objects/Objects1/Gate"), nullptr);
         }},
        {"a gap in the numbering",
         [](json& d) {
             for (const char* name : {"Floor1", "Wall1", "Objects1"})
                 LayerJson(d, name)["name"] = std::string(name, std::strlen(name) - 1) + "2";
         },
         {"importer/vault.tmj: layers 'Floor1', 'Wall1', 'Objects1' are missing (the map has floors 0 to 2)"},
         [](GameObject* root) {
             // Stand-ins keep every floor's number: Floor2 is still floor 2.
             auto* catalog = Get<TiledTestCatalog>(root, "Grid");
             EXPECT_EQ(Names(catalog->floors), (std::vector<std::string>{"Floor0", "Floor1", "Floor2"}));
             EXPECT_EQ(catalog->floors[2]->tileCount(), 4);
             EXPECT_EQ(catalog->wallMarkers[1]->kind, "stone");
             EXPECT_EQ(ChildNames(At(root, "Objects")), (std::vector<std::string>{"Objects0", "Objects1", "Objects2"}));
             EXPECT_NE(At(root, "Objects/Objects2/Gate"), nullptr);
         }},
        {"a class without a template",
         [](json& d) { ObjectJson(d, 2)["type"] = "Ghost"; },
         {"importer/vault.tmj: layer 'Objects0': object 2 (Ghost): class 'Ghost'", "not found", "left out"},
         [&](GameObject* root) {
             EXPECT_EQ(ChildNames(At(root, "Objects/Objects0")), (std::vector<std::string>{"Gold", "Coin#3"}));
             // References to it stay empty; the rest of the object is set.
             EXPECT_FALSE(coin(root, "Objects/Objects0/Gold")->link);
             EXPECT_EQ(coin(root, "Objects/Objects0/Gold")->amount, 3);
         }},
        {"an object without a class",
         [](json& d) { ObjectJson(d, 3)["type"] = ""; },
         {"layer 'Objects0': object 3 'Gold'", "has no class"},
         [](GameObject* root) { EXPECT_EQ(ChildNames(At(root, "Objects/Objects0")).size(), 2u); }},
        {"a property of the wrong type",
         [](json& d) {
             json& p = PropertyJson(ObjectJson(d, 1), "amount");
             p["type"] = "string";
             p["value"] = "three";
         },
         {"importer/vault.tmj: layer 'Objects0': object 1 'Gold': property 'amount': expected an integer"},
         [&](GameObject* root) {
             EXPECT_EQ(coin(root, "Objects/Objects0/Gold")->amount, 1);
             EXPECT_FLOAT_EQ(coin(root, "Objects/Objects0/Gold")->weight, 2.5f);
         }},
        {"a float that is not whole for an int",
         [](json& d) {
             json& p = PropertyJson(ObjectJson(d, 1), "amount");
             p["type"] = "float";
             p["value"] = 2.5;
         },
         {"object 1 'Gold': property 'amount': expected an integer"},
         [&](GameObject* root) { EXPECT_EQ(coin(root, "Objects/Objects0/Gold")->amount, 1); }},
        {"an int for a bool",
         addProperty(3, {{"name", "shiny"}, {"type", "int"}, {"value", 1}}),
         {"object 3 'Gold': property 'shiny': expected true or false"},
         nullptr},
        {"a name outside the enum",
         setProperty(1, "metal", "Tin"),
         {"property 'metal': expected one of Copper, Silver, Gold"},
         [&](GameObject* root) { EXPECT_EQ(coin(root, "Objects/Objects0/Gold")->metal, Metal::Copper); }},
        {"an unknown field",
         addProperty(1, {{"name", "amont"}, {"type", "int"}, {"value", 3}}),
         {"object 1 'Gold': property 'amont': template 'things/Coin' has no field 'amont'"},
         nullptr},
        {"an unknown component",
         addProperty(4, {{"name", "Hinge.level"}, {"type", "int"}, {"value", 1}}),
         {"layer 'Objects1': object 4 'Gate': property 'Hinge.level': template 'things/Door' has no component Hinge"},
         [&](GameObject* root) { EXPECT_EQ(door(root)->level, 4); }},
        {"a field of the named component that is not there",
         addProperty(4, {{"name", "TiledTestMarker.price"}, {"type", "int"}, {"value", 1}}),
         {"property 'TiledTestMarker.price': TiledTestMarker has no field 'price'"},
         nullptr},
        {"a list field",
         addProperty(1, {{"name", "history"}, {"type", "string"}, {"value", "1,2"}}),
         {"property 'history': field 'history' is a list, which a property cannot set"},
         nullptr},
        {"a class property",
         addProperty(1, {{"name", "amount"}, {"type", "class"}, {"value", json::object()}}),
         {"property 'amount': class properties are not read"},
         nullptr},
        {"a missing asset",
         addProperty(1, {{"name", "icon"}, {"type", "string"}, {"value", "sprite:nothing/here"}}),
         {"object 1 'Gold': property 'icon': sprite 'nothing/here' not found"},
         [&](GameObject* root) { EXPECT_FALSE(coin(root, "Objects/Objects0/Gold")->icon); }},
        {"a reference to an id that is not in the map",
         setProperty(4, "price", 99),
         {"importer/vault.tmj: layer 'Objects1': object 4", "refers to object 99, which is not in the map"},
         [&](GameObject* root) {
             EXPECT_FALSE(door(root)->price);
             EXPECT_TRUE(door(root)->locked);
         }},
        {"a reference to an object without the wanted component",
         setProperty(4, "price", 4),
         {"object 4 'Gate': property 'price': object 4 'Gate' has no TiledTestCoin"},
         [&](GameObject* root) { EXPECT_FALSE(door(root)->price); }},
        {"a map property no root component has",
         [](json& d) {
             d["properties"].push_back({{"name", "weather"}, {"type", "string"}, {"value", "rain"}});
         },
         {"importer/vault.tmj: map: property 'weather': the room has no field 'weather'"},
         [](GameObject* root) { EXPECT_EQ(root->GetComponent<TiledTestRoom>()->title, "Vault"); }},
        {"a layer property no layer component has",
         [](json& d) {
             LayerJson(d, "Floor1")["properties"] =
                 json::array({{{"name", "solid"}, {"type", "bool"}, {"value", true}}});
         },
         {"importer/vault.tmj: layer 'Floor1': property 'solid': the layer has no field 'solid'"},
         nullptr},
        {"an image layer",
         [](json& d) {
             d["layers"].push_back({{"id", 20}, {"name", "Sky"}, {"type", "imagelayer"}, {"image", "sky.png"}});
         },
         {"importer/vault.tmj: layer 'Sky': image layers are not read; skipped"},
         nullptr},
        {"objects on a layer that is not a floor's",
         [](json& d) {
             d["layers"].push_back({{"id", 21},
                                    {"name", "Notes"},
                                    {"type", "objectgroup"},
                                    {"objects", json::array({{{"id", 30}, {"type", "Coin"}, {"x", 8}, {"y", 8}}})}});
         },
         {"importer/vault.tmj: layer 'Notes': not a floor's object layer (Objects<n>); its objects are left out"},
         [](GameObject* root) { EXPECT_EQ(ChildNames(At(root, "Objects")).size(), 2u); }},
        {"a second layer of one floor",
         [](json& d) {
             json copy = LayerJson(d, "Floor0");
             copy["id"] = 22;
             LayerJson(d, "Scenery")["layers"].push_back(copy);
         },
         {"importer/vault.tmj: layer 'Scenery/Floor0': a second layer named 'Floor0'; only the first is floor 0"},
         [](GameObject* root) {
             EXPECT_EQ(Get<TiledTestCatalog>(root, "Grid")->floors[0].Get(), Get<Tilemap>(root, "Grid/Floor0"));
             EXPECT_NE(Get<Tilemap>(root, "Grid/Scenery/Floor0"), nullptr);
         }},
    };

    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = VaultJson();
        c.change(doc);
        LogCapture capture;
        GameObject* root = Build(doc);
        ASSERT_NE(root, nullptr);
        std::vector<std::string> lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        for (const std::string& part : c.lineParts) EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
        if (c.rest) c.rest(root);
        Engine::Current().DestroyImmediate(root);
    }
}

TEST_F(TiledImporterTest, LoadTiledRoom_MapWithAGap_StandsInAndKeepsTheFloorNumbers) {
    LogCapture capture;
    // Goes through the file this time, and the name has no extension: ".tmj" is added, as the log
    // line below shows.
    GameObject* root = LoadTiledRoom("importer/gap", TestRules());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"importer/gap.tmj: layers 'Floor1', 'Wall1' are missing (the map has floors 0 "
                                       "to 1); empty ones stand in"});
    EXPECT_EQ(root->Name(), "gap");
    EXPECT_EQ(Names(Get<TiledTestCatalog>(root, "Grid")->floors), (std::vector<std::string>{"Floor0", "Floor1"}));
    EXPECT_EQ(Names(Get<TiledTestCatalog>(root, "Grid")->walls), (std::vector<std::string>{"Wall0", "Wall1"}));
    GameObject* coin = At(root, "Objects/Objects1/Coin#1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(glm::vec2(coin->transform()->position()), glm::vec2(1.5f, 1.5f));
}

TEST_F(TiledImporterTest, LoadTiledRoom_UnreadableMap_LogsOneLineAndGivesNone) {
    struct Case {
        const char* name;
        const char* linePart;
    };
    // The first name gets the extension added, the second already has it. The third would lead
    // back to a map that exists, so it is refused for the shape of its path and not for a missing
    // file.
    const std::vector<Case> cases = {
        {"importer/no_such_room", "importer/no_such_room.tmj: file not found"},
        {"not_json.tmj", "not_json.tmj: not valid JSON"},
        {"../tiled/importer/vault.tmj", "refused path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_EQ(LoadTiledRoom(c.name, TestRules()), nullptr);
        std::vector<std::string> lines = capture.Texts();
        // The reason must be logged once, not again by each caller on the way up, and no room is
        // returned.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
    }
}

} // namespace
