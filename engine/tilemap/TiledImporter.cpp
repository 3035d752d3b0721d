#include "engine/tilemap/TiledImporter.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"
#include "engine/data/Blueprint.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/data/TreeBuilder.h"

namespace eng {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// More would be a typo ("Floor100"), and each floor costs stand-in layers.
constexpr int kMaxFloors = 64;
// Deep enough for any real chain of templates that include templates.
constexpr int kMaxNesting = 32;

constexpr std::string_view kTilemapType = "Tilemap";

// A field as a property sees it.
struct FieldInfo {
    enum class Kind { Bool, Int, Float, String, Enum, Color, Vector, Asset, Object, Component, Other };

    std::string name;
    Kind kind = Kind::Other;
    std::vector<std::string> enumNames;
    const ComponentType* componentType = nullptr;
    AssetKind assetKind = AssetKind::Data;
    int components = 0;    // of a vector
    std::string_view what; // for the kinds a property cannot set
};

// Lists a component's fields by kind.
class FieldCatalog final : public FieldVisitor {
public:
    std::vector<FieldInfo> fields;

    void Visit(std::string_view n, bool&) override { Add(n, FieldInfo::Kind::Bool); }
    void Visit(std::string_view n, int&) override { Add(n, FieldInfo::Kind::Int); }
    void Visit(std::string_view n, float&) override { Add(n, FieldInfo::Kind::Float); }
    void Visit(std::string_view n, std::string&) override { Add(n, FieldInfo::Kind::String); }
    void Visit(std::string_view n, glm::vec2&) override { Add(n, FieldInfo::Kind::Vector).components = 2; }
    void Visit(std::string_view n, glm::vec3&) override { Add(n, FieldInfo::Kind::Vector).components = 3; }
    void Visit(std::string_view n, glm::vec4&) override { Add(n, FieldInfo::Kind::Vector).components = 4; }
    void Visit(std::string_view n, Color&) override { Add(n, FieldInfo::Kind::Color); }
    void Visit(std::string_view n, AnimationCurve&) override { Add(n, FieldInfo::Kind::Other).what = "a curve"; }
    void Visit(std::string_view n, Ref<GameObject>&) override { Add(n, FieldInfo::Kind::Object); }
    void Visit(std::string_view n, Ref<Transform>&) override { Add(n, FieldInfo::Kind::Object); }
    void Visit(std::string_view n, ConfigurableEvent&) override { Add(n, FieldInfo::Kind::Other).what = "an event"; }
    void VisitComponent(std::string_view n, Ref<Component>&, const ComponentType& type) override {
        Add(n, FieldInfo::Kind::Component).componentType = &type;
    }
    void VisitEnum(std::string_view n, long long&, std::span<const EnumEntry> table) override {
        FieldInfo& f = Add(n, FieldInfo::Kind::Enum);
        for (const EnumEntry& e : table) f.enumNames.emplace_back(e.name);
    }
    void VisitAsset(std::string_view n, Ref<Asset>&, AssetKind kind) override {
        Add(n, FieldInfo::Kind::Asset).assetKind = kind;
    }
    void VisitList(std::string_view n, ListAccess&) override { Add(n, FieldInfo::Kind::Other).what = "a list"; }

private:
    // The reference is good only until the next Add, which may move the vector's elements; the
    // visitors above use it at once.
    FieldInfo& Add(std::string_view name, FieldInfo::Kind kind) {
        FieldInfo& f = fields.emplace_back();
        f.name = std::string(name);
        f.kind = kind;
        return f;
    }
};

// Component types by name, each made once to read its fields and to test what it is.
class ComponentCatalog {
public:
    // Null for a type nobody registered.
    const Component* Prototype(const std::string& type) { return Get(type).prototype.get(); }

