#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Color.h"

namespace eng {

// A fading line behind a moving object: while emitting it drops a point wherever the object
// has moved far enough, and each point lives `time` seconds.
class TrailRenderer : public Component {
    ENG_COMPONENT(TrailRenderer)

public:
    struct Point {
        glm::vec3 position;
        float age;
    };

    void Reflect(FieldVisitor& f) override;
    void LateUpdate() override;

    void Clear() { _points.clear(); }
    // Oldest first.
    const std::vector<Point>& points() const { return _points; }

    bool emitting = true;
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float width = 0.1f;
    Color color;

private:
    std::vector<Point> _points;
};

} // namespace eng
