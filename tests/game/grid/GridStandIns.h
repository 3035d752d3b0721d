#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "game/objects/IFence.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"
#include "tests/support/LevelSketch.h"

namespace testsupport {

// Stand-ins for object kinds the grid rules look for. The grid knows the block and the sink pad
// by their registered type names, so these answer to the same names.
class StandInMovingBlock : public game::InteractableObject {
public:
    static constexpr std::string_view kTypeName = "MovingBlock";
    std::string_view TypeName() const override { return kTypeName; }
};

class StandInSinkPad : public game::InteractableObject {
public:
    static constexpr std::string_view kTypeName = "SinkPad";
    std::string_view TypeName() const override { return kTypeName; }
};

// A fence that shares its cell with another object.
class StandInFence : public game::InteractableObject, public game::IFence, public game::IStandOn {
public:
    game::InteractableObject* GetOtherInteractableObject(glm::vec2) override { return other.Get(); }
    void TriggerStandOn() override {}
    bool CanWalk(glm::vec2, bool) override { return canWalk; }

    eng::Ref<game::InteractableObject> other;
    bool canWalk = false;
};

inline LevelSketch::Factory MovingBlockAt() {
    return [](eng::GameObject& object) {
        auto* block = object.AddComponent<StandInMovingBlock>();
        block->InteractableType = game::InteractableType::PushableBlock;
        return block;
    };
}

inline LevelSketch::Factory SinkPadAt() {
    return [](eng::GameObject& object) {
        auto* pad = object.AddComponent<StandInSinkPad>();
        pad->InteractableType = game::InteractableType::SinkPad;
        pad->playerState = game::PlayerState::Alive;
        return pad;
    };
}

inline LevelSketch::Factory FenceAt() {
    return [](eng::GameObject& object) {
        auto* fence = object.AddComponent<StandInFence>();
        fence->InteractableType = game::InteractableType::Fence;
        fence->playerState = game::PlayerState::Stuck;
        return fence;
    };
}

} // namespace testsupport
