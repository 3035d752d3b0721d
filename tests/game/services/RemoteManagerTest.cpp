#include "game/services/RemoteManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using eng::ConfigOrigin;
using game::RemoteManager;

// Counts how often it is told. It is an eng::Object so that the manager can notice when a
// registered one has been destroyed.
class Counter : public eng::Object {
public:
    void OnLoaded() { ++calls; }
    int calls = 0;
};

using RemoteManagerTest = testsupport::GameServicesTest;

TEST_F(RemoteManagerTest, EachDelivery_LogsItsOrigin_TakesTheValues_AndTellsTheCallbacks) {
    struct Case {
        ConfigOrigin origin;
        const char* line;
    };
    const Case cases[] = {
        {ConfigOrigin::Remote, "New settings loaded this session; update values accordingly."},
        {ConfigOrigin::Cached, "No settings loaded this session; using cached values from a previous session."},
        {ConfigOrigin::Default, "No settings loaded this session; using default values."},
    };
    RemoteManager& manager = RemoteManager::instance();
    EXPECT_FALSE(manager.IsCompleted());
    EXPECT_EQ(manager.DeathMaxCount(), 0);
    Counter counter;
    manager.AddOnCompleteLoad(&counter, &Counter::OnLoaded);
    // Serves both as the delivered setting and as the expected number of calls. The second round
    // delivers 2 and 20 and expects two calls, so a value left over from the round before would
    // show.
    int value = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        remote->values = {{"DeathAmountThenShowAds", value}, {"PlayedTimeThenShowAds", value * 10}};
        eng::LogCapture capture;
        remote->Deliver(c.origin);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.line);
        EXPECT_EQ(manager.DeathMaxCount(), value) << "taken whatever the origin";
        EXPECT_EQ(manager.PlayMaxDuration(), value * 10);
        EXPECT_TRUE(manager.IsCompleted());
        EXPECT_EQ(counter.calls, value);
        ++value;
    }
    // The last round left 3 and 30, so reading 0 also shows that old values are not kept when a
    // key is missing.
    remote->values.clear();
    remote->Deliver(ConfigOrigin::Remote);
    EXPECT_EQ(manager.DeathMaxCount(), 0) << "an absent key is 0, not the built-in value";
    EXPECT_EQ(manager.PlayMaxDuration(), 0);
}

TEST_F(RemoteManagerTest, Callbacks_DestroyedOrRemoved_AreNotTold_AndDisposeUnsubscribes) {
    RemoteManager& manager = RemoteManager::instance();
    Counter kept;
    Counter removed;
    {
        Counter gone;
        manager.AddOnCompleteLoad(&gone, &Counter::OnLoaded);
    }
    manager.AddOnCompleteLoad(&kept, &Counter::OnLoaded);
    manager.AddOnCompleteLoad(&removed, &Counter::OnLoaded);
    manager.RemoveOnCompleteLoad(&removed, &Counter::OnLoaded);
    remote->Deliver(ConfigOrigin::Remote);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(removed.calls, 0);
    EXPECT_EQ(manager.OnCompleteLoadCount(), 1) << "the destroyed one is forgotten";

    EXPECT_EQ(remote->SubscriberCount(), 1);
    RemoteManager::DestroyInstance();
    EXPECT_EQ(remote->SubscriberCount(), 0);
    remote->Deliver(ConfigOrigin::Remote); // nobody left to tell
}

} // namespace
