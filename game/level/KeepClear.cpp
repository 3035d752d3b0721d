#include "game/level/KeepClear.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"

namespace game {

void KeepClear::Reflect(eng::FieldVisitor& f) { f("rects", rects); }

void KeepClear::Awake() { _live.push_back(this); }

void KeepClear::OnDestroy() {
    std::erase_if(_live, [this](const eng::Ref<KeepClear>& k) { return !k || k.Get() == this; });
}

void KeepClear::ScreenRects(std::vector<eng::Rect>& out) {
    out.clear();
    for (const eng::Ref<KeepClear>& keep : _live) {
        if (!keep) continue;
        for (const eng::Ref<eng::RectTransform>& rect : keep->rects)
            if (const eng::RectTransform* r = rect.Get()) out.push_back(r->ScreenRect());
    }
}

} // namespace game
