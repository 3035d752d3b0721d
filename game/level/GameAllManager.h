#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LevelManagerAbstract;
class UIManagerAbstract;

// The root of the game scene: starts the level manager, then the UI manager; ticks both, the
// ad policy and the platform services every frame; tears them down when the scene goes.
class GameAllManager : public eng::Component {
    ENG_COMPONENT(GameAllManager)

public:
    static constexpr int kTargetFrameRate = 60;

    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    eng::Ref<LevelManagerAbstract> _levelManager;
    eng::Ref<UIManagerAbstract> _uiManager;
};

} // namespace game
