#include "engine/data/JsonFieldReader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/data/Blueprint.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/Resources.h"

namespace eng {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& fields, const Blueprint& source, const PathScope& scope,
                                 std::string_view keyPath)
    : _fields(fields), _source(source), _scope(scope), _keyPath(keyPath) {}

void JsonFieldReader::MarkUsed(const json* value) {
    if (WasUsed(value)) return; // a Reflect naming a field twice must not hide an unknown key
    if (_usedCount < _used.size())
        _used[_usedCount] = value;
    else
        _usedMore.push_back(value);
    ++_usedCount;
}

bool JsonFieldReader::WasUsed(const json* value) const {
    // _usedCount keeps growing once the array is full, so it is capped here to stay inside it.
    const auto inlineEnd = _used.begin() + std::min(_usedCount, _used.size());
    return std::find(_used.begin(), inlineEnd, value) != inlineEnd ||
           std::find(_usedMore.begin(), _usedMore.end(), value) != _usedMore.end();
}

const json* JsonFieldReader::Take(std::string_view name) {
    // While a list is being read, its current element stands in for the field whatever the name.
    // It needs no marking, as the list itself was marked when taken.
    if (_element) return _element;
    if (!_fields.is_object()) return nullptr;
    auto it = _fields.find(name);
    if (it == _fields.end()) return nullptr;
    // Values are remembered by address, which identifies a key as long as the JSON object is not
    // changed during the read.
    MarkUsed(&*it);
    return &*it;
}

// Inside a list this is the element's key, such as "fields.points[2]"; otherwise the name is
// joined to the component's key with a dot.
std::string JsonFieldReader::KeyOf(std::string_view name) const {
    if (_element) return _elementKey;
    std::string key(_keyPath);
    if (!key.empty()) key += '.';
    key += name;
    return key;
}

void JsonFieldReader::Error(std::string_view name, std::string_view message) const {
    _source.Report(KeyOf(name), message);
}

void JsonFieldReader::ReportUnknownFields(std::string_view typeName) {
    if (!_fields.is_object() || _usedCount == _fields.size()) return;
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (!WasUsed(&*it)) _source.Report(KeyOf(it.key()), fmt::format("{} has no field '{}'", typeName, it.key()));
}

void JsonFieldReader::Visit(std::string_view name, bool& value) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_boolean())
        value = j->get<bool>();
    else
        Error(name, "expected true or false");
}

void JsonFieldReader::Visit(std::string_view name, int& value) {
    const json* j = Take(name);
    if (!j) return;
    if (!ReadInt(*j, value)) Error(name, "expected an integer");
}

void JsonFieldReader::Visit(std::string_view name, float& value) {
    const json* j = Take(name);
    if (!j) return;
    if (!ReadFloat(*j, value)) Error(name, "expected a number");
}

void JsonFieldReader::Visit(std::string_view name, std::string& value) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_string())
        value = j->get<std::string>();
    else
        Error(name, "expected a string");
}

template <class T>
void JsonFieldReader::ReadVector(std::string_view name, T& value, std::string_view expected) {
    const json* j = Take(name);
    if (!j) return;
    // Read into a local array first, so a malformed vector leaves the field's components as they
    // were.
    float v[T::length()];
    if (ReadFloats(*j, v, T::length()))
        for (int i = 0; i < T::length(); ++i) value[i] = v[i];
    else
        Error(name, expected);
}

void JsonFieldReader::Visit(std::string_view name, glm::vec2& value) { ReadVector(name, value, "expected [x, y]"); }
void JsonFieldReader::Visit(std::string_view name, glm::vec3& value) { ReadVector(name, value, "expected [x, y, z]"); }
void JsonFieldReader::Visit(std::string_view name, glm::vec4& value) {
    ReadVector(name, value, "expected [x, y, z, w]");
}

void JsonFieldReader::Visit(std::string_view name, Color& value) {
    const json* j = Take(name);
    if (!j) return;
    // The three-number form supplies no alpha, so it is preset to opaque.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A string that is not valid hex falls through to the shared error below.
    if (j->is_string() && Color::ParseHex(j->get_ref<const std::string&>(), value)) return;
    if (ReadFloats(*j, v, 4) || ReadFloats(*j, v, 3)) {
        value = Color(v[0], v[1], v[2], v[3]);
        return;
    }
    Error(name, "expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b] / [r, g, b, a]");
}

void JsonFieldReader::Visit(std::string_view name, AnimationCurve& value) {
    const json* j = Take(name);
    if (!j) return;
    std::vector<Keyframe> keys;
    bool ok = j->is_array();
    for (std::size_t i = 0; ok && i < j->size(); ++i) {
        float key[2];
        ok = ReadFloats((*j)[i], key, 2);
        if (ok) keys.push_back({key[0], key[1]});
    }
    if (ok)
        value.SetKeys(std::move(keys));
    else
        Error(name, "expected a curve: [[time, value], ...]");
}

// Has three outcomes for the callers: true with `out` set, false with `cleared` set for an
// explicit null, and false with neither, which means the field must keep its value.
bool JsonFieldReader::ReadObject(std::string_view name, GameObject*& out, bool& cleared) {
    cleared = false;
    const json* j = Take(name);
    if (!j) return false;
    if (j->is_null()) {
        cleared = true;
        return false;
    }
    if (!j->is_string()) {
        Error(name, "expected an object path (a string) or null");
        return false;
    }
    PathTarget target;
    std::string error;
    if (!ObjectPath::Resolve(j->get_ref<const std::string&>(), _scope, target, error)) {
        Error(name, error);
        return false;
    }
    // A path such as "Visual:Animator" resolves to a component; it is refused here rather than
    // quietly reduced to the object that owns it.
    if (target.component) {
        Error(name,
              fmt::format("'{}' names a component; this field takes an object", j->get_ref<const std::string&>()));
        return false;
    }
    out = target.object;
    return true;
}

