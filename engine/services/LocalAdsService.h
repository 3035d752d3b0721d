#pragma once

#include <map>
#include <string>

#include "engine/services/AdsService.h"

namespace eng {

// One placement of the local ads service.
struct AdPlacement {
    // How long the advertisement runs; 0 finishes it as soon as it is shown.
    float seconds = 0.0f;
    // After how many seconds the viewer may skip it; negative: never (a rewarded video).
    float skippableAfter = -1.0f;
};

// The ads service the game ships with while it has no network: a shown placement counts down
// in unscaled time and then reports Finished. Skipping, where the placement allows it, reports
// Skipped, so a reward is only ever earned by watching to the end. It draws nothing itself;
// a panel can show Showing()/SecondsLeft() and offer Skip() when CanSkip().
class LocalAdsService : public AdsService {
public:
    explicit LocalAdsService(std::map<std::string, AdPlacement> placements);

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return _initialized; }
    void Show(const std::string& placementId) override;
    void Update(float unscaledDeltaTime) override;

    bool TestMode() const { return _testMode; }
    bool IsShowing() const { return !_showing.empty(); }
    // Empty when nothing is showing.
    const std::string& Showing() const { return _showing; }
    float SecondsLeft() const;
    bool CanSkip() const;
    // True when the showing advertisement was skipped.
    bool Skip();
    // Ends the showing advertisement now with `result`, whatever its countdown says: scripted
    // runs decide how each advertisement ends. Nothing when none is showing.
    void End(ShowResult result);

private:
    void Finish(ShowResult result);

    std::map<std::string, AdPlacement> _placements;
    bool _initialized = false;
    bool _testMode = false;
    std::string _showing;
    AdPlacement _current;
    float _elapsed = 0.0f;
};

} // namespace eng
