#pragma once

#include "engine/core/Ref.h"
#include "game/objects/IFence.h"
#include "game/objects/IStandOn.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/SinkPad.h"
#include "tests/support/LevelSketch.h"

namespace testsupport {

// Objects for the grid rules' rooms: the real block and sink pad (the rules look for those
// classes), and a fence stand-in that shares its cell with another object.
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
        auto* block = object.AddComponent<game::MovingBlock>();
        block->InteractableType = game::InteractableType::PushableBlock;
        return block;
    };
}

inline LevelSketch::Factory SinkPadAt() {
    return [](eng::GameObject& object) {
        auto* pad = object.AddComponent<game::SinkPad>();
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
