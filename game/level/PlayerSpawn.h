#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class TemplateAsset;
} // namespace eng

namespace game {

// A stand-alone spawner: creates the figure here and walks it to a point, as the entrance door
// does. The level flow spawns through the room's entrance door instead.
class PlayerSpawn : public eng::Component {
    ENG_COMPONENT(PlayerSpawn)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override { Dispose(); }

    // The new figure; it walks in when there is a point to walk to.
    eng::GameObject* Initialize(float _entranceDur);
    void WalkIn(eng::GameObject* playerGOJ);
    // Stops the walk-in where it is.
    void Dispose();

    eng::Ref<eng::TemplateAsset> oPlayer;
    eng::Ref<eng::Transform> walkToPoint;

private:
    float _entranceDuration = 0.0f;
    eng::Tween _moveTween;
};

} // namespace game
