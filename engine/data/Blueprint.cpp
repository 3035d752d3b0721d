#include "engine/data/Blueprint.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"

namespace eng {

namespace {

using nlohmann::json;

std::string Join(const std::string& base, std::string_view part) {
    return base.empty() ? std::string(part) : base + "." + std::string(part);
}

// Indexed("children[0]", "components", 2) gives "children[0].components[2]"; with an empty base
// the path starts at the list name.
std::string Indexed(const std::string& base, std::string_view list, std::size_t index) {
    return Join(base, list) + "[" + std::to_string(index) + "]";
}

// J is `const json` when parsing a kept file, `json` when the caller hands the JSON over and
// field values may be moved out instead of copied.
template <class J>
class Parser {
public:
    explicit Parser(const Blueprint& blueprint) : _bp(blueprint) {}

    bool Object(J& j, const std::string& key, BlueprintObject& out) {
        if (!j.is_object()) {
            _bp.Report(key, "expected an object");
            return false;
        }
        out.keyPath = key;
        const bool instance = j.contains("template");
        for (auto& [k, v] : j.items()) {
            const std::string at = Join(key, k);
            if (k == "name") {
                if (v.is_string())
                    out.name = v.template get<std::string>();
                else
                    _bp.Report(at, "expected a string");
            } else if (k == "active") {
                if (v.is_boolean())
                    out.active = v.template get<bool>();
                else
                    _bp.Report(at, "expected true or false");
            } else if (k == "transform") {
                Transform(v, at, out);
            } else if (k == "components") {
                Components(v, key, out);
            } else if (k == "children") {
                Children(v, key, out.children);
            } else if (k == "template") {
                if (v.is_string() && !v.template get_ref<const std::string&>().empty())
                    out.templateName = v.template get<std::string>();
                else
                    _bp.Report(at, "expected a template name");
            } else if (k == "overrides" && instance) {
                Overrides(v, at, out);
            } else if (k == "overrides") {
                _bp.Report(at, "overrides need a \"template\" to override");
            } else {
                _bp.Report(at,
                           "unknown key (expected name, active, transform, components, children, template, overrides)");
            }
        }
        return true;
    }

    void Children(J& j, const std::string& key, std::vector<BlueprintObject>& out, std::string_view list = "children") {
        if (!j.is_array()) {
            _bp.Report(Join(key, list), "expected a list of objects");
            return;
        }
        // Paths use the index in the JSON, not in out: if element 1 is rejected, element 2 becomes
        // the second child but keeps the path "children[2]".
        for (std::size_t i = 0; i < j.size(); ++i) {
            BlueprintObject child;
            if (Object(j[i], Indexed(key, list, i), child)) out.push_back(std::move(child));
        }
    }

private:
    void Transform(const json& j, const std::string& key, BlueprintObject& out) {
        if (!j.is_object()) {
            _bp.Report(key, "expected an object with position, rotation, scale");
            return;
        }
        for (auto& [k, v] : j.items()) {
            const std::string at = Join(key, k);
            float f[3] = {0.0f, 0.0f, 0.0f};
            if (k == "position") {
                if (ReadFloats(v, f, 3) || ReadFloats(v, f, 2))
                    out.position = glm::vec3(f[0], f[1], f[2]);
                else
                    _bp.Report(at, "expected [x, y] or [x, y, z]");
            } else if (k == "rotation") {
                glm::quat q;
                if (ReadRotation(v, q))
                    out.rotation = q;
                else
                    _bp.Report(at, "expected degrees about z, [x, y, z] Euler degrees or a quaternion [x, y, z, w]");
            } else if (k == "scale") {
                f[2] = 1.0f;
                if (ReadFloat(v, f[0]))
                    out.scale = glm::vec3(f[0]);
                else if (ReadFloats(v, f, 3) || ReadFloats(v, f, 2))
                    out.scale = glm::vec3(f[0], f[1], f[2]);
                else
                    _bp.Report(at, "expected a number, [x, y] or [x, y, z]");
            } else {
                _bp.Report(at, "unknown key (expected position, rotation, scale)");
            }
        }
    }

    static json Take(J& value) {
        if constexpr (std::is_const_v<J>)
            return value;
        else
            return std::move(value);
    }

