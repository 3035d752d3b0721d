#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AdsService.h"

namespace testsupport {

// An ads service whose shows end as the test says: each Show starts at once and, when a result
// is queued, finishes at once with it; otherwise it stays open until Finish().
class ScriptedAdsService : public eng::AdsService {
public:
    struct Init {
        std::string gameId;
        bool testMode;
    };

    void Initialize(const std::string& gameId, bool testMode) override { inits.push_back({gameId, testMode}); }
    bool IsInitialized() const override { return !inits.empty(); }
    void Show(const std::string& placementId) override {
        shows.push_back(placementId);
        NotifyStart(placementId);
        if (results.empty()) {
            open.push_back(placementId);
            return;
        }
        const eng::ShowResult result = results.front();
        results.pop_front();
        NotifyFinish(placementId, result);
    }

    // Ends the oldest open show.
    void Finish(eng::ShowResult result) {
        const std::string placementId = open.front();
        open.erase(open.begin());
        NotifyFinish(placementId, result);
    }
    void Ready(const std::string& placementId) { NotifyReady(placementId); }
    void Error(const std::string& message) { NotifyError(message); }

    std::vector<Init> inits;
    std::vector<std::string> shows;
    std::vector<std::string> open;
    std::deque<eng::ShowResult> results;
};

} // namespace testsupport
