#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// A marker on one point of a hint path; it knows its place in the path.
class HintPoint : public eng::Component {
    ENG_COMPONENT(HintPoint)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Initialize(std::int32_t id) { _id = id; }
    std::int32_t id() const { return _id; }

private:
    std::int32_t _id = 0;
};

} // namespace game