    void Components(J& j, const std::string& key, BlueprintObject& out) {
        if (!j.is_array()) {
            _bp.Report(Join(key, "components"), "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string at = Indexed(key, "components", i);
            // J& carries the document's constness down to Take, which decides between copy and
            // move.
            J& c = j[i];
            if (!c.is_object()) {
                _bp.Report(at, "expected an object with type and fields");
                continue;
            }
            BlueprintComponent component;
            component.keyPath = at;
            component.fieldsKey = Join(at, "fields");
            // Only a faulty or missing type drops the component. A bad "enabled" or "fields" is
            // reported and the component is kept with that member's default.
            bool ok = true;
            for (auto& [k, v] : c.items()) {
                if (k == "type" && v.is_string()) {
                    component.type = v.template get<std::string>();
                } else if (k == "type") {
                    _bp.Report(Join(at, k), "expected a type name");
                    ok = false;
                } else if (k == "enabled" && v.is_boolean()) {
                    component.enabled = v.template get<bool>();
                } else if (k == "enabled") {
                    _bp.Report(Join(at, k), "expected true or false");
                } else if (k == "fields" && v.is_object()) {
                    component.fields = Take(v);
                } else if (k == "fields") {
                    _bp.Report(Join(at, k), "expected an object of field values");
                } else {
                    _bp.Report(Join(at, k), "unknown key (expected type, enabled, fields)");
                }
            }
            // Testing ok first avoids a second report when the type was present but not a string.
            // An empty type string counts as missing.
            if (ok && component.type.empty()) {
                _bp.Report(at, "missing \"type\"");
                ok = false;
            }
            if (ok) out.components.push_back(std::move(component));
        }
    }

    void Overrides(J& j, const std::string& key, BlueprintObject& out) {
        if (!j.is_object()) {
            _bp.Report(key, "expected an object: {\"Path:Component\": {fields}}");
            return;
        }
        for (auto& [path, fields] : j.items()) {
            const std::string at = Join(key, path);
            if (path.find(':') == std::string::npos) {
                _bp.Report(at, "an override names a component: \"Path:Component\" (\":Component\" for the root)");
                continue;
            }
            if (!fields.is_object()) {
                _bp.Report(at, "expected an object of field values");
                continue;
            }
            // The path is stored whole, with only the presence of a colon checked; at is kept
            // alongside it as the key path.
            out.overrides.push_back({path, Take(fields), at});
        }
    }

    const Blueprint& _bp;
};

template <class J>
std::shared_ptr<Blueprint> ParseTemplateFrom(J& doc, std::string source, std::string& error) {
    if (!doc.is_object()) {
        // The source is still needed for this message, so it is moved into the blueprint only
        // after the check.
        error = source + ": expected an object describing the template's root";
        return nullptr;
    }
    auto bp = std::make_shared<Blueprint>(std::move(source));
    BlueprintObject root;
    // The result can be ignored because doc is known to be an object. The empty key makes paths
    // start at the root's own keys, such as "components[0].fields".
    Parser<J>(*bp).Object(doc, "", root);
    bp->roots().push_back(std::move(root));
    return bp;
}

} // namespace

std::shared_ptr<Blueprint> Blueprint::ParseTemplate(const json& json, std::string source, std::string& error) {
    return ParseTemplateFrom(json, std::move(source), error);
}

std::shared_ptr<Blueprint> Blueprint::ParseTemplate(json&& json, std::string source, std::string& error) {
    // A named rvalue reference is an lvalue, so J becomes plain json and field values are moved
    // out of the caller's document. The const overload above deduces const json and copies.
    return ParseTemplateFrom(json, std::move(source), error);
}

std::shared_ptr<Blueprint> Blueprint::ParseScene(const json& json, std::string source, std::string& error) {
    if (!json.is_object() || !json.contains("objects")) {
        error = source + ": expected {\"objects\": [...]}";
        return nullptr;
    }
    auto bp = std::make_shared<Blueprint>(std::move(source), true);
    Parser<const nlohmann::json> parser(*bp);
    for (auto& [k, v] : json.items()) {
        if (k == "objects")
            parser.Children(v, "", bp->_roots, "objects");
        else
            bp->Report(k, "unknown key (expected objects)");
    }
    return bp;
}

void Blueprint::Report(std::string_view key, std::string_view message) const {
    std::string line = _source + ": ";
    if (!key.empty()) line += std::string(key) + ": ";
    line += message;
    // The set lets an identical line through only once per blueprint, however often it is
    // reported. Log::Write is used because messages may contain braces, which the ENG_LOG macros
    // would read as placeholders.
    if (_reported.insert(line).second) Log::Write(LogLevel::Error, line);
}

} // namespace eng
