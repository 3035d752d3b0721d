#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Names the opaque pieces of an interface layer (bars, plates, buttons) the room's camera
// keeps every room cell clear of. A piece counts while it exists, shown or not, so the room
// does not jump when a button appears.
class KeepClear : public eng::Component {
    ENG_COMPONENT(KeepClear)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The screen rectangles, in pixels (y up), of every piece of every live KeepClear.
    static void ScreenRects(std::vector<eng::Rect>& out);

    std::vector<eng::Ref<eng::RectTransform>> rects;

private:
    static inline std::vector<eng::Ref<KeepClear>> _live;
};

} // namespace game
