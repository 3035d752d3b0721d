/*
 * Starts one tween in Start and reports both ends of the trip through DemoReport.
 */
#include "app/demo/DemoMover.h"

#include <fmt/format.h>

#include "app/demo/DemoReport.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace demo {

void DemoMover::Reflect(eng::FieldVisitor& f) {
    f("target", target);
    f("duration", duration);
}

void DemoMover::Start() {
    eng::Transform* t = transform();
    DemoReport::Say(fmt::format("{} sets off for ({}, {})", gameObject()->Name(), target.x, target.y));
    eng::DOMove(t, target, duration).SetLink(this).OnComplete([t] {
        // Read back from the transform rather than copied from `target`, so the line shows where
        // the object really is on completion.
        const glm::vec3 p = t->position();
        DemoReport::Say(fmt::format("{} arrived at ({}, {})", t->gameObject()->Name(), p.x, p.y));
    });
}

} // namespace demo
