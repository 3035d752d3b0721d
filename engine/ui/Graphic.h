#pragma once

#include "engine/core/Component.h"
#include "engine/data/Color.h"

namespace eng {

class RectTransform;

// What a canvas draws. raycastTarget: pointer events stop on it (a decoration turns it off so
// presses fall through to what lies below).
class Graphic : public Component {
public:
    // What Ref<Graphic> fields call the type in messages.
    static constexpr std::string_view kTypeName = "Graphic";

    void Reflect(FieldVisitor& f) override;

    // On the same object; without one the graphic is never hit.
    RectTransform* rectTransform() const;

    Color color;
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

} // namespace eng