void JsonFieldReader::Visit(std::string_view name, Ref<GameObject>& value) {
    GameObject* go = nullptr;
    bool cleared = false;
    if (ReadObject(name, go, cleared))
        value = go;
    else if (cleared)
        value = nullptr;
}

void JsonFieldReader::Visit(std::string_view name, Ref<Transform>& value) {
    GameObject* go = nullptr;
    bool cleared = false;
    if (ReadObject(name, go, cleared))
        value = go->transform();
    else if (cleared)
        value = nullptr;
}

void JsonFieldReader::VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType& type) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
        value = nullptr;
        return;
    }
    if (!j->is_string()) {
        Error(name, "expected a component path (a string) or null");
        return;
    }
    PathTarget target;
    std::string error;
    if (ObjectPath::Resolve(j->get_ref<const std::string&>(), _scope, target, error, &type))
        value = target.component;
    else
        Error(name, error);
}

void JsonFieldReader::VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_string()) {
        for (const EnumEntry& entry : table)
            if (entry.name == j->get_ref<const std::string&>()) {
                value = entry.value;
                return;
            }
    }
    // Reached by a non-string as well as by an unknown name. Names match exactly, including case,
    // so the message lists the accepted spellings.
    std::string names;
    for (const EnumEntry& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    Error(name, fmt::format("expected one of {}", names));
}

void JsonFieldReader::VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind kind) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
        value = nullptr;
        return;
    }
    if (!j->is_string()) {
        Error(name, fmt::format("expected a resource name such as \"{}:name\"", AssetKindPrefix(kind)));
        return;
    }
    std::string error;
    Asset* asset = Resources::Load(kind, j->get_ref<const std::string&>(), error);
    // The error and the asset are tested separately: an asset returned along with an error is
    // still assigned, and without an asset the field keeps its value.
    if (!error.empty()) Error(name, error);
    if (asset) value = asset;
}

void JsonFieldReader::VisitList(std::string_view name, ListAccess& list) {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) {
        Error(name, "expected a list");
        return;
    }
    // Must come before _elementKey is moved from, because in a nested list KeyOf reads it.
    const std::string key = KeyOf(name);
    const json* outerElement = _element;
    std::string outerKey = std::move(_elementKey);
    // The data decides the length: a default list of three with two elements in the JSON ends up
    // with two. An element that then fails to read keeps whatever the resized list holds there.
    list.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        _element = &(*j)[i];
        _elementKey = key + "[" + std::to_string(i) + "]";
        // Comes back into this reader's own Visit methods, where Take now returns the element set
        // above.
        list.VisitElement(*this, name, i);
    }
    // Puts the outer element back, so after "grid[0][1]" the outer list carries on correctly, and
    // after the outermost list, lookups by name work again.
    _element = outerElement;
    _elementKey = std::move(outerKey);
}

void JsonFieldReader::Visit(std::string_view name, ConfigurableEvent& value) {
    const json* j = Take(name);
    if (!j) return;
    const std::string key = KeyOf(name);
    if (!j->is_array()) {
        _source.Report(key, "expected a list of calls: [{\"target\": path, \"op\": name, \"arg\": value}]");
        return;
    }
    value.Clear();
    value.SetSource(_source.source() + ": " + key);
    for (std::size_t i = 0; i < j->size(); ++i) {
        const std::string at = key + "[" + std::to_string(i) + "]";
        const json& entry = (*j)[i];
        if (!entry.is_object()) {
            _source.Report(at, "expected {\"target\": path, \"op\": name, \"arg\": value}");
            continue;
        }
        bool ok = true;
        Ref<Object> target;
        std::string operation;
        ConfigurableEvent::Argument argument;
        for (auto& [k, v] : entry.items()) {
            if (k == "target") {
                PathTarget resolved;
                std::string error;
                if (!v.is_string()) {
                    _source.Report(at + ".target", "expected a path (a string)");
                    ok = false;
                } else if (!ObjectPath::Resolve(v.get_ref<const std::string&>(), _scope, resolved, error)) {
                    _source.Report(at + ".target", error);
                    ok = false;
                } else if (resolved.component) {
                    target = Ref<Object>(resolved.component);
                } else {
                    target = Ref<Object>(resolved.object);
                }
            } else if (k == "op") {
                if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
                    operation = v.get<std::string>();
                } else {
                    _source.Report(at + ".op", "expected an operation name");
                    ok = false;
                }
            } else if (k == "arg") {
                int n = 0;
                float f = 0.0f;
                if (v.is_boolean())
                    argument = v.get<bool>();
                else if (v.is_number_integer() && ReadInt(v, n))
                    argument = n;
                else if (ReadFloat(v, f))
                    argument = f;
                else if (v.is_string())
                    argument = v.get<std::string>();
                else if (!v.is_null()) {
                    _source.Report(at + ".arg", "expected true/false, a number or a string");
                    ok = false;
                }
            } else {
                _source.Report(std::string(at).append(".").append(k), "unknown key (expected target, op, arg)");
            }
        }
        if (ok && !entry.contains("target")) {
            _source.Report(at, "missing \"target\"");
            ok = false;
        }
        if (ok && operation.empty()) {
            _source.Report(at, "missing \"op\"");
            ok = false;
        }
        if (ok) value.Add(std::move(target), std::move(operation), std::move(argument));
    }
}

} // namespace eng
