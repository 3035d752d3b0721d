#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

void TrailRenderer::Reflect(FieldVisitor& f) {
    f("emitting", emitting);
    f("time", time);
    f("minVertexDistance", minVertexDistance);
    f("width", width);
    f("color", color);
}

void TrailRenderer::LateUpdate() {
    // After every move of the frame, so the newest point is where the object ends up.
    const float dt = Time::deltaTime();
    for (Point& point : _points) point.age += dt;
    std::erase_if(_points, [this](const Point& point) { return point.age >= time; });
    if (!emitting) return;
    const glm::vec3 here = transform()->position();
    if (_points.empty() || glm::distance(_points.back().position, here) >= minVertexDistance)
        _points.push_back({here, 0.0f});
}

} // namespace eng
