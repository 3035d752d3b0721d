/*
 * Checks TSimpleNotifier, which holds a current and a previous value and passes both to its
 * listeners when the value changes. Watcher, Holder and a free function record the pairs they
 * receive, with the new value first. Adding a listener calls it at once, so several tests clear
 * the records after registering and then look only at later changes. Listener targets derive from
 * eng::Object, and those destroyed in the meantime are expected to be dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/TSimpleNotifier.h"

using game::TSimpleNotifier;

namespace {

using Changes = std::vector<std::pair<int, int>>;

class Watcher : public eng::Object {
public:
    void OnChanged(int now, int before) {
        changes.emplace_back(now, before);
        // Several watchers can share one list, which then shows the sequence of calls across them.
        // It is null unless a test sets it.
        if (order) order->push_back(this);
    }
    // Takes its arguments by const reference, to show that such a signature can be registered too.
    // It does not touch the shared order list.
    void OnChangedToo(const int& now, const int& before) { changes.emplace_back(now, before); }
    Changes changes;
    std::vector<const Watcher*>* order = nullptr;
};

// A free function cannot capture a test's local, so it writes through this pointer. It must be set
// before FreeOnChanged is registered, because registering already calls it.
Changes* g_freeChanges = nullptr;
void FreeOnChanged(int now, int before) { g_freeChanges->emplace_back(now, before); }

TEST(TSimpleNotifier, NewListener_IsCalledAtOnceWithTheCurrentPair) {
    TSimpleNotifier<int> notifier;
    Watcher w;
    notifier.AddListener(&w, &Watcher::OnChanged);
    EXPECT_EQ(w.changes, (Changes{{0, 0}}));

    TSimpleNotifier<int> started(5);
    Watcher late;
    started.AddListener(&late, &Watcher::OnChangedToo);
    EXPECT_EQ(late.changes, (Changes{{5, 0}})) << "the start value is not a change";
}

TEST(TSimpleNotifier, SetValue_NotifiesChangesOnly_InTheOrderListenersWereAdded) {
    TSimpleNotifier<int> notifier(5);
    Changes order;
    g_freeChanges = &order;
    Watcher w;
    notifier.AddListener(&w, &Watcher::OnChanged);
    notifier.AddListener(&FreeOnChanged);
    // Registration has already delivered {5, 0} to both listeners.
    w.changes.clear();
    order.clear();

    notifier.SetValue(7);
    // Repeating the stored value is no change: nobody is called, and LastValue() stays 5 instead
    // of becoming 7.
    notifier.SetValue(7);
    EXPECT_EQ(w.changes, (Changes{{7, 5}}));
    EXPECT_EQ(order, (Changes{{7, 5}}));
    EXPECT_EQ(notifier.Value(), 7);
    EXPECT_EQ(notifier.LastValue(), 5);
    // The list is local to this test, so the global must not keep pointing to it.
    g_freeChanges = nullptr;
}

TEST(TSimpleNotifier, Clear_SilencesListenersAndResetsBothValues) {
    TSimpleNotifier<int> notifier(3);
    Watcher w;
    notifier.AddListener(&w, &Watcher::OnChanged);
    notifier.SetValue(4);
    w.changes.clear();

    // The values are 4 and 3 at this point. Both become 0, the default int, and not the 3 the
    // notifier was built with.
    notifier.Clear();
    EXPECT_EQ(notifier.Value(), 0);
    EXPECT_EQ(notifier.LastValue(), 0);
    notifier.SetValue(9);
    EXPECT_TRUE(w.changes.empty());
    EXPECT_EQ(notifier.ListenerCount(), 0);
}

TEST(TSimpleNotifier, SetDefault_IsSilent_AndBecomesThePreviousValueOfTheNextChange) {
    TSimpleNotifier<int> notifier(1);
    notifier.SetValue(2);
    Watcher w;
    notifier.AddListener(&w, &Watcher::OnChanged);
    w.changes.clear();

    // The values are 2 and 1 here. Only the current one is replaced, so the previous stays 1, and
    // the next change reports {9, 8}.
    notifier.setDefault(8);
    EXPECT_TRUE(w.changes.empty());
    EXPECT_EQ(notifier.Value(), 8);
    EXPECT_EQ(notifier.LastValue(), 1);
    notifier.SetValue(9);
    EXPECT_EQ(w.changes, (Changes{{9, 8}}));
}

TEST(TSimpleNotifier, RemoveListener_TakesTheNewestEqualRegistration) {
    TSimpleNotifier<int> notifier;
    std::vector<const Watcher*> order;
    Watcher a, b;
    a.order = b.order = &order;
    notifier.AddListener(&a, &Watcher::OnChanged);
    notifier.AddListener(&b, &Watcher::OnChanged);
    // The same listener may be registered twice, giving a, b, a. Removing the newest match leaves
    // a, b; removing the oldest would leave b, a.
    notifier.AddListener(&a, &Watcher::OnChanged);
    notifier.RemoveListener(&a, &Watcher::OnChanged);
    // Neither matches anything registered.
    notifier.RemoveListener(&a, &Watcher::OnChangedToo);
    notifier.RemoveListener(&FreeOnChanged);
    EXPECT_EQ(notifier.ListenerCount(), 2);
    // The calls made at registration were recorded too and would spoil the comparison.
    order.clear();
    notifier.SetValue(1);
    EXPECT_EQ(order, (std::vector<const Watcher*>{&a, &b}));
}

TEST(TSimpleNotifier, ListenerWhoseTargetWasDestroyed_IsSkippedAndForgotten) {
    TSimpleNotifier<int> notifier;
    auto gone = std::make_unique<Watcher>();
    Watcher live;
    notifier.AddListener(gone.get(), &Watcher::OnChanged);
    notifier.AddListener(&live, &Watcher::OnChanged);
    // Destroys the target while it is still registered. The next change must pass over it, still
    // reach the other listener, and leave a count of 1.
    gone.reset();
    notifier.SetValue(3);
    EXPECT_EQ(live.changes.back(), (std::pair{3, 0}));
    EXPECT_EQ(notifier.ListenerCount(), 1);
}

class Holder : public eng::Object {
public:
    void OnChanged(eng::Object* now, eng::Object* before) { changes.emplace_back(now, before); }
    std::vector<std::pair<eng::Object*, eng::Object*>> changes;
};

TEST(TSimpleNotifier, PointerValues_AbsentToAbsentIsNoChange_EveryOtherTransitionIs) {
    eng::Object x("X"), y("Y");
    struct Case {
        const char* name;
        eng::Object* from;
        eng::Object* to;
        bool notifies;
    };
    const Case cases[] = {
        {"absent to absent", nullptr, nullptr, false},
        {"absent to present", nullptr, &x, true},
        {"present to absent", &x, nullptr, true},
        {"same object", &x, &x, false},
        {"other object", &x, &y, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins at its own start value, so the one SetValue below is the whole
        // transition under test.
        TSimpleNotifier<eng::Object*> notifier(c.from);
        Holder h;
        notifier.AddListener(&h, &Holder::OnChanged);
        h.changes.clear();
        notifier.SetValue(c.to);
        EXPECT_EQ(h.changes.size(), c.notifies ? 1u : 0u);
        if (c.notifies) {
            // For "other object" this is {&y, &x}: the new pointer comes first.
            EXPECT_EQ(h.changes[0], (std::pair{c.to, c.from}));
        }
    }
}

} // namespace
