#pragma once

#include <cstdint>
#include <functional>

#include "engine/services/AdsService.h"
#include "game/core/TSingleton.h"

namespace game {

// When to force an interstitial video on the player: after a number of deaths, or at the first
// level change, replay or restart after an amount of play. Thresholds come from the remote
// configuration once it has delivered.
class AdvertiseManager : public TSingleton<AdvertiseManager> {
public:
    void Init() override;
    // Counts play time; the game root ticks it every frame.
    void Update(float deltaTime) override { _currentPlayTime += deltaTime; }
    void Dispose() override;

    std::int32_t DeathMaxCount() const { return _deathMaxCount; }
    std::int32_t PlayMaxDuration() const { return _playMaxDuration; }

    void WhenDeath();
    // A level was finished, or entered again after a restart or respawn.
    void SwipeLevel() { WhenTimeOut(); }
    void Restart() { WhenTimeOut(); }
    // A rewarded video for a hint; the callback hears how it ended.
    void ShowHint(std::function<void(eng::ShowResult)> resultCallBack);

private:
    void OnCompleteLoadData();
    // The play-time check.
    void WhenTimeOut();
    void ShowAds();

    std::int32_t _deathMaxCount = 3;
    std::int32_t _playMaxDuration = 180;
    std::int32_t _currentDeath = 0;
    float _currentPlayTime = 0.0f;
};

} // namespace game
