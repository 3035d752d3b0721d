#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Remembers where the main camera stands when the game scene starts, so each room can put it
// back there before adding its own offset.
class MainCameraManager : public eng::Component {
    ENG_COMPONENT(MainCameraManager)

public:
    void Awake() override;

    // The most recently created one, or none.
    static MainCameraManager* Instance() { return _instance.Get(); }

    void RestPosition();
    const glm::vec3& originalPosition() const { return _originalPosition; }

private:
    static inline eng::Ref<MainCameraManager> _instance;
    glm::vec3 _originalPosition{0.0f};
};

} // namespace game
