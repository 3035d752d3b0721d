#include "game/services/AnalyticsManager.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/RuntimePlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/AnalyticsEventName.h"
#include "game/services/AnalyticsParameterName.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/services/BooleanString.h"

namespace game {

void AnalyticsManager::Init() {
    AnalyticsServiceManager::CreateInstance();
    _sessionCount = eng::PlayerPrefs::GetInt(SessionCountKey, 0);
    if (_sessionCount < 0) {
        // No count of sessions is below none; it is stored mended below.
        ENG_LOG_WARN("{}: key \"{}\" holds {}, below 0; counted from 0", eng::PlayerPrefs::File().string(),
                     SessionCountKey, _sessionCount);
        _sessionCount = 0;
    }
    _analyticsSaveData = AnalyticsSaveData{};
    if (_sessionCount > 0) {
        const std::vector<AnalyticsParameter> saved = _analyticsSaveData.GetAnalyticsParameter();
        if (!saved.empty()) {
            eng::EventParameters parameters;
            for (const AnalyticsParameter& entry : saved) parameters[entry.Parameter] = entry.ParameterValue;
            parameters[AnalyticsParameterName::IsFirstSession] = _sessionCount == 1 ? BooleanString::True
                                                                                    : BooleanString::False;
            LogEvent(AnalyticsEventName::SessionData, std::move(parameters));
        }
    }
    LogEvent(AnalyticsEventName::Platform);
    // Saturates: a count at the top, or a file edited to it, must not wrap to a negative one.
    if (_sessionCount < std::numeric_limits<std::int32_t>::max()) ++_sessionCount;
    eng::PlayerPrefs::SetInt(SessionCountKey, _sessionCount);
    eng::PlayerPrefs::Save();
}

void AnalyticsManager::LogEventNextSession(const std::string& /*eventName*/, const std::string& parameter,
                                           const std::string& value) {
    _analyticsSaveData.AddParameter(parameter, value);
}

void AnalyticsManager::LogEvent(const std::string& eventName) { LogEvent(eventName, eng::EventParameters{}); }

void AnalyticsManager::LogEvent(const std::string& eventName, const std::vector<std::string>& parameter) {
    eng::EventParameters parameters;
    // A later pair with the same name wins; a name left without a value is dropped.
    for (size_t i = 0; i + 1 < parameter.size(); i += 2) parameters[parameter[i]] = parameter[i + 1];
    if (parameter.size() % 2 != 0)
        ENG_LOG_ERROR("Analytics event \"{}\": parameter \"{}\" has no value; left out", eventName, parameter.back());
    LogEvent(eventName, std::move(parameters));
}

void AnalyticsManager::LogEvent(const std::string& eventName, eng::EventParameters parameters) {
    // Replaces a value the caller may have passed under the same name. The map was taken by value,
    // so the caller's own variable stays unchanged.
    parameters[AnalyticsParameterName::Platform] = eng::RuntimePlatform::Name();
    ReportEvent(eventName, parameters);
}

void AnalyticsManager::ReportEvent(const std::string& eventName, const eng::EventParameters& parameters) {
    AnalyticsServiceManager::instance().LogEvent(eventName, parameters);
}

} // namespace game