    // The pointer stays good while the catalog lives: map nodes do not move, and a type's field
    // list is not changed once stored. An unknown type has no fields, so the answer is null.
    const FieldInfo* Field(const std::string& type, std::string_view name) {
        for (const FieldInfo& f : Get(type).fields)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    struct Entry {
        std::unique_ptr<Component> prototype;
        std::vector<FieldInfo> fields;
    };

    // Creates the component at the first question about its type and answers later ones from the
    // map. A failed creation is stored too, so it is not tried again.
    Entry& Get(const std::string& type) {
        auto it = _entries.find(type);
        if (it != _entries.end()) return it->second;
        Entry entry;
        entry.prototype = ComponentFactory::Create(type);
        if (entry.prototype) {
            FieldCatalog catalog;
            entry.prototype->Reflect(catalog);
            entry.fields = std::move(catalog.fields);
        }
        return _entries.emplace(type, std::move(entry)).first->second;
    }

    std::map<std::string, Entry, std::less<>> _entries;
};

// The component types on a template's root, in the order an instance gets them.
struct TemplateInfo {
    std::string error; // empty when it loaded
    std::vector<std::string> components;
};

// Remembers per template name what its root holds, or why it cannot be used. Objects keep pointers
// to these results, which stay good because map nodes do not move.
class TemplateCatalog {
public:
    const TemplateInfo& Get(const std::string& name) {
        auto it = _entries.find(name);
        if (it != _entries.end()) return it->second;
        TemplateInfo info;
        auto* asset = static_cast<TemplateAsset*>(Resources::Load(AssetKind::Template, name, info.error));
        if (asset && !asset->blueprint()->roots().empty())
            Collect(asset->blueprint()->roots().front(), info.components, 0);
        else if (info.error.empty())
            info.error = fmt::format("template '{}' has no root", name);
        return _entries.emplace(name, std::move(info)).first->second;
    }

private:
    // A root that is itself an instance first gets its template's components, then its own.
    static void Collect(const BlueprintObject& root, std::vector<std::string>& out, int depth) {
        // The depth limit also ends a template that includes itself. At the limit the nested part
        // is skipped while the root's own components are still added. For a root made from A with
        // its own Marker, the list is A's components, then Marker.
        if (!root.templateName.empty() && depth < kMaxNesting) {
            std::string ignored;
            auto* nested =
                static_cast<TemplateAsset*>(Resources::Load(AssetKind::Template, root.templateName, ignored));
            if (nested && !nested->blueprint()->roots().empty())
                Collect(nested->blueprint()->roots().front(), out, depth + 1);
        }
        for (const BlueprintComponent& c : root.components) out.push_back(c.type);
    }

