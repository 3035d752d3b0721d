#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/FieldVisitor.h"
#include "engine/data/ObjectPath.h"

namespace eng {

class Blueprint;

// Sets a component's fields from a JSON object of values. Run it once the whole tree exists:
// references resolve through `scope` as they are read. A value that does not fit is logged
// through `source` with its key path and leaves the field as it was.
class JsonFieldReader final : public FieldVisitor {
public:
    // `keyPath` is where `fields` sits in the file ("children[0].components[1].fields"); like
    // the other arguments it must outlive the reader.
    JsonFieldReader(const nlohmann::json& fields, const Blueprint& source, const PathScope& scope,
                    std::string_view keyPath);

    // Logs each key that no field of the Reflect that ran names.
    void ReportUnknownFields(std::string_view typeName);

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
    // The value for `name`: the field's entry, or the current element inside a list.
    const nlohmann::json* Take(std::string_view name);
    std::string KeyOf(std::string_view name) const;
    void Error(std::string_view name, std::string_view message) const;
    template <class T>
    void ReadVector(std::string_view name, T& value, std::string_view expected);
    // An object path for a GameObject/Transform field; false when absent or logged.
    bool ReadObject(std::string_view name, GameObject*& out, bool& cleared);
    void MarkUsed(const nlohmann::json* value);
    bool WasUsed(const nlohmann::json* value) const;

    const nlohmann::json& _fields;
    const Blueprint& _source;
    const PathScope& _scope;
    std::string_view _keyPath;
    // The entries read, most components fit the inline part: no allocation per component.
    std::array<const nlohmann::json*, 16> _used{};
    std::size_t _usedCount = 0;
    std::vector<const nlohmann::json*> _usedMore;
    const nlohmann::json* _element = nullptr;
    std::string _elementKey;
};

} // namespace eng
