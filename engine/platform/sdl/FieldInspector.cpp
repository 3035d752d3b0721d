#include "engine/platform/sdl/FieldInspector.h"

#include <spdlog/fmt/fmt.h>

#include "engine/data/ObjectPath.h"

namespace eng {

namespace {

constexpr const char* kNone = "none";

// Reads count floats in a row starting at v, so callers pass the address of the first component
// and a count that matches the type. Two floats 1.5 and 2.5 give "(1.5, 2.5)".
std::string Vec(const float* v, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += fmt::format("{}", v[i]);
    }
    return out + ")";
}

// Paths from the loaded scenes, so the text says where the target lives whoever holds it.
std::string PathOf(const Object* target) {
    // The casts run in order and the first match wins. A null target fails them all and ends as
    // "none"; an object of another kind falls back to its name.
    if (auto* go = dynamic_cast<const GameObject*>(target)) return ObjectPath::Of(*go, nullptr);
    // A Transform is shown by the path of its object rather than by a component path, so this test
    // stands ahead of the Component one.
    if (auto* t = dynamic_cast<const Transform*>(target)) return ObjectPath::Of(*t->gameObject(), nullptr);
    if (auto* c = dynamic_cast<const Component*>(target)) return ObjectPath::Of(*c, nullptr);
    return target ? target->Name() : kNone;
}

} // namespace

// Inside a list the field name passed to Visit is ignored in favour of the indexed label VisitList
// has prepared.
std::string FieldInspector::Label(std::string_view name) const {
    return _element.empty() ? std::string(name) : _element;
}

void FieldInspector::ShowText(const std::string& label, std::string text) { _rows.push_back({label, std::move(text)}); }

// The value comes by reference so that an override can write to it; these defaults only read it.
void FieldInspector::ShowBool(const std::string& label, bool& value) { ShowText(label, value ? "true" : "false"); }
void FieldInspector::ShowInt(const std::string& label, int& value) { ShowText(label, fmt::format("{}", value)); }
void FieldInspector::ShowFloat(const std::string& label, float& value) { ShowText(label, fmt::format("{}", value)); }

void FieldInspector::Visit(std::string_view name, bool& value) { ShowBool(Label(name), value); }
void FieldInspector::Visit(std::string_view name, int& value) { ShowInt(Label(name), value); }
void FieldInspector::Visit(std::string_view name, float& value) { ShowFloat(Label(name), value); }
void FieldInspector::Visit(std::string_view name, std::string& value) { ShowText(Label(name), '"' + value + '"'); }
void FieldInspector::Visit(std::string_view name, glm::vec2& value) { ShowText(Label(name), Vec(&value.x, 2)); }
void FieldInspector::Visit(std::string_view name, glm::vec3& value) { ShowText(Label(name), Vec(&value.x, 3)); }
void FieldInspector::Visit(std::string_view name, glm::vec4& value) { ShowText(Label(name), Vec(&value.x, 4)); }

// An empty string from ToHex means there is no hex form to show, and the four channels are listed
// as numbers instead.
void FieldInspector::Visit(std::string_view name, Color& value) {
    std::string hex = value.ToHex();
    if (hex.empty()) {
        const float v[4] = {value.r, value.g, value.b, value.a};
        hex = Vec(v, 4);
    }
    ShowText(Label(name), std::move(hex));
}

void FieldInspector::Visit(std::string_view name, AnimationCurve& value) {
    std::string text;
    for (const Keyframe& k : value.keys()) {
        if (!text.empty()) text += ' ';
        text += fmt::format("({}, {})", k.time, k.value);
    }
    ShowText(Label(name), text.empty() ? "no keys" : text);
}

void FieldInspector::Visit(std::string_view name, Ref<GameObject>& value) {
    ShowText(Label(name), value ? PathOf(value.Get()) : kNone);
}

void FieldInspector::Visit(std::string_view name, Ref<Transform>& value) {
    ShowText(Label(name), value ? PathOf(value.Get()) : kNone);
}

void FieldInspector::VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType&) {
    ShowText(Label(name), value ? PathOf(value.Get()) : kNone);
}

void FieldInspector::Visit(std::string_view name, ConfigurableEvent& value) {
    std::string text;
    for (const ConfigurableEvent::Entry& entry : value.entries()) {
        if (!text.empty()) text += "; ";
        text += entry.target ? PathOf(entry.target.Get()) : kNone;
        text += ' ' + entry.operation;
        std::visit(
            [&](const auto& arg) {
                using A = std::decay_t<decltype(arg)>;
                if constexpr (std::is_same_v<A, std::string>)
                    text += " \"" + arg + '"';
                else if constexpr (!std::is_same_v<A, std::monostate>)
                    text += fmt::format(" {}", arg);
            },
            entry.argument);
    }
    ShowText(Label(name), text.empty() ? "no calls" : text);
}

void FieldInspector::VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) {
    for (const EnumEntry& entry : table)
        if (entry.value == value) {
            ShowText(Label(name), std::string(entry.name));
            return;
        }
    ShowText(Label(name), fmt::format("{}", value)); // not in the table: the number still tells
}

void FieldInspector::VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind) {
    ShowText(Label(name), value ? value->Reference() : kNone);
}

void FieldInspector::VisitList(std::string_view name, ListAccess& list) {
    // Taken before _element changes, so a nested list builds on its parent's label: element 1 of
    // the list at "rows[0]" becomes "rows[0][1]".
    const std::string label = Label(name);
    const std::size_t size = list.Size();
    ShowText(label, fmt::format("{} {}", size, size == 1 ? "item" : "items"));
    // Saved and put back after the loop. Without that, the fields after this list would carry the
    // label of its last element.
    const std::string outer = _element;
    for (std::size_t i = 0; i < size; ++i) {
        _element = fmt::format("{}[{}]", label, i);
        list.VisitElement(*this, name, i);
    }
    _element = outer;
}

} // namespace eng
