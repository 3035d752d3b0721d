#include "game/level/HintManager.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/level/HintDataGenerator.h"
#include "game/level/HintPlayer.h"
#include "game/level/HintPoint.h"

namespace game {

void HintManager::Reflect(eng::FieldVisitor& f) {
    f("_hintRoot", _hintRoot);
    f("_hintPoint", _hintPoint);
    f("_playerTemplate", _playerTemplate);
    f("_delayStartMove", _delayStartMove);
}

void HintManager::OnDestroy() { StopWaitingForMove(); }

HintPlayer* HintManager::CreatePlayer() {
    if (!_playerTemplate) {
        DebugHelper::Error("HintManager has no _playerTemplate", gameObject());
        return nullptr;
    }
    eng::GameObject* figure = eng::Instantiate(*_playerTemplate, _hintRoot.Get());
    _player = figure ? figure->GetComponent<HintPlayer>() : nullptr;
    if (figure && !_player) DebugHelper::Error("the hint figure has no HintPlayer", figure);
    return _player.Get();
}

void HintManager::Initialize(const std::shared_ptr<const HintDataGenerator>& hintData) {
    // Returns before Clean, so a call without points leaves an earlier hint as it is.
    if (!hintData || hintData->HintPosition().empty()) return;
    Clean();
    const std::vector<glm::vec3>& points = hintData->HintPosition();
    _path.assign(points.size(), glm::vec3(0.0f));

    if (HintPlayer* figure = CreatePlayer()) {
        figure->gameObject()->SetActive(false);
        figure->transform()->SetPosition(points[0]);
    }
    if (!_hintPoint) DebugHelper::Error("HintManager has no _hintPoint", gameObject());
    for (size_t i = 0; i < points.size(); ++i) {
        if (_hintPoint) {
            if (eng::GameObject* marker = eng::Instantiate(*_hintPoint, _hintRoot.Get())) {
                marker->SetName("hint point " + std::to_string(i));
                if (auto* point = marker->GetComponent<HintPoint>()) point->Initialize(static_cast<std::int32_t>(i));
                marker->transform()->SetPosition(points[i]);
                marker->SetActive(false);
                _pathObjects.emplace_back(marker);
            }
        }
        // Outside the marker branch on purpose: the walk gets every point even when no marker
        // could be built.
        _path[i] = points[i];
    }
}

void HintManager::Move(std::function<void()> moveCompleteCallback) {
    // Without a figure from Initialize, one is made here and placed on the hint root's first
    // child.
    if (!_player && CreatePlayer() && _hintRoot && _hintRoot->childCount() > 0)
        _player->transform()->SetPosition(_hintRoot->GetChild(0)->position());
    // Shown before the delay starts, so the figure is already standing there while the walk is
    // pending.
    if (_player) _player->gameObject()->SetActive(true);
    if (_path.empty()) _path = GetPath();

    if (!_player || _path.size() < 2) {
        // Nothing to walk: end the hint now rather than leave the player hidden and input shut.
        if (_player) DebugHelper::Error("hint path has fewer than two points: the hint ends at once");
        if (moveCompleteCallback) moveCompleteCallback();
        // Set after the callback, so the input gate ends up open whatever the callback did to it.
        InputController::CanMove = true;
        return;
    }

    for (const auto& marker : _pathObjects) Extension::CustomSetActive(marker.Get(), true);
    // A second call during the delay would otherwise leave two starts pending for the same figure.
    Extension::SafeKill(_startMoveTween);
    // _path is read when the delay ends, not copied now, so it has to stay filled until then.
    // Clean, which empties it, kills this call first.
    _startMoveTween = eng::DelayedCall(
                          _delayStartMove,
                          [this, done = std::move(moveCompleteCallback)]() mutable {
                              if (_player) _player->Move(_path, std::move(done));
                          },
                          true)
                          .SetLink(this);
}

std::vector<glm::vec3> HintManager::GetPath() const {
    std::vector<glm::vec3> path;
    const int count = _hintRoot ? _hintRoot->childCount() : 0;
    // Of five children, indices 1 to 3 are taken, giving three positions. With two children or
    // fewer the loop does not run and the path is empty.
    for (int i = 1; i < count - 1; ++i) path.push_back(_hintRoot->GetChild(i)->position());
    return path;
}

void HintManager::KeepMarkersUntilMove() {
    if (_player) _player->Dispose();
    _player = nullptr;
    StopWaitingForMove();
    if (_pathObjects.empty()) return;
    _moveToken = InputMgr::SubscribeOnMove([this](Direction) {
        // A swipe the figure takes; one while a menu holds the input is not a move.
        if (InputController::CanMove) Dispose();
    });
}

void HintManager::StopWaitingForMove() {
    if (_moveToken != 0) InputMgr::UnsubscribeOnMove(_moveToken);
    _moveToken = 0;
}

void HintManager::Clean() {
    StopWaitingForMove();
    // The walk that was about to start would find its figure gone.
    Extension::SafeKill(_startMoveTween);
    for (const auto& marker : _pathObjects) {
        if (!marker) continue;
        marker->SetActive(false);
        eng::Destroy(marker.Get());
    }
    _pathObjects.clear();
    if (_player) eng::Destroy(_player->gameObject());
    _player = nullptr;
    _path.clear();
}

void HintManager::CleanByEditor() {
    if (!_hintRoot) return;
    // Runs from the last child down because each one leaves the list at once. Counting up, the
    // next child would slip into the freed index and be skipped.
    for (int i = _hintRoot->childCount() - 1; i >= 0; --i)
        eng::Engine::Current().DestroyImmediate(_hintRoot->GetChild(i)->gameObject());
}

void HintManager::Dispose() {
    // Must come before Clean, which drops the reference to the figure.
    if (_player) _player->Dispose();
    _isInitialize = false;
    Clean();
}

} // namespace game
