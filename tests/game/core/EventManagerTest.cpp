#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/EventManager.h"

using game::EventDefineEnum;
using game::EventManager;

namespace {

using Log = std::vector<std::string>;

// A listener that writes "name" (plus its arguments) to a shared log, then runs its hook.
class Listener : public eng::Object {
public:
    Listener(std::string name, Log& log) : Object(std::move(name)), _log(log) {}

    // Writes before it runs the hook, so whatever the hook sets off comes later in the log, and a
    // hook that throws still leaves its entry.
    void OnGainCoin() {
        _log.push_back(Name());
        if (onCall) onCall();
    }
    // Has the signature of OnGainCoin, so a removal can name it and differ in the method alone.
    void OnOtherEvent() { _log.push_back(Name() + ":other"); }
    void OnShowHintButton(bool show) { _log.push_back(Name() + ":" + (show ? "true" : "false")); }
    void OnLoadGameByLevel(int levelIndex, bool isFirstLevel) {
        _log.push_back(Name() + ":" + std::to_string(levelIndex) + (isFirstLevel ? ":first" : ":again"));
        if (onLoad) onLoad(levelIndex, isFirstLevel);
    }

    // Left empty, a hook is skipped; a test sets it to act in the middle of a pass.
    std::function<void()> onCall;
    std::function<void(int, bool)> onLoad;

private:
    // A reference to the fixture's log, which outlives the listeners a test creates.
    Log& _log;
};

// Adds nothing of its own, so that a base method can be named through a derived class.
class DerivedListener : public Listener {
public:
    using Listener::Listener;
};

// Free functions have no object to carry a log, so they write through this pointer. It is valid
// only between SetUp and TearDown.
Log* g_freeLog = nullptr;
void FreeGainCoin() { g_freeLog->push_back("free"); }
void OtherFreeGainCoin() { g_freeLog->push_back("other free"); }
void FreeShowHintButton(bool show) { g_freeLog->push_back(std::string("free:") + (show ? "true" : "false")); }
void FreeLoadGameByLevel(int levelIndex, bool isFirstLevel) {
    g_freeLog->push_back("free:" + std::to_string(levelIndex) + (isFirstLevel ? ":first" : ":again"));
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventManager::DestroyInstance();
        g_freeLog = &log;
    }
    void TearDown() override {
        // The bus may still hold entries for listeners that went away with the test body.
        EventManager::DestroyInstance();
        g_freeLog = nullptr;
    }
    // Asks for the instance on each call, since some tests destroy it halfway and a kept reference
    // would then dangle.
    static EventManager& Bus() { return EventManager::instance(); }
    static void Coin() { Bus().TriggerEvent(EventDefineEnum::GainCoin); }
    void AddCoin(Listener& l) { Bus().AddEventListener(EventDefineEnum::GainCoin, &l, &Listener::OnGainCoin); }
    // The log of one trigger, then a clean log.
    Log CoinPass() {
        log.clear();
        Coin();
        // Not reached when a handler throws, which is why the failure test calls Coin itself and
        // reads the log directly.
        return std::exchange(log, {});
    }

    Log log;
};

TEST_F(EventManagerTest, Trigger_WithoutListeners_DoesNothingAndCreatesNoKey) {
    Bus().TriggerEvent(EventDefineEnum::GainCoin);
    Bus().TriggerEvent(EventDefineEnum::ShowHintButton, true);
    Bus().TriggerEvent(EventDefineEnum::LoadGameByLevel, 3, true);
    // The three events cover the three argument forms: none, a bool, and an int with a bool.
    // Raising one must only look for its key, not create it.
    for (auto id : {EventDefineEnum::GainCoin, EventDefineEnum::ShowHintButton, EventDefineEnum::LoadGameByLevel})
        EXPECT_FALSE(Bus().HasKey(id));
}

TEST_F(EventManagerTest, Trigger_CallsNewestRegistrationFirst) {
    Listener a("A", log), b("B", log), c("C", log);
    AddCoin(a);
    AddCoin(b);
    AddCoin(c);
    EXPECT_EQ(CoinPass(), (Log{"C", "B", "A"}));
}

