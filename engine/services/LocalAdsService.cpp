#include "engine/services/LocalAdsService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

LocalAdsService::LocalAdsService(std::map<std::string, AdPlacement> placements) : _placements(std::move(placements)) {}

void LocalAdsService::Initialize(const std::string& /*gameId*/, bool testMode) {
    // The game initialises again with every game scene; the first call counts.
    if (_initialized) {
        ENG_LOG_DEBUG("Ads: already initialised");
        return;
    }
    _initialized = true;
    _testMode = testMode;
    // The identifier is a build setting and stays out of the log.
    ENG_LOG_INFO("Ads: local service initialised ({} placements, test mode {})", _placements.size(),
                 testMode ? "on" : "off");
    for (const auto& [name, placement] : _placements) NotifyReady(name);
}

void LocalAdsService::Show(const std::string& placementId) {
    std::string problem;
    if (!_initialized)
        problem = "ads are not initialised";
    else if (IsShowing())
        problem = "an advertisement is already showing";
    else if (!_placements.contains(placementId))
        problem = "no placement named '" + placementId + "'";
    if (!problem.empty()) {
        ENG_LOG_WARN("Ads: cannot show '{}': {}", placementId, problem);
        NotifyError(problem);
        NotifyFinish(placementId, ShowResult::Failed);
        return;
    }
    _showing = placementId;
    _current = _placements.at(placementId);
    _elapsed = 0.0f;
    NotifyStart(placementId);
    // The listener may have done anything meanwhile; only finish what is still this show.
    if (_showing == placementId && _current.seconds <= 0.0f) Finish(ShowResult::Finished);
}

void LocalAdsService::Update(float unscaledDeltaTime) {
    if (!IsShowing()) return;
    _elapsed += std::max(unscaledDeltaTime, 0.0f);
    if (_elapsed >= _current.seconds) Finish(ShowResult::Finished);
}

float LocalAdsService::SecondsLeft() const { return IsShowing() ? std::max(_current.seconds - _elapsed, 0.0f) : 0.0f; }

bool LocalAdsService::CanSkip() const {
    return IsShowing() && _current.skippableAfter >= 0.0f && _elapsed >= _current.skippableAfter;
}

bool LocalAdsService::Skip() {
    if (!CanSkip()) return false;
    Finish(ShowResult::Skipped);
    return true;
}

void LocalAdsService::End(ShowResult result) {
    if (IsShowing()) Finish(result);
}

void LocalAdsService::Finish(ShowResult result) {
    // Cleared before the listener hears of it, so it may show the next one at once.
    const std::string placementId = std::exchange(_showing, {});
    _elapsed = 0.0f;
    NotifyFinish(placementId, result);
}

} // namespace eng
