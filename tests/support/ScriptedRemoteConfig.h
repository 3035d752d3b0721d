#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/services/RemoteConfigService.h"

namespace testsupport {

// A remote configuration that delivers what the test sets, when the test says.
class ScriptedRemoteConfig : public eng::RemoteConfigService {
public:
    bool HasKey(const std::string& key) const override { return values.contains(key); }
    std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const override {
        const auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
    void Deliver(eng::ConfigOrigin origin) { NotifyFetchCompleted({origin}); }

    std::map<std::string, std::int32_t> values;
};

} // namespace testsupport
