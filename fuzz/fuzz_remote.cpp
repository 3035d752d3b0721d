// The remote configuration as served, then its cached copy on the next start.
#include <cstdint>

#include "engine/services/FileRemoteConfig.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/RemoteManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Must come first: it sets the data folder before any configuration object is made.
    fuzz::Setup();
    using game::RemoteManager;
    // The table lists DeathMaxCountKey but not PlayMaxDurationKey, so the lookups cover both a
    // listed and an unlisted key.
    eng::FileRemoteConfig served(fuzz::WriteScratch("remote.json", data, size), {{RemoteManager::DeathMaxCountKey, 3}});
    served.Fetch();
    (void)served.GetInt(RemoteManager::DeathMaxCountKey, 3);
    (void)served.GetInt(RemoteManager::PlayMaxDurationKey, 180);

    eng::FileRemoteConfig cached("");
    cached.Fetch();
    (void)cached.GetInt(RemoteManager::PlayMaxDurationKey, 180);
    return 0;
}
