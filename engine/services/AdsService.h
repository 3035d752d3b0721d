#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace eng {

// How a shown advertisement ended. The numbers are the ads services' own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

std::string_view ShowResultName(ShowResult result);

// What an ads service tells the game. A listener must be an eng::Object: the service holds it
// weakly, so a listener destroyed without unregistering is simply no longer told.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult showResult) = 0;
};

// A full-screen video advertisement service: initialised once with the game's identifier,
// shows placements by name and reports to one listener.
class AdsService {
public:
    AdsService() = default;
    virtual ~AdsService() = default;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // Every show ends with OnAdsDidFinish, a show that cannot start included (as Failed).
    virtual void Show(const std::string& placementId) = 0;
    // Services that count time are ticked by the frame loop with unscaled seconds.
    virtual void Update(float /*unscaledDeltaTime*/) {}

    // Replaces the listener.
    void SetListener(AdsListener* listener);
    // Clears the listener only if it is this one, so a late unregistration cannot drop another.
    void ClearListener(AdsListener* listener);
    AdsListener* Listener() const { return _listener.Get(); }

protected:
    void NotifyReady(const std::string& placementId);
    void NotifyError(const std::string& message);
    void NotifyStart(const std::string& placementId);
    void NotifyFinish(const std::string& placementId, ShowResult result);

private:
    Ref<AdsListener> _listener;
};

} // namespace eng
