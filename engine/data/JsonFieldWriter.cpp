#include "engine/data/JsonFieldWriter.h"

#include "engine/data/JsonUtil.h"
#include "engine/data/ObjectPath.h"

namespace eng {

using nlohmann::json;

// The transform test comes before the general component one, so a transform is written as its
// object's plain path, with no ":Type" suffix. The lambda keeps the raw `root` pointer, so the
// namer must not be used after that transform is gone.
RefNamer PathNamer(const Transform* root) {
    return [root](const Object* target) -> json {
        if (!target) return nullptr;
        if (auto* go = dynamic_cast<const GameObject*>(target)) return ObjectPath::Of(*go, root);
        if (auto* t = dynamic_cast<const Transform*>(target)) return ObjectPath::Of(*t->gameObject(), root);
        if (auto* c = dynamic_cast<const Component*>(target)) return ObjectPath::Of(*c, root);
        return nullptr;
    };
}

void JsonFieldWriter::Put(std::string_view name, json value) {
    if (_list)
        _list->push_back(std::move(value));
    else
        _out[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Visit(std::string_view name, bool& value) { Put(name, value); }
void JsonFieldWriter::Visit(std::string_view name, int& value) { Put(name, value); }
// NaN and infinity come out as null, since JSON has no number for them.
void JsonFieldWriter::Visit(std::string_view name, float& value) { Put(name, FloatJson(value)); }
void JsonFieldWriter::Visit(std::string_view name, std::string& value) { Put(name, value); }
// VecJson reads consecutive floats from the address of x, so this relies on glm storing the
// components in order.
void JsonFieldWriter::Visit(std::string_view name, glm::vec2& value) { Put(name, VecJson(&value.x, 2)); }
void JsonFieldWriter::Visit(std::string_view name, glm::vec3& value) { Put(name, VecJson(&value.x, 3)); }
void JsonFieldWriter::Visit(std::string_view name, glm::vec4& value) { Put(name, VecJson(&value.x, 4)); }

// An empty string from ToHex selects the second form, an array of r, g, b, a.
void JsonFieldWriter::Visit(std::string_view name, Color& value) {
    if (std::string hex = value.ToHex(); !hex.empty()) {
        Put(name, hex);
        return;
    }
    const float v[4] = {value.r, value.g, value.b, value.a};
    Put(name, VecJson(v, 4));
}

void JsonFieldWriter::Visit(std::string_view name, AnimationCurve& value) {
    json keys = json::array();
    // Each key becomes a [time, value] pair: keys (0, 0) and (0.5, 1) give [[0.0, 0.0], [0.5,
    // 1.0]].
    for (const Keyframe& k : value.keys()) keys.push_back({FloatJson(k.time), FloatJson(k.value)});
    Put(name, std::move(keys));
}

void JsonFieldWriter::Visit(std::string_view name, Ref<GameObject>& value) { Put(name, _namer(value.Get())); }
void JsonFieldWriter::Visit(std::string_view name, Ref<Transform>& value) { Put(name, _namer(value.Get())); }

void JsonFieldWriter::VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType&) {
    Put(name, _namer(value.Get()));
}

void JsonFieldWriter::VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) {
    for (const EnumEntry& entry : table)
        if (entry.value == value) {
            Put(name, std::string(entry.name));
            return;
        }
    Put(name, value); // not in the table: the number, so a dump still shows it
}

void JsonFieldWriter::VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind) {
    if (Asset* asset = value.Get())
        Put(name, asset->Reference());
    else
        Put(name, nullptr);
}

// Elements come back into this same writer through VisitElement, and Put sends them to the local
// array while `_list` points at it. Saving the outer pointer lets a list inside a list nest.
void JsonFieldWriter::VisitList(std::string_view name, ListAccess& list) {
    json elements = json::array();
    json* outer = _list;
    _list = &elements;
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, name, i);
    // Restored before Put; otherwise the array would be appended to the local one and lost with
    // it.
    _list = outer;
    Put(name, std::move(elements));
}

void JsonFieldWriter::Visit(std::string_view name, ConfigurableEvent& value) {
    json calls = json::array();
    for (const ConfigurableEvent::Entry& entry : value.entries()) {
        json call = {{"target", _namer(entry.target.Get())}, {"op", entry.operation}};
        std::visit(
            [&](const auto& arg) {
                using A = std::decay_t<decltype(arg)>;
                if constexpr (std::is_same_v<A, float>)
                    call["arg"] = FloatJson(arg);
                else if constexpr (!std::is_same_v<A, std::monostate>)
                    call["arg"] = arg;
            },
            entry.argument);
        calls.push_back(std::move(call));
    }
    Put(name, std::move(calls));
}

// A component that visits no fields gives an empty object, not null.
json DumpFields(Component& component, const Transform* root) {
    JsonFieldWriter writer(PathNamer(root));
    component.Reflect(writer);
    return std::move(writer.result());
}

json DumpObject(GameObject& object) { return DumpObject(object, PathNamer(object.transform())); }

// The same namer goes down the whole recursion, so a reference held by a grandchild still starts
// from the object the dump began with, not from its own parent.
json DumpObject(GameObject& object, const RefNamer& namer) {
    json out = {{"name", object.Name()}};
    if (!object.activeSelf()) out["active"] = false;
    const Transform& t = *object.transform();
    json transform = json::object();
    if (t.localPosition() != glm::vec3(0.0f)) transform["position"] = VecJson(&t.localPosition().x, 3);
    // The constructor takes w first, so this is the identity. The comparison is exact: (-1, 0, 0,
    // 0) is the same rotation but is still written, as 360 degrees.
    if (t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) transform["rotation"] = RotationJson(t.localRotation());
    if (t.localScale() != glm::vec3(1.0f)) transform["scale"] = VecJson(&t.localScale().x, 3);
    if (!transform.empty()) out["transform"] = std::move(transform);

    json components = json::array();
    for (auto& c : object.components()) {
        // ObjectPath also counts only live components, so an index such as "[1]" in a written path
        // fits the list written here.
        if (!c->IsAlive()) continue;
        JsonFieldWriter writer(namer);
        c->Reflect(writer);
        json entry = {{"type", c->TypeName()}};
        if (!c->enabled()) entry["enabled"] = false;
        if (!writer.result().empty()) entry["fields"] = std::move(writer.result());
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);

    json children = json::array();
    for (int i = 0; i < t.childCount(); ++i)
        if (GameObject* child = t.GetChild(i)->gameObject(); child->IsAlive())
            children.push_back(DumpObject(*child, namer));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

} // namespace eng
