#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/EventDefineEnum.h"
#include "game/core/LinkedWeakDelegateReference.h"
#include "game/core/TSingleton.h"
#include "game/core/WeakDelegateReference.h"

namespace game {

namespace detail {
// Never defined: naming it in a failed constant evaluation is the compile error that a listener
// or raiser with another argument list than its identifier's gets.
void ArgumentsDoNotMatchTheEventsSignature();
} // namespace detail

// An identifier checked, at compile time, against the arguments it is used with.
template <class... Args>
class EventId {
public:
    consteval EventId(EventDefineEnum id) : _id(id) {
        if (!EventTakes<std::remove_cvref_t<Args>...>(id)) detail::ArgumentsDoNotMatchTheEventsSignature();
    }
    constexpr EventDefineEnum value() const { return _id; }

private:
    EventDefineEnum _id;
};

// Plain callbacks of no or one argument, declared beside the bus for code that wants them.
template <class... T>
requires(sizeof...(T) <= 1) using TDelegate = std::function<void(T...)>;

// The process-wide event bus. Delivery is synchronous, newest registration first; targets are
// held weakly and purged once found gone. Handlers are member functions of eng::Objects:
//   AddEventListener(EventDefineEnum::GainCoin, this, &GameInfoPage::OnGainCoin)
// or free functions: AddEventListener(EventDefineEnum::ShowHintButton, &OnShowHint).
class EventManager : public TSingleton<EventManager> {
public:
    void Init() override {}
    void Update(float) override {}
    void Dispose() override {}

    // The same handler may be registered more than once.
    template <class T, class C, class... P>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void AddEventListener(std::type_identity_t<EventId<P...>> msgId, T* target, void (C::*method)(P...)) {
        LinkedWeakDelegateReference entry;
        entry.Set(target, method);
        Add(msgId.value(), std::move(entry));
    }
    template <class... P>
    void AddEventListener(std::type_identity_t<EventId<P...>> msgId, void (*function)(P...)) {
        LinkedWeakDelegateReference entry;
        entry.Set(function);
        Add(msgId.value(), std::move(entry));
    }

    // Removes one earlier registration of the handler, then registers it as the newest.
    template <class T, class C, class... P>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void AddUniqueEventListener(std::type_identity_t<EventId<P...>> msgId, T* target, void (C::*method)(P...)) {
        RemoveEventListener(msgId, target, method);
        AddEventListener(msgId, target, method);
    }
    template <class... P>
    void AddUniqueEventListener(std::type_identity_t<EventId<P...>> msgId, void (*function)(P...)) {
        RemoveEventListener(msgId, function);
        AddEventListener(msgId, function);
    }

    // Removes the oldest matching registration, if any. An entry whose target has gone matches
    // any handler of the same method.
    template <class T, class C, class... P>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void RemoveEventListener(std::type_identity_t<EventId<P...>> msgId, T* target, void (C::*method)(P...)) {
        WeakDelegateReference action;
        action.Set(target, method);
        Remove(msgId.value(), action);
    }
    template <class... P>
    void RemoveEventListener(std::type_identity_t<EventId<P...>> msgId, void (*function)(P...)) {
        WeakDelegateReference action;
        action.Set(function);
        Remove(msgId.value(), action);
    }

    // Calls every handler of the identifier with the arguments, newest first. Handlers may
    // raise events (the nested delivery completes first), register (called from the next
    // trigger on) and remove registrations.
    template <class... A>
    void TriggerEvent(std::type_identity_t<EventId<A...>> msgId, const A&... args) {
        const int32_t key = static_cast<int32_t>(msgId.value());
        List* list = Find(key);
        if (!list) return;
        std::vector<uint64_t> dead;
        uint64_t dropped = _keysDropped;
        for (size_t pos = list->size(); pos-- > 0;) {
            if (dropped != _keysDropped) {
                dropped = _keysDropped;
                list = Find(key);
                if (!list) break;
            }
            // A handler that removed registrations below it must not send us past the end.
            if (pos >= list->size()) {
                if (list->empty()) break;
                pos = list->size() - 1;
            }
            const LinkedWeakDelegateReference& entry = (*list)[pos];
            if (entry.IsTargetGone()) {
                dead.push_back(entry.serial);
                continue;
            }
            entry.Invoke(args...);
        }
        // Removals drop an emptied key at once, so only a purge can leave an empty list.
        if (!dead.empty()) Purge(key, dead);
    }

    // A key exists exactly while its identifier has at least one registration.
    bool HasKey(EventDefineEnum msgId) const;
    int ListenerCount(EventDefineEnum msgId) const;

private:
    using List = std::vector<LinkedWeakDelegateReference>;

    void Add(EventDefineEnum msgId, LinkedWeakDelegateReference entry);
    void Remove(EventDefineEnum msgId, const WeakDelegateReference& action);
    void Purge(int32_t key, const std::vector<uint64_t>& dead);
    void DropKey(int32_t key);
    List* Find(int32_t key);
    static bool AreEquals(const WeakDelegateReference& action, const WeakDelegateReference& delegateRef);
    static bool MethodAreEqual(const MethodIdentity& method1, const MethodIdentity& method2);

    std::unordered_map<int32_t, List> _messageDelegateDictionary;
    uint64_t _nextSerial = 1;
    // A list's address survives other keys coming and going; only dropping its own key moves it.
    uint64_t _keysDropped = 0;
};

} // namespace game
