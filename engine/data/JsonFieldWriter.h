#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/FieldVisitor.h"

namespace eng {

// How a dump writes a reference to an object, transform or component (null for none).
using RefNamer = std::function<nlohmann::json(const Object* target)>;
// Paths relative to `root` inside its tree, "/Scene/Path" outside it (ObjectPath::Of).
RefNamer PathNamer(const Transform* root);

// Writes a component's fields as the JSON the loader reads back.
class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(RefNamer namer) : _namer(std::move(namer)) {}

    nlohmann::json& result() { return _out; }

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, glm::vec2& value) override;
    void Visit(std::string_view name, glm::vec3& value) override;
    void Visit(std::string_view name, glm::vec4& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, AnimationCurve& value) override;
    void Visit(std::string_view name, Ref<GameObject>& value) override;
    void Visit(std::string_view name, Ref<Transform>& value) override;
    void Visit(std::string_view name, ConfigurableEvent& value) override;
    void VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType& type) override;
    void VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) override;
    void VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind kind) override;
    void VisitList(std::string_view name, ListAccess& list) override;

private:
    void Put(std::string_view name, nlohmann::json value);

    RefNamer _namer;
    nlohmann::json _out = nlohmann::json::object();
    nlohmann::json* _list = nullptr; // inside a list, elements go here
};

// A component's fields, references relative to `root` (null: every path from its scene).
nlohmann::json DumpFields(Component& component, const Transform* root = nullptr);
// An object and its subtree in the template format, references relative to the object.
nlohmann::json DumpObject(GameObject& object);
nlohmann::json DumpObject(GameObject& object, const RefNamer& namer);

} // namespace eng
