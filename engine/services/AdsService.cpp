/*
 * Holds the one listener of an ads service and forwards the service's events to it. The Notify
 * methods ask the weak Ref for the listener on each call, so with none set, or one already
 * destroyed, the event is dropped silently.
 */
#include "engine/services/AdsService.h"

#include "engine/core/Log.h"

namespace eng {

std::string_view ShowResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    // Reached only by a number cast to ShowResult that matches none of its values.
    return "Unknown";
}

void AdsService::SetListener(AdsListener* listener) {
    // Null is accepted and leaves the service without a listener, with no error logged.
    _listener = Ref<AdsListener>(listener);
    // A Ref to something that is no engine object is always none: it would never be told.
    if (listener && !_listener) ENG_LOG_ERROR("Ads: the listener is not an engine object; it will not be told");
}

void AdsService::ClearListener(AdsListener* listener) {
    if (_listener.Get() == listener) _listener = nullptr;
}

void AdsService::NotifyReady(const std::string& placementId) {
    if (AdsListener* listener = _listener.Get()) listener->OnAdsReady(placementId);
}

void AdsService::NotifyError(const std::string& message) {
    if (AdsListener* listener = _listener.Get()) listener->OnAdsDidError(message);
}

void AdsService::NotifyStart(const std::string& placementId) {
    if (AdsListener* listener = _listener.Get()) listener->OnAdsDidStart(placementId);
}

void AdsService::NotifyFinish(const std::string& placementId, ShowResult result) {
    if (AdsListener* listener = _listener.Get()) listener->OnAdsDidFinish(placementId, result);
}

} // namespace eng
