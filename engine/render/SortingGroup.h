#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

// Sorts the renderers of its subtree as one unit: the whole subtree takes this layer and
// order among other renderers, and its members sort among themselves inside it.
class SortingGroup : public Component {
    ENG_COMPONENT(SortingGroup)

public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Reflect(FieldVisitor& f) override {
        f("sortingLayerName", sortingLayerName);
        f("sortingOrder", sortingOrder);
    }
};

} // namespace eng