TEST_F(EventManagerTest, SameHandlerTwice_RunsTwice_AndOneRemoveTakesTheOlderEntry) {
    Listener x("X", log), y("Y", log);
    AddCoin(x);
    AddCoin(y);
    AddCoin(x);
    EXPECT_EQ(CoinPass(), (Log{"X", "Y", "X"}));

    // The entries are X, Y, X from oldest to newest. Without the first, Y and X remain and are
    // called as X, Y; without the last it would be Y, X.
    Bus().RemoveEventListener(EventDefineEnum::GainCoin, &x, &Listener::OnGainCoin);
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 2);
    EXPECT_EQ(CoinPass(), (Log{"X", "Y"})) << "the newer X is left, above Y";
}

TEST_F(EventManagerTest, AddUnique_OnRegisteredHandler_LeavesOneEntryAsTheNewest) {
    Listener a("A", log), b("B", log);
    AddCoin(a);
    AddCoin(b);
    // A moves from the oldest place to the newest. A plain add would leave three entries, and
    // keeping the old place would give B, A.
    Bus().AddUniqueEventListener(EventDefineEnum::GainCoin, &a, &Listener::OnGainCoin);
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 2);
    EXPECT_EQ(CoinPass(), (Log{"A", "B"}));
}

TEST_F(EventManagerTest, DestroyedTarget_IsSkippedAndPurgedByTheNextTrigger) {
    Listener live("Live", log);
    auto gone = std::make_unique<Listener>("Gone", log);
    AddCoin(live);
    AddCoin(*gone);
    // The bus is not told: the entry stays and its target is gone.
    gone.reset();
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 2) << "nothing is purged before a trigger";
    EXPECT_EQ(CoinPass(), (Log{"Live"}));
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 1);

    // The only entry gone: its key goes with it.
    auto alone = std::make_unique<Listener>("Alone", log);
    // Another event, so that the dead entry is the only one under its key.
    Bus().AddEventListener(EventDefineEnum::ShowHintButton, alone.get(), &Listener::OnShowHintButton);
    alone.reset();
    Bus().TriggerEvent(EventDefineEnum::ShowHintButton, true);
    EXPECT_FALSE(Bus().HasKey(EventDefineEnum::ShowHintButton));
    EXPECT_EQ(log, Log{});
}

TEST_F(EventManagerTest, TargetDestroyedByAnEarlierHandlerOfThePass_IsNotCalled) {
    auto lower = std::make_unique<Listener>("Lower", log);
    Listener upper("Upper", log);
    AddCoin(*lower);
    AddCoin(upper);
    // Upper was added later and runs first, so Lower dies while its entry is still waiting in the
    // same pass.
    upper.onCall = [&] { lower.reset(); };
    EXPECT_EQ(CoinPass(), (Log{"Upper"}));
    // Lower's entry was found dead later in that pass and purged by the end of it.
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 1);
}

