#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace eng {

struct BlueprintComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string keyPath;   // "children[0].components[1]", for messages
    std::string fieldsKey; // keyPath + ".fields", made once rather than per instance
};

// Field values for a component inside a nested template instance.
struct BlueprintOverride {
    std::string path; // "Visual:Animator", relative to the nested instance's root
    nlohmann::json fields = nlohmann::json::object();
    std::string keyPath;
};

// One object of a tree, or, with `templateName` set, an instance of another template whose
// name, active flag and transform these values replace when given.
struct BlueprintObject {
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::vector<BlueprintComponent> components;
    std::vector<BlueprintObject> children;
    std::string templateName;
    std::vector<BlueprintOverride> overrides;
    std::string keyPath;
};

// A template or scene file parsed once into the trees it describes. Template file:
//     {"name": "Coin", "active": true,
//      "transform": {"position": [x, y(, z)],
//                    "rotation": degrees about z | [x, y, z] Euler degrees | [x, y, z, w] quaternion,
//                    "scale": s | [x, y(, z)]},
//      "components": [{"type": "Animator", "enabled": true, "fields": {...}}],
//      "children": [<object> | {"template": "fx/Dust", "name": ..., "active": ..., "transform": ...,
//                               "overrides": {"Visual:Animator": {fields}}, "components": [...], "children": [...]}]}
// Scene file: {"objects": [ <object or template instance>, ... ]}.
class Blueprint {
public:
    explicit Blueprint(std::string source, bool scene = false) : _source(std::move(source)), _scene(scene) {}

    // Null, with `error` set, when the top level is not an object; smaller faults are logged
    // and skipped.
    static std::shared_ptr<Blueprint> ParseTemplate(const nlohmann::json& json, std::string source, std::string& error);
    // The same, moving field values out of a JSON the caller no longer needs.
    static std::shared_ptr<Blueprint> ParseTemplate(nlohmann::json&& json, std::string source, std::string& error);
    static std::shared_ptr<Blueprint> ParseScene(const nlohmann::json& json, std::string source, std::string& error);

    // The file it came from, relative to the asset root: "templates/objects/Coin.json".
    const std::string& source() const { return _source; }
    bool isScene() const { return _scene; }
    // A template has one root, a scene any number.
    std::vector<BlueprintObject>& roots() { return _roots; }
    const std::vector<BlueprintObject>& roots() const { return _roots; }

    // Logs "source: key: message", once per blueprint however often it is instantiated.
    void Report(std::string_view key, std::string_view message) const;

private:
    std::string _source;
    bool _scene;
    std::vector<BlueprintObject> _roots;
    mutable std::unordered_set<std::string> _reported;
};

} // namespace eng