    std::map<std::string, TemplateInfo> _entries;
};

// "Floor12" -> 12 for the prefix "Floor"; -1 when the name is not <prefix><number>.
int FamilyNumber(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return -1;
    std::string_view digits = name.substr(prefix.size());
    // Nine digits at most keep n within an int (999999999). A leading zero is refused so that each
    // number has one spelling: for the prefix "Floor", "Floor0" gives 0 but "Floor01" gives -1.
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "Wall:Marker" -> ("Wall", "Marker"); the component defaults to the layer's Tilemap.
std::pair<std::string, std::string> SplitComponent(const std::string& reference) {
    const size_t colon = reference.find(':');
    if (colon == std::string::npos) return {reference, std::string(kTilemapType)};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

// A name a path can use: not empty, not "." or "..", no separators.
bool UsableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/:") == std::string::npos;
}

// Names taken among one object's children.
class Siblings {
public:
    // Returns a name no sibling has and takes it. A second "Coin" with the fallback "Coin#7"
    // becomes "Coin#7", and if that is taken too, "Coin#7#2". Paths find children by name, so two
    // equal names would make a path ambiguous.
    std::string Claim(const std::string& wanted, const std::string& fallback) {
        std::string name = UsableName(wanted) && !_taken.contains(wanted) ? wanted : fallback;
        for (int n = 2; _taken.contains(name); ++n) name = fmt::format("{}#{}", fallback, n);
        _taken.insert(name);
        return name;
    }

private:
    std::set<std::string> _taken;
};

std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string_view TypeWord(TiledProperty::Type type) {
    switch (type) {
    case TiledProperty::Type::Bool: return "bool";
    case TiledProperty::Type::Int: return "int";
    case TiledProperty::Type::Float: return "float";
    case TiledProperty::Type::String: return "string";
    case TiledProperty::Type::Color: return "color";
    case TiledProperty::Type::File: return "file";
    case TiledProperty::Type::Object: return "object";
    case TiledProperty::Type::Class: return "class";
    }
    return "?";
}

std::string VectorExpected(int count) {
    // Indexed by count - 2, so count must be 2, 3 or 4, the sizes FieldCatalog records.
    static constexpr std::string_view kForms[] = {"x,y", "x,y,z", "x,y,z,w"};
    return fmt::format("expected a string of {} numbers separated by commas (\"{}\")", count, kForms[count - 2]);
}

// "1.5, 2, 0" as the field reader takes a vector: [1.5, 2, 0], exactly `count` numbers that
// fit a float.
std::optional<json> ParseVector(std::string_view text, int count, std::string& error) {
    constexpr std::string_view kBlanks = " \t";
    json out = json::array();
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        std::string_view part = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        part.remove_prefix(std::min(part.find_first_not_of(kBlanks), part.size()));
        part.remove_suffix(part.size() - std::min(part.find_last_not_of(kBlanks) + 1, part.size()));
        double d = 0.0;
        const NumberText::Read read = NumberText::ToDouble(part, d);
        if (read == NumberText::Read::NotANumber) {
            error = fmt::format("{}; '{}' is not a number", VectorExpected(count), part);
            return std::nullopt;
        }
        if (read == NumberText::Read::OutOfRange || !std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            error = fmt::format("{}; '{}' is not a finite number in float range", VectorExpected(count), part);
            return std::nullopt;
        }
        out.push_back(d);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (out.size() != static_cast<size_t>(count)) {
        error = fmt::format("{}, not {}", VectorExpected(count), out.size());
        return std::nullopt;
    }
    return out;
}

// Whom properties set: the component types on one object, in order.
struct Target {
    std::string owner; // "template 'objects/Coin'", "the layer", "the room"
    std::vector<std::string> components;
};

class Converter {
public:
    Converter(const TiledMap& map, const TiledImportRules& rules, TiledRoom& room)
        : _map(map), _rules(rules), _room(room) {}

    void Run();

private:
    struct ObjectEntry {
        std::string path;                   // from the room's root
        std::string where;                  // "layer 'Objects0': object 7 'Coin'"
        const TemplateInfo* info = nullptr; // null: left out
    };
    struct Container {
        const TiledLayer* layer = nullptr;
        std::string tiledPath;
    };

    // An empty where makes it a line about the map as a whole. The line goes both to the log and
    // to the room's problems, so a caller can show the problems without reading the log.
    void Report(const std::string& where, const std::string& what) {
        std::string line = where.empty() ? fmt::format("{}: {}", _map.source, what)
                                         : fmt::format("{}: {}: {}", _map.source, where, what);
        Log::Write(LogLevel::Error, line);
        _room.problems.push_back(std::move(line));
    }

    // The list families ("Floor", "Wall", ...) named by the rules' layer lists.
    void CollectFamilies();
    // Which list family and number a layer name has, if any.
    std::pair<std::string, int> ListFamily(const std::string& name) const;
    const std::vector<TiledComponentRule>* ComponentRules(const std::string& name) const;

    void FindContainers(const std::vector<TiledLayer>& layers, const std::string& parentPath);
    void CountFloors(const std::vector<TiledLayer>& layers);
    void IndexObjects();
    json LayerObject(const TiledLayer& layer, const std::string& tiledPath, const std::string& parentPath,
                     Siblings& siblings);
    void StandIns(json& gridChildren, Siblings& gridNames);
    json Containers();
    json Instance(const TiledObject& object, const ObjectEntry& entry);
    json RuleComponent(const TiledComponentRule& rule, const json& extra);
    json Rules(const std::vector<TiledComponentRule>& rules, const std::vector<json>& extra);

    // Property values per component of `target`; a property that does not fit is reported.
    std::vector<json> PropertyFields(const TiledProperties& properties, const Target& target, const std::string& where);
    bool ResolveField(const std::string& property, const Target& target, size_t& index, const FieldInfo*& field,
                      std::string& error);
    // The value a field reads; none with `error` empty means "leave the field as it is".
    std::optional<json> Value(const TiledProperty& p, const FieldInfo& f, std::string& error);
    std::optional<json> Reference(const TiledProperty& p, const FieldInfo& f, std::string& error);

    std::string SpriteOf(uint32_t gid);

    const TiledMap& _map;
    const TiledImportRules& _rules;
    TiledRoom& _room;
    ComponentCatalog _components;
    TemplateCatalog _templates;

    std::set<std::string> _listFamilies;
    int _floorCount = 1;
    std::map<int, Container> _containers;
    // Per floor, one entry for each object of its layer, in layer order.
    std::map<int, std::vector<ObjectEntry>> _entries;
    std::map<int, const ObjectEntry*> _byId;
    // Room paths of the list families' layers by number, stand-ins included.
    std::map<std::string, std::map<int, std::string>> _familyPaths;
    std::map<std::string, std::string> _pathByTiledName; // the first layer of each name
    std::map<uint32_t, std::string> _sprites;
};

void Converter::CollectFamilies() {
    auto add = [&](const std::vector<TiledComponentRule>& rules) {
        for (const TiledComponentRule& rule : rules)
            for (const auto& [field, reference] : rule.layerLists)
                _listFamilies.insert(SplitComponent(reference).first);
    };
    add(_rules.gridComponents);
    add(_rules.objectsComponents);
    add(_rules.rootComponents);
    for (const auto& [prefix, rules] : _rules.layerComponents) add(rules);
}

std::pair<std::string, int> Converter::ListFamily(const std::string& name) const {
    // The shorter of two prefixes comes first in the set: with "Floor" and "Floor1", the name
    // "Floor12" is read as number 12 of "Floor".
    for (const std::string& prefix : _listFamilies)
        if (int n = FamilyNumber(name, prefix); n >= 0) return {prefix, n};
    return {{}, -1};
}

// The first prefix that fits wins. The number itself is not limited here, so a layer beyond the
// last floor still gets the rule components of its prefix.
const std::vector<TiledComponentRule>* Converter::ComponentRules(const std::string& name) const {
    for (const auto& [prefix, rules] : _rules.layerComponents)
        if (FamilyNumber(name, prefix) >= 0) return &rules;
    return nullptr;
}

void Converter::Run() {
    _room.source = _map.source;
    _room.problems = _map.problems;
    CollectFamilies();

    FindContainers(_map.layers, {});
    // Every floor up to the highest number any family uses.
    for (const auto& [n, container] : _containers) _floorCount = std::max(_floorCount, n + 1);
    CountFloors(_map.layers);
    if (_floorCount > _rules.maxFloors) {
        Report({}, fmt::format("the map has {} floors (0 to {}); a room has at most {}; not built", _floorCount,
                               _floorCount - 1, _rules.maxFloors));
        _room.refused = true;
        return;
    }
    IndexObjects();

    json gridChildren = json::array();
    Siblings gridNames;
    for (const TiledLayer& layer : _map.layers)
        if (json child = LayerObject(layer, layer.name, "Grid", gridNames); !child.is_null())
            gridChildren.push_back(std::move(child));
    StandIns(gridChildren, gridNames);

    json gridComponents = Rules(_rules.gridComponents, {});
    gridComponents.insert(gridComponents.begin(), json{{"type", "Grid"}});

    json objects = {{"name", "Objects"}, {"children", Containers()}};
    if (json components = Rules(_rules.objectsComponents, {}); !components.empty())
        objects["components"] = std::move(components);

    Target rootTarget{"the room", {}};
    for (const TiledComponentRule& rule : _rules.rootComponents) rootTarget.components.push_back(rule.type);
    std::vector<json> mapFields = PropertyFields(_map.properties, rootTarget, "map");

    json& doc = _room.document;
    doc = json::object();
    doc["name"] = fs::path(_map.source).stem().string();
    if (json components = Rules(_rules.rootComponents, mapFields); !components.empty())
        doc["components"] = std::move(components);
    doc["children"] = json::array({
        json{{"name", "Grid"}, {"components", std::move(gridComponents)}, {"children", std::move(gridChildren)}},
        std::move(objects),
    });
}

// Groups count as well as tile layers, since a group can stand for a floor's layer. A number of
// kMaxFloors or more is ignored here and reported by LayerObject, so "Floor100" does not ask for
// 101 floors.
void Converter::CountFloors(const std::vector<TiledLayer>& layers) {
    for (const TiledLayer& layer : layers) {
        if (layer.kind == TiledLayer::Kind::Tile || layer.kind == TiledLayer::Kind::Group)
            if (int n = ListFamily(layer.name).second; n >= 0 && n < kMaxFloors)
                _floorCount = std::max(_floorCount, n + 1);
        CountFloors(layer.layers);
    }
}

// Records the first object layer found for each floor, searching groups at any depth in layer
// order. LayerObject skips object layers without a word, so objects that are left out must be
// reported here.
void Converter::FindContainers(const std::vector<TiledLayer>& layers, const std::string& parentPath) {
    for (const TiledLayer& layer : layers) {
        const std::string path = Join(parentPath, layer.name);
        if (layer.kind == TiledLayer::Kind::Group) FindContainers(layer.layers, path);
        if (layer.kind != TiledLayer::Kind::Object) continue;
        const std::string where = fmt::format("layer '{}'", path);
        const int n = FamilyNumber(layer.name, _rules.objectLayerPrefix);
        if (n < 0) {
            if (!layer.objects.empty())
                Report(where, fmt::format("not a floor's object layer ({}<n>); its objects are left out",
                                          _rules.objectLayerPrefix));
        } else if (n >= kMaxFloors) {
            Report(where, fmt::format("floor {} is beyond the last floor a room can have ({}); its objects are "
                                      "left out",
                                      n, kMaxFloors - 1));
        } else if (_containers.contains(n)) {
            Report(where, fmt::format("a second layer for floor {} (the first is '{}'); its objects are left out", n,
                                      _containers[n].tiledPath));
        } else {
            _containers[n] = {&layer, path};
        }
    }
}

void Converter::IndexObjects() {
    for (const auto& [n, container] : _containers) {
        Siblings names;
        std::vector<ObjectEntry>& list = _entries[n];
        const std::string containerPath = fmt::format("Objects/{}{}", _rules.objectLayerPrefix, n);
        const auto& objects = container.layer->objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const TiledObject& o = objects[i];
            const std::string label = !o.name.empty()        ? fmt::format(" '{}'", o.name)
                                      : !o.className.empty() ? fmt::format(" ({})", o.className)
                                                             : std::string{};
            ObjectEntry entry;
            entry.where = o.id != 0 ? fmt::format("layer '{}': object {}{}", container.tiledPath, o.id, label)
                                    : fmt::format("layer '{}': object #{}{}", container.tiledPath, i, label);
            const std::string fallback = fmt::format("{}#{}", o.className.empty() ? "object" : o.className, o.id);
            entry.path = Join(containerPath, names.Claim(o.name, fallback));

            if (o.className.empty()) {
                Report(entry.where, o.templateSource.empty()
                                        ? "has no class, so no template to make it from; left out"
                                        : "has no class of its own (object templates are not read); left out");
            } else {
                const std::string name = _rules.objectTemplatePrefix + o.className;
                const TemplateInfo& info = _templates.Get(name);
                if (info.error.empty())
                    entry.info = &info;
                else
                    Report(entry.where, fmt::format("class '{}': {}; left out", o.className, info.error));
            }
            list.push_back(std::move(entry));
        }
    }
    // Only now do the entries stay where they are.
    for (const auto& [n, entries] : _entries)
        for (size_t i = 0; i < entries.size(); ++i)
            if (int id = _containers.at(n).layer->objects[i].id; id != 0) _byId.try_emplace(id, &entries[i]);
}

json Converter::LayerObject(const TiledLayer& layer, const std::string& tiledPath, const std::string& parentPath,
                            Siblings& siblings) {
    const std::string where = fmt::format("layer '{}'", tiledPath);
    switch (layer.kind) {
    case TiledLayer::Kind::Object: return nullptr; // floor containers live under "Objects"
    case TiledLayer::Kind::Image: Report(where, "image layers are not read; skipped"); return nullptr;
    case TiledLayer::Kind::Tile:
    case TiledLayer::Kind::Group: break;
    }

    auto [family, number] = ListFamily(layer.name);
    const bool member = number >= 0 && number < kMaxFloors;
    if (number >= kMaxFloors)
        Report(where, fmt::format("floor {} is beyond the last floor a room can have ({}); read as a plain layer",
                                  number, kMaxFloors - 1));
    const bool repeated = member && _familyPaths[family].contains(number);
    if (repeated)
        Report(where, fmt::format("a second layer named '{}'; only the first is floor {}", layer.name, number));

    const std::string name =
        siblings.Claim(layer.name, fmt::format("{}#{}", layer.name.empty() ? "layer" : layer.name, layer.id));
    const std::string path = Join(parentPath, name);
    if (member && !repeated) _familyPaths[family][number] = path;
    _pathByTiledName.try_emplace(layer.name, path);

    const std::vector<TiledComponentRule>* rules = ComponentRules(layer.name);
    // A group that stands for a layer of a family still needs a Tilemap for the lists to hold.
    const bool tilemap = layer.kind == TiledLayer::Kind::Tile || member || rules;

    Target target{"the layer", {}};
    if (tilemap) target.components.emplace_back(kTilemapType);
    if (rules)
        for (const TiledComponentRule& rule : *rules) target.components.push_back(rule.type);
    std::vector<json> fields = PropertyFields(layer.properties, target, where);

    json out = {{"name", name}};
    if (!layer.visible) out["active"] = false;
    json components = json::array();
    if (tilemap) {
        json tilemapFields = {{"sortingLayerName", layer.name}};
        tilemapFields.update(fields.front());
        components.push_back({{"type", kTilemapType}, {"fields", std::move(tilemapFields)}});
        fields.erase(fields.begin());
    }
    if (rules)
        for (json& c : Rules(*rules, fields)) components.push_back(std::move(c));
    if (!components.empty()) out["components"] = std::move(components);

    if (layer.kind == TiledLayer::Kind::Tile && !layer.cells.empty()) {
        TiledRoom::LayerTiles& tiles = _room.layers.emplace_back();
        tiles.path = path;
        tiles.tiles.reserve(layer.cells.size());
        for (const TiledCell& cell : layer.cells) {
            Tile tile{cell.gid, SpriteOf(cell.gid), cell.flipHorizontal(), cell.flipVertical(), cell.flipDiagonal()};
            tiles.tiles.emplace_back(_map.ToGameCell(cell.col, cell.row), std::move(tile));
        }
    }

    if (!layer.layers.empty()) {
        json children = json::array();
        Siblings names;
        for (const TiledLayer& child : layer.layers)
            if (json c = LayerObject(child, tiledPath + "/" + child.name, path, names); !c.is_null())
                children.push_back(std::move(c));
        if (!children.empty()) out["children"] = std::move(children);
    }
    return out;
}

void Converter::StandIns(json& gridChildren, Siblings& gridNames) {
    std::vector<std::string> missing;
    // With Floor0 and Floor2 in the map there are three floors, so Floor1 gets an empty Tilemap
    // here. The family's list then has no gaps, and the position of an entry equals its floor
    // number.
    for (const std::string& family : _listFamilies) {
        for (int n = 0; n < _floorCount; ++n) {
            if (_familyPaths[family].contains(n)) continue;
            const std::string layerName = fmt::format("{}{}", family, n);
            missing.push_back(layerName);
            const std::string name = gridNames.Claim(layerName, layerName + "#stand-in");
            json components = json::array({{{"type", kTilemapType}, {"fields", {{"sortingLayerName", layerName}}}}});
            if (const auto* rules = ComponentRules(layerName))
                for (json& c : Rules(*rules, {})) components.push_back(std::move(c));
            gridChildren.push_back({{"name", name}, {"components", std::move(components)}});
            _familyPaths[family][n] = "Grid/" + name;
        }
    }
    for (int n = 0; n < _floorCount; ++n)
        if (!_containers.contains(n)) missing.push_back(fmt::format("{}{}", _rules.objectLayerPrefix, n));
    if (missing.empty()) return;

    // One line for all of them: a gap in the numbering is one fault, whatever it leaves out.
    std::string names;
    for (const std::string& m : missing) names += fmt::format("{}'{}'", names.empty() ? "" : ", ", m);
    const std::string floors = _floorCount == 1 ? "floor 0" : fmt::format("floors 0 to {}", _floorCount - 1);
    Report({}, missing.size() == 1
                   ? fmt::format("layer {} is missing (the map has {}); an empty one stands in", names, floors)
                   : fmt::format("layers {} are missing (the map has {}); empty ones stand in", names, floors));
}

// Makes one object per floor, with or without a layer behind it, so that position and floor number
// agree.
json Converter::Containers() {
    json containers = json::array();
    for (int n = 0; n < _floorCount; ++n) {
        json container = {{"name", fmt::format("{}{}", _rules.objectLayerPrefix, n)}};
        if (auto it = _containers.find(n); it != _containers.end()) {
            const TiledLayer& layer = *it->second.layer;
            if (!layer.visible) container["active"] = false;
            const std::vector<ObjectEntry>& entries = _entries.at(n);
            json children = json::array();
            for (size_t i = 0; i < layer.objects.size(); ++i)
                if (entries[i].info) children.push_back(Instance(layer.objects[i], entries[i]));
            if (!children.empty()) container["children"] = std::move(children);
        }
        containers.push_back(std::move(container));
    }
    return containers;
}

// Requires entry.info; the caller skips objects without it.
json Converter::Instance(const TiledObject& object, const ObjectEntry& entry) {
    const glm::vec3 at = _map.ObjectCellCenter(object);
    // The name is the last step of the path claimed in IndexObjects, so the object is found where
    // references to it point.
    json out = {
        {"template", _rules.objectTemplatePrefix + object.className},
        {"name", entry.path.substr(entry.path.rfind('/') + 1)},
        {"transform", {{"position", {at.x, at.y, at.z}}}},
    };
    if (!object.visible) out["active"] = false;

    Target target{fmt::format("template '{}{}'", _rules.objectTemplatePrefix, object.className),
                  entry.info->components};
    std::vector<json> fields = PropertyFields(object.properties, target, entry.where);
    json overrides = json::object();
    std::map<std::string, int> seen;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& type = target.components[i];
        // Counted before empty sets are skipped, so the index is the component's place among those
        // of its type: ":Marker" for the first, ":Marker[1]" for the next.
        const int index = seen[type]++;
        if (fields[i].empty()) continue;
        overrides[index == 0 ? ":" + type : fmt::format(":{}[{}]", type, index)] = std::move(fields[i]);
    }
    if (!overrides.empty()) out["overrides"] = std::move(overrides);
    return out;
}

json Converter::RuleComponent(const TiledComponentRule& rule, const json& extra) {
    json fields = rule.fields.is_object() ? rule.fields : json::object();
    for (const auto& [field, reference] : rule.layerLists) {
        const auto [family, component] = SplitComponent(reference);
        json list = json::array();
        for (const auto& [n, path] : _familyPaths[family])
            list.push_back(std::string(path).append(":").append(component));
        fields[field] = std::move(list);
    }
    for (const auto& [field, reference] : rule.layerFields) {
        const auto [layerName, component] = SplitComponent(reference);
        std::string path;
        if (auto [family, n] = ListFamily(layerName); n >= 0 && _familyPaths[family].contains(n))
            path = _familyPaths[family][n];
        else if (auto it = _pathByTiledName.find(layerName); it != _pathByTiledName.end())
            path = it->second;
        if (path.empty()) {
            Report({},
                   fmt::format("no layer '{}' for {}.{}; the field keeps its default", layerName, rule.type, field));
            continue;
        }
        fields[field] = path.append(":").append(component);
    }
    if (extra.is_object()) fields.update(extra);
    json out = {{"type", rule.type}};
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
}

json Converter::Rules(const std::vector<TiledComponentRule>& rules, const std::vector<json>& extra) {
    static const json kNoFields = json::object();
    json out = json::array();
    for (size_t i = 0; i < rules.size(); ++i)
        out.push_back(RuleComponent(rules[i], i < extra.size() ? extra[i] : kNoFields));
    return out;
}

std::vector<json> Converter::PropertyFields(const TiledProperties& properties, const Target& target,
                                            const std::string& where) {
    std::vector<json> fields(target.components.size(), json::object());
    for (const TiledProperty& p : properties.items) {
        const std::string at = fmt::format("{}: property '{}'", where, p.name);
        size_t index = 0;
        const FieldInfo* field = nullptr;
        std::string error;
        if (!ResolveField(p.name, target, index, field, error)) {
            Report(at, error);
            continue;
        }
        std::optional<json> value = Value(p, *field, error);
        if (value && field->kind == FieldInfo::Kind::Int && _rules.floorFields.contains(field->name) &&
            (value->get<int>() < 0 || value->get<int>() >= _floorCount)) {
            Report(at, fmt::format("floor {} is not in the map (it has {}); not built", value->get<int>(),
                                   _floorCount == 1 ? std::string("floor 0")
                                                    : fmt::format("floors 0 to {}", _floorCount - 1)));
            _room.refused = true;
            continue;
        }
        if (value)
            fields[index][field->name] = std::move(*value);
        else if (!error.empty())
            Report(at, error);
    }
    return fields;
}

bool Converter::ResolveField(const std::string& property, const Target& target, size_t& index, const FieldInfo*& field,
                             std::string& error) {
    if (const size_t dot = property.find('.'); dot != std::string::npos) {
        const std::string type = property.substr(0, dot);
        const std::string name = property.substr(dot + 1);
        for (index = 0; index < target.components.size(); ++index) {
            if (target.components[index] != type) continue;
            field = _components.Field(type, name);
            if (field) return true;
            error = fmt::format("{} has no field '{}'", type, name);
            return false;
        }
        error = fmt::format("{} has no component {}", target.owner, type);
        return false;
    }
    for (index = 0; index < target.components.size(); ++index)
        if ((field = _components.Field(target.components[index], property))) return true;
    error = target.components.empty() ? fmt::format("{} has no components, so no field '{}'", target.owner, property)
                                      : fmt::format("{} has no field '{}'", target.owner, property);
    return false;
}

std::optional<json> Converter::Value(const TiledProperty& p, const FieldInfo& f, std::string& error) {
    using Kind = FieldInfo::Kind;
    using Type = TiledProperty::Type;
    if (p.type == Type::Class) {
        error = "class properties are not read; set each field with its own property";
        return std::nullopt;
    }
    switch (f.kind) {
    case Kind::Bool:
        if (p.type == Type::Bool) return p.value;
        error = "expected true or false";
        return std::nullopt;
    case Kind::Int: {
        double d = p.type == Type::Int ? static_cast<double>(p.AsInt()) : p.type == Type::Float ? p.AsFloat() : NAN;
        if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
        error = "expected an integer";
        return std::nullopt;
    }
    case Kind::Float: {
        if (p.type == Type::Int || p.type == Type::Float) {
            const double d = p.AsFloat();
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return d;
        }
        error = "expected a number";
        return std::nullopt;
    }
    case Kind::String:
        if (p.type == Type::String || p.type == Type::File) return p.value;
        error = "expected a string";
        return std::nullopt;
    case Kind::Enum: {
        std::string names;
        for (const std::string& n : f.enumNames) {
            if (p.type == Type::String && p.AsString() == n) return n;
            names += (names.empty() ? "" : ", ") + n;
        }
        error = fmt::format("expected one of {}", names);
        return std::nullopt;
    }
    case Kind::Color: {
        if (p.type == Type::Color) {
            if (p.AsString().empty()) return std::nullopt; // unset in Tiled
            const TiledColor c = p.AsColor();
            return fmt::format("#{:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a);
        }
        error = "expected a colour";
        return std::nullopt;
    }
    case Kind::Vector:
        if (p.type == Type::String) return ParseVector(p.AsString(), f.components, error);
        error = VectorExpected(f.components);
        return std::nullopt;
    case Kind::Asset: {
        if (p.type != Type::String && p.type != Type::File) {
            error = fmt::format("expected a resource name such as \"{}:name\"", AssetKindPrefix(f.assetKind));
            return std::nullopt;
        }
        if (p.AsString().empty()) return json(nullptr); // unset in Tiled
        // Checked here so that a missing asset is this property's one line.
        Resources::Load(f.assetKind, p.AsString(), error);
        if (!error.empty()) return std::nullopt;
        return p.value;
    }
    case Kind::Object:
    case Kind::Component: return Reference(p, f, error);
    case Kind::Other: break;
    }
    error = fmt::format("field '{}' is {}, which a property cannot set", f.name, f.what);
    return std::nullopt;
}

// Turns an object id from the map into the path of that object in the room. It works because
// IndexObjects has fixed the paths before any property is read.
std::optional<json> Converter::Reference(const TiledProperty& p, const FieldInfo& f, std::string& error) {
    if (p.type != TiledProperty::Type::Object) {
        error = fmt::format("expected an object, not a {} property", TypeWord(p.type));
        return std::nullopt;
    }
    const int id = p.AsObjectId();
    // Id 0 is Tiled's empty reference.
    if (id == 0) return json(nullptr);
    auto it = _byId.find(id);
    // Not in the map (the map reader said so), in a layer that was left out, or left out
    // itself: each has had its line already.
    if (it == _byId.end() || !it->second->info) return std::nullopt;
    const ObjectEntry& target = *it->second;
    if (f.kind == FieldInfo::Kind::Component) {
        bool found = false;
        // Tests prototypes, not type names, so accepts decides what fits; a type that could not be
        // created is skipped.
        for (const std::string& type : target.info->components)
            if (const Component* c = _components.Prototype(type); c && f.componentType->accepts(*c)) found = true;
        if (!found) {
            const std::string object = target.where.substr(target.where.find("object "));
            error = fmt::format("{} has no {}", object, f.componentType->name);
            return std::nullopt;
        }
    }
    return target.path;
}

// Returns the sprite name for a tile, or an empty string when it has none. The tile's own "sprite"
// property comes before its image.
std::string Converter::SpriteOf(uint32_t gid) {
    auto it = _sprites.find(gid);
    if (it != _sprites.end()) return it->second;
    std::string sprite;
    if (const TiledTileset* ts = _map.TilesetForGid(gid)) {
        // Gids number the tiles of all tilesets in one run: gid 12 in a set that starts at 10 is
        // its tile 2.
        if (const TiledTilesetTile* tile = ts->FindTile(static_cast<int>(gid - ts->firstGid))) {
            if (const TiledProperty* p = tile->properties.Find("sprite"); p && !p->AsString().empty()) {
                sprite = p->AsString();
            } else if (!tile->image.empty()) {
                // An image under sprites/ is the sprite of that name.
                const std::string file =
                    (fs::path(_map.source).parent_path() / tile->image).lexically_normal().generic_string();
                // For the map "rooms/Hall.tmj" and the image "../sprites/tiles/wall.png", file is
                // "sprites/tiles/wall.png" and the sprite "tiles/wall". An image outside sprites/
                // gives no sprite.
                constexpr std::string_view kSprites = "sprites/";
                if (file.starts_with(kSprites))
                    sprite = fs::path(file.substr(kSprites.size())).replace_extension().generic_string();
            }
        }
    }
    return _sprites.emplace(gid, std::move(sprite)).first->second;
}

} // namespace

// Hands back the room even when it was refused, with its problems; check refused before using the
// document.
TiledRoom TiledImporter::Convert(const TiledMap& map) const {
    TiledRoom room;
    Converter(map, _rules, room).Run();
    return room;
}

std::optional<TiledRoom> TiledImporter::Load(std::string_view name) const {
    std::string file(name);
    // "rooms/Hall" becomes "rooms/Hall.tmj"; a name that has an extension is used as it is.
    if (fs::path(file).extension().empty()) file += ".tmj";
    json doc;
    std::string error;
    if (!Resources::ReadJson(file, doc, error, nullptr, kMaxMapBytes)) {
        Log::Write(LogLevel::Error, error);
        return std::nullopt;
    }
    std::optional<TiledMap> map = TiledMap::FromJson(doc, file);
    if (!map) return std::nullopt;
    TiledRoom room = Convert(*map);
    if (room.refused) return std::nullopt;
    return room;
}

GameObject* TiledImporter::Instantiate(const TiledRoom& room, Transform* parent) {
    if (room.refused) return nullptr;
    std::string error;
    std::shared_ptr<Blueprint> blueprint = Blueprint::ParseTemplate(room.document, room.source, error);
    if (!blueprint) {
        Log::Write(LogLevel::Error, error);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        Engine::DeferAwake defer;
        TreeBuilder builder;
        std::vector<GameObject*> roots = builder.Build(*blueprint, parent);
        if (!roots.empty()) root = roots.front();
        // Before anything wakes: components may read the tiles in Awake.
        for (const TiledRoom::LayerTiles& layer : room.layers) {
            Transform* at = root ? root->transform()->Find(layer.path) : nullptr;
            Tilemap* tilemap = at ? at->gameObject()->GetComponent<Tilemap>() : nullptr;
            if (!tilemap) continue; // its component could not be made, which was logged
            for (const auto& [cell, tile] : layer.tiles) tilemap->SetTile(cell, tile);
        }
    }
    if (root) Engine::Current().ActivateTree(*root);
    return root;
}

// Null when the map cannot be loaded or is refused, or when the build fails.
GameObject* LoadTiledRoom(std::string_view name, const TiledImportRules& rules, Transform* parent) {
    std::optional<TiledRoom> room = TiledImporter(rules).Load(name);
    return room ? TiledImporter::Instantiate(*room, parent) : nullptr;
}

} // namespace eng
