#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/tilemap/TiledMap.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

class GameObject;
class Transform;

// A component the importer puts on an object of the room.
struct TiledComponentRule {
    std::string type;
    // Fixed values as a template writes them; references are paths from the room's root
    // ("Objects:Registry").
    nlohmann::json fields = nlohmann::json::object();
    // List fields filled with a numbered layer family in number order: {"floors", "Floor"} holds
    // Floor0, Floor1, ... by their Tilemap, {"walls", "Wall:Wall"} by their Wall component.
    std::map<std::string, std::string> layerLists;
    // Reference fields set to one layer: {"CurrentFloor", "Floor0"} or "Floor0:Component".
    std::map<std::string, std::string> layerFields;
};

// What a game tells the importer about its rooms. A layer named <prefix><n> ("Floor1") belongs to
// the family <prefix> as number n; every family named by a layer list, and the object layers,
// must have one layer for each floor.
struct TiledImportRules {
    // A Tiled object of class C is an instance of the template objectTemplatePrefix + C.
    std::string objectTemplatePrefix = "objects/";
    // Object layers <prefix><n> become the floor containers under "Objects", in floor order.
    std::string objectLayerPrefix = "Objects";
    // Components of the layers of a family, by prefix: {"Wall", {{.type = "Wall"}}}.
    std::map<std::string, std::vector<TiledComponentRule>> layerComponents;
    std::vector<TiledComponentRule> gridComponents;    // beside the Grid of "Grid"
    std::vector<TiledComponentRule> objectsComponents; // on "Objects"
    std::vector<TiledComponentRule> rootComponents;    // the map's properties set their fields
    // A map with more floors than the game's rules can play is refused rather than built wrong.
    int maxFloors = 64;
    // Int fields that name a floor (stairs' targets): a map setting one to a floor it does not
    // have is refused.
    std::set<std::string> floorFields;
};

// A map turned into a room: a template document and the tiles of its layers.
//
// The room: a root named after the map file; "Grid" (an eng::Grid and the grid rules' components)
// holding one object per tile or group layer in map order, nested as in the map, each tile layer
// with a Tilemap whose sorting layer is the layer's name; "Objects" holding the floor containers
// Objects0, Objects1, ... with the Tiled objects as template instances placed at the centre of
// their game cell (col, height - 1 - row), one cell being one world unit.
//
// Custom properties set fields: "field" sets the first component that has a field of that name,
// "Component.field" that component's field. An object's properties go to the components on its
// template's root, a layer's to the layer's components, the map's to the root components. Tiled
// types map to field kinds: bool; int (also for float fields); float (also for int fields when
// whole); string and file (strings, enum names, resource names); string also for a vector field,
// written as its numbers separated by commas, one per component ("0,-1" for a vec2,
// "1.5, 2, 0" for a vec3); color; object (a reference to the room object made from that Tiled
// object; 0 clears the field). A hidden layer or object is an inactive object. Layer offsets and
// object rotation are editor-only and ignored.
//
// Names are paths, so each object gets one that is unique among its siblings: an object's Tiled
// name, or "<class>#<id>" when it has none, repeats a sibling's or holds '/' or ':'.
//
// Faults in the map are logged as one line each, "<map>: <layer or object>: <what>", and what
// can be built is built: a missing numbered layer gets an empty stand-in so floor numbers keep
// their meaning; an object without a template is left out; a property that does not fit is
// skipped. A reference to an id that is not in the map is the map reader's line, not repeated.
struct TiledRoom {
    struct LayerTiles {
        std::string path; // from the room's root: "Grid/Wall0/Bricks"
        std::vector<std::pair<glm::ivec3, Tile>> tiles;
    };

    std::string source; // the map, as log lines name it
    nlohmann::json document = nlohmann::json::object();
    std::vector<LayerTiles> layers;
    std::vector<std::string> problems; // the map reader's lines, then the importer's
    bool refused = false;              // the map breaks the rules (its line is in problems); nothing to build
};

class TiledImporter {
public:
    explicit TiledImporter(TiledImportRules rules) : _rules(std::move(rules)) {}

    const TiledImportRules& rules() const { return _rules; }

    // Reads templates/<prefix><class>.json through Resources to learn the objects' fields.
    TiledRoom Convert(const TiledMap& map) const;
    // A map under the asset root ("levels/test/corridor", ".tmj" optional), read and converted;
    // none (and a log line) when the file cannot be read as a map or the map is refused.
    std::optional<TiledRoom> Load(std::string_view name) const;

    // Builds the room under `parent` (null: a root of the active scene) with its tiles in place
    // before any component wakes. Null when the room was refused or the document has no root.
    static GameObject* Instantiate(const TiledRoom& room, Transform* parent = nullptr);

private:
    TiledImportRules _rules;
};

// Load, then Instantiate.
GameObject* LoadTiledRoom(std::string_view name, const TiledImportRules& rules, Transform* parent = nullptr);

} // namespace eng
