#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ConfigurableEvent.h"
#include "engine/data/OperationRegistry.h"
#include "game/core/EventManager.h"

namespace testsupport {

// Counts the calls a configurable event makes to it.
class EventTally : public eng::Component {
    ENG_COMPONENT(EventTally)

public:
    void Bump() { ++count; }
    int count = 0;

    // A fresh tally on its own object, wired as the only entry of `event`.
    static EventTally& On(eng::ConfigurableEvent& event, const std::string& name = "Tally") {
        eng::OperationRegistry::Register<EventTally>("Bump", &EventTally::Bump);
        auto* tally = eng::GameObject::Create(name)->AddComponent<EventTally>();
        event.Clear();
        event.Add(tally, "Bump");
        return *tally;
    }
};

// Counts the bus events of one identifier without arguments while it lives.
template <game::EventDefineEnum Id>
class BusCounter {
public:
    BusCounter() {
        Count() = 0;
        game::TSingleton<game::EventManager>::instance().AddEventListener(kId, &BusCounter::OnEvent);
    }
    ~BusCounter() { game::TSingleton<game::EventManager>::instance().RemoveEventListener(kId, &BusCounter::OnEvent); }
    BusCounter(const BusCounter&) = delete;
    BusCounter& operator=(const BusCounter&) = delete;

    int count() const { return Count(); }

private:
    // Checked once here: clang 14 does not take Id as a constant inside the calls above.
    static constexpr game::EventId<> kId{Id};

    static void OnEvent() { ++Count(); }
    static int& Count() {
        static int count = 0;
        return count;
    }
};

using TurnCounter = BusCounter<game::EventDefineEnum::GameUpdateTurn>;
using LockChangeCounter = BusCounter<game::EventDefineEnum::UpdatePlayerMovementState>;

} // namespace testsupport
