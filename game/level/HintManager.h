#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class TemplateAsset;
} // namespace eng

namespace game {

class HintDataGenerator;
class HintPlayer;

// Builds a level's hint — a second figure and a marker on every point of the recorded path,
// all hidden under the hint root — and plays it when asked.
class HintManager : public eng::Component {
    ENG_COMPONENT(HintManager)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // Prepares the hidden figure and markers; nothing for missing or empty data.
    void Initialize(const std::shared_ptr<const HintDataGenerator>& hintData);
    // Shows everything and starts the walk after _delayStartMove seconds of real time;
    // moveCompleteCallback runs when the walk ends. A path of fewer than two points ends the
    // hint at once.
    void Move(std::function<void()> moveCompleteCallback);
    // The walk is over: the figure goes, and the markers stay on the room until the player's
    // next swipe, so the way can still be read.
    void KeepMarkersUntilMove();
    // Removes the markers and the figure.
    void Clean();
    // Removes every child of the hint root at once (developer use).
    void CleanByEditor();
    void Dispose();
    // The positions of the hint root's children, the first and the last left out.
    std::vector<glm::vec3> GetPath() const;

    HintPlayer* player() const { return _player.Get(); }
    const std::vector<glm::vec3>& path() const { return _path; }
    const std::vector<eng::Ref<eng::GameObject>>& pathObjects() const { return _pathObjects; }

    eng::Ref<eng::Transform> _hintRoot;
    eng::Ref<eng::TemplateAsset> _hintPoint;
    eng::Ref<eng::TemplateAsset> _playerTemplate;
    float _delayStartMove = 0.5f;

private:
    HintPlayer* CreatePlayer();
    void StopWaitingForMove();

    eng::Ref<HintPlayer> _player;
    std::vector<glm::vec3> _path;
    std::vector<eng::Ref<eng::GameObject>> _pathObjects;
    bool _isInitialize = false;
    eng::Tween _startMoveTween;
    int _moveToken = 0; // our swipe listener while the markers wait for the player's move
};

} // namespace game