TEST_F(EventManagerTest, RemoveEventListener_MatchesByMethodAndTarget) {
    struct Case {
        const char* name;
        // Both steps get both listeners, so that the removal can name another target than the one
        // added.
        std::function<void(EventManager&, Listener&, DerivedListener&)> add;
        std::function<void(EventManager&, Listener&, DerivedListener&)> remove;
        int left;
    };
    constexpr auto coin = EventDefineEnum::GainCoin;
    // A removal takes an entry only when method and target both fit. A method inherited unchanged
    // is the same method under either class name, so that case leaves 0.
    const Case cases[] = {
        {"same target, same method",
         [&](auto& bus, auto& a, auto&) { bus.AddEventListener(coin, &a, &Listener::OnGainCoin); },
         [&](auto& bus, auto& a, auto&) { bus.RemoveEventListener(coin, &a, &Listener::OnGainCoin); }, 0},
        {"other target, same method",
         [&](auto& bus, auto& a, auto&) { bus.AddEventListener(coin, &a, &Listener::OnGainCoin); },
         [&](auto& bus, auto&, auto& d) { bus.RemoveEventListener(coin, &d, &Listener::OnGainCoin); }, 1},
        {"same target, other method",
         [&](auto& bus, auto& a, auto&) { bus.AddEventListener(coin, &a, &Listener::OnGainCoin); },
         [&](auto& bus, auto& a, auto&) { bus.RemoveEventListener(coin, &a, &Listener::OnOtherEvent); }, 1},
        {"base method named through the derived class",
         [&](auto& bus, auto&, auto& d) { bus.AddEventListener(coin, &d, &Listener::OnGainCoin); },
         [&](auto& bus, auto&, auto& d) { bus.RemoveEventListener(coin, &d, &DerivedListener::OnGainCoin); }, 0},
        {"same free function", [&](auto& bus, auto&, auto&) { bus.AddEventListener(coin, &FreeGainCoin); },
         [&](auto& bus, auto&, auto&) { bus.RemoveEventListener(coin, &FreeGainCoin); }, 0},
        {"other free function", [&](auto& bus, auto&, auto&) { bus.AddEventListener(coin, &FreeGainCoin); },
         [&](auto& bus, auto&, auto&) { bus.RemoveEventListener(coin, &OtherFreeGainCoin); }, 1},
        {"free function against a member",
         [&](auto& bus, auto& a, auto&) { bus.AddEventListener(coin, &a, &Listener::OnGainCoin); },
         [&](auto& bus, auto&, auto&) { bus.RemoveEventListener(coin, &FreeGainCoin); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners of the round before are gone, but a case that leaves 1 still has an entry
        // for one of them.
        EventManager::DestroyInstance();
        Listener a("A", log);
        DerivedListener d("D", log);
        c.add(Bus(), a, d);
        c.remove(Bus(), a, d);
        EXPECT_EQ(Bus().ListenerCount(coin), c.left);
        // A key exists only while it has at least one entry.
        EXPECT_EQ(Bus().HasKey(coin), c.left > 0);
    }
}

TEST_F(EventManagerTest, Remove_WithTheMethodOfAnOlderDeadEntry_RemovesTheDeadOne) {
    auto gone = std::make_unique<Listener>("Gone", log);
    Listener live("Live", log);
    AddCoin(*gone);
    AddCoin(live);
    gone.reset();
    // The search meets the older entry first, and a dead one matches on its method alone. So this
    // call, though it names Live, takes Gone's entry and Live is still called below.
    Bus().RemoveEventListener(EventDefineEnum::GainCoin, &live, &Listener::OnGainCoin);
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 1);
    EXPECT_EQ(CoinPass(), (Log{"Live"}));

    // A dead entry does not match another method.
    auto other = std::make_unique<Listener>("Other", log);
    AddCoin(*other);
    other.reset();
    Bus().RemoveEventListener(EventDefineEnum::GainCoin, &live, &Listener::OnOtherEvent);
    // Live from above and the dead Other: neither was registered with OnOtherEvent, so both stay.
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 2);
}

TEST_F(EventManagerTest, Handlers_ReceiveTheArgumentsOfEachForm) {
    Listener member("M", log);
    Bus().AddEventListener(EventDefineEnum::GainCoin, &FreeGainCoin);
    Bus().AddEventListener(EventDefineEnum::ShowHintButton, &FreeShowHintButton);
    Bus().AddEventListener(EventDefineEnum::ShowHintButton, &member, &Listener::OnShowHintButton);
    Bus().AddEventListener(EventDefineEnum::LoadGameByLevel, &FreeLoadGameByLevel);
    Bus().AddEventListener(EventDefineEnum::LoadGameByLevel, &member, &Listener::OnLoadGameByLevel);

    Bus().TriggerEvent(EventDefineEnum::GainCoin);
    Bus().TriggerEvent(EventDefineEnum::ShowHintButton, false);
    Bus().TriggerEvent(EventDefineEnum::LoadGameByLevel, 7, true);
    Bus().TriggerEvent(EventDefineEnum::LoadGameByLevel, 0, false);
    // The members were added after the free functions and so come first. 0 and false have to
    // arrive like any other value.
    EXPECT_EQ(log, (Log{"free", "M:false", "free:false", "M:7:first", "free:7:first", "M:0:again", "free:0:again"}));
}

TEST_F(EventManagerTest, Handler_RaisingItsOwnEvent_CompletesTheNestedDeliveryFirst) {
    Listener first("L1", log), middle("L2", log), last("L3", log);
    for (Listener* l : {&first, &middle, &last})
        Bus().AddEventListener(EventDefineEnum::LoadGameByLevel, l, &Listener::OnLoadGameByLevel);
    middle.onLoad = [](int level, bool) {
        // The nested event reaches this handler too; without the check on the level it would raise
        // it again without end.
        if (level == 5) Bus().TriggerEvent(EventDefineEnum::LoadGameByLevel, 0, true);
    };
    Bus().TriggerEvent(EventDefineEnum::LoadGameByLevel, 5, false);
    // L2 raises level 0 after logging 5. All three get the 0 before the outer pass goes on, so L1
    // hears 0 first and 5 last.
    EXPECT_EQ(log, (Log{"L3:5:again", "L2:5:again", "L3:0:first", "L2:0:first", "L1:0:first", "L1:5:again"}));
}

