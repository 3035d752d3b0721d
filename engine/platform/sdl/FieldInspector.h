#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldVisitor.h"

namespace eng {

// Turns a component's Reflect fields into labelled rows for the developer console's inspector.
// The base collects (label, text) pairs; the console overrides the Show hooks to draw widgets,
// and may edit bools, ints and floats in place while the field is being visited. List elements
// are labelled "name[i]", after a row for the list itself.
class FieldInspector : public FieldVisitor {
public:
    struct Row {
        std::string label;
        std::string text;
        bool operator==(const Row&) const = default;
    };

    const std::vector<Row>& rows() const { return _rows; }

    void Visit(std::string_view name, bool& value) final;
    void Visit(std::string_view name, int& value) final;
    void Visit(std::string_view name, float& value) final;
    void Visit(std::string_view name, std::string& value) final;
    void Visit(std::string_view name, glm::vec2& value) final;
    void Visit(std::string_view name, glm::vec3& value) final;
    void Visit(std::string_view name, glm::vec4& value) final;
    void Visit(std::string_view name, Color& value) final;
    void Visit(std::string_view name, AnimationCurve& value) final;
    void Visit(std::string_view name, Ref<GameObject>& value) final;
    void Visit(std::string_view name, Ref<Transform>& value) final;
    void Visit(std::string_view name, ConfigurableEvent& value) final;
    void VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType& type) final;
    void VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) final;
    void VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind kind) final;
    void VisitList(std::string_view name, ListAccess& list) final;

protected:
    // The editable kinds fall back to ShowText with their value as text.
    virtual void ShowText(const std::string& label, std::string text);
    virtual void ShowBool(const std::string& label, bool& value);
    virtual void ShowInt(const std::string& label, int& value);
    virtual void ShowFloat(const std::string& label, float& value);

private:
    std::string Label(std::string_view name) const;

    std::vector<Row> _rows;
    std::string _element; // inside a list: the label of the element being visited
};

} // namespace eng