TEST_F(EventManagerTest, LastListenerRemoved_DropsTheKey_AndTheNextAddStartsAFreshList) {
    Listener a("A", log);
    AddCoin(a);
    Bus().RemoveEventListener(EventDefineEnum::GainCoin, &a, &Listener::OnGainCoin);
    EXPECT_FALSE(Bus().HasKey(EventDefineEnum::GainCoin));
    // Removing from an event that no longer has a key must do nothing.
    Bus().RemoveEventListener(EventDefineEnum::GainCoin, &a, &Listener::OnGainCoin);
    AddCoin(a);
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 1);
    EXPECT_EQ(CoinPass(), (Log{"A"}));
}

TEST_F(EventManagerTest, ListenerAddedDuringAPass_IsFirstCalledByTheNextTrigger) {
    Listener a("A", log), late("Late", log);
    AddCoin(a);
    bool added = false;
    a.onCall = [&] {
        // Adds Late once only, since A's hook runs in the second pass too.
        if (!std::exchange(added, true)) AddCoin(late);
    };
    // Late becomes the newest entry, above the place the pass has already reached, so it waits for
    // the next trigger.
    EXPECT_EQ(CoinPass(), (Log{"A"}));
    EXPECT_EQ(CoinPass(), (Log{"Late", "A"}));
}

TEST_F(EventManagerTest, HandlerRemovingItsOwnEntry_LeavesTheLowerOnesToBeCalled) {
    Listener a("A", log), b("B", log), c("C", log);
    AddCoin(a);
    AddCoin(b);
    AddCoin(c);
    // C is the newest entry, so taking it out moves neither B nor A, and the pass goes on with B.
    c.onCall = [&] { Bus().RemoveEventListener(EventDefineEnum::GainCoin, &c, &Listener::OnGainCoin); };
    EXPECT_EQ(CoinPass(), (Log{"C", "B", "A"}));
    EXPECT_EQ(CoinPass(), (Log{"B", "A"}));
}

TEST_F(EventManagerTest, HandlerRemovingUnvisitedEntries_KeepsThePassInsideTheList) {
    struct Case {
        const char* name;
        std::vector<int> removed; // indices of A, B
        Log neverCalled;
    };
    const Case cases[] = {
        {"one below", {0}, {"A"}},
        {"all below", {0, 1}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager::DestroyInstance();
        Listener a("A", log), b("B", log), top("C", log);
        Listener* below[] = {&a, &b};
        AddCoin(a);
        AddCoin(b);
        AddCoin(top);
        bool done = false;
        top.onCall = [&] {
            if (std::exchange(done, true)) return;
            for (int i : c.removed)
                Bus().RemoveEventListener(EventDefineEnum::GainCoin, below[i], &Listener::OnGainCoin);
        };
        Log pass = CoinPass();
        ASSERT_FALSE(pass.empty());
        EXPECT_EQ(pass.front(), "C");
        for (auto& name : c.neverCalled) EXPECT_EQ(std::count(pass.begin(), pass.end(), name), 0) << name;
        if (c.removed.size() == 1) {
            EXPECT_EQ(std::count(pass.begin(), pass.end(), "B"), 1);
        }
        EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 3 - static_cast<int>(c.removed.size()));
    }
}

TEST_F(EventManagerTest, HandlerFailure_EndsThePass_AndKeepsTheDeadEntriesFoundSoFar) {
    Listener bottom("Bottom", log), thrower("Thrower", log);
    auto gone = std::make_unique<Listener>("Gone", log);
    AddCoin(bottom);
    AddCoin(thrower);
    // Gone is the newest, so the pass finds it dead before it gets to Thrower.
    AddCoin(*gone);
    gone.reset();
    thrower.onCall = [] { throw std::runtime_error("handler failed"); };
    log.clear();
    EXPECT_THROW(Coin(), std::runtime_error);
    EXPECT_EQ(log, (Log{"Thrower"})) << "lower handlers are not called";
    // The exception leaves the pass before any purge, so Gone's entry is still counted with the
    // other two.
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 3);

    // With the hook off, the next pass runs to its end, reaches Bottom and purges Gone, which
    // leaves two entries.
    thrower.onCall = nullptr;
    EXPECT_EQ(CoinPass(), (Log{"Thrower", "Bottom"}));
    EXPECT_EQ(Bus().ListenerCount(EventDefineEnum::GainCoin), 2);
}

} // namespace
