/*
 * Keeps, for each event identifier, a list of handlers in registration order, and does the
 * untemplated work behind the header's listener calls. New entries are appended with a fresh
 * serial; removal on request compares method and target, while the clean-up after a delivery goes
 * by serial. Both drop a key whose list has become empty, and the count of dropped keys tells a
 * running TriggerEvent to look its list up again.
 */
#include "game/core/EventManager.h"

#include <algorithm>

namespace game {

bool EventManager::HasKey(EventDefineEnum msgId) const {
    return _messageDelegateDictionary.contains(static_cast<int32_t>(msgId));
}

int EventManager::ListenerCount(EventDefineEnum msgId) const {
    auto found = _messageDelegateDictionary.find(static_cast<int32_t>(msgId));
    return found == _messageDelegateDictionary.end() ? 0 : static_cast<int>(found->second.size());
}

void EventManager::Add(EventDefineEnum msgId, LinkedWeakDelegateReference entry) {
    entry.serial = _nextSerial++;
    _messageDelegateDictionary[static_cast<int32_t>(msgId)].push_back(std::move(entry));
}

void EventManager::Remove(EventDefineEnum msgId, const WeakDelegateReference& action) {
    const int32_t key = static_cast<int32_t>(msgId);
    List* list = Find(key);
    if (!list) return;
    auto match = std::find_if(list->begin(), list->end(), [&](const auto& entry) { return AreEquals(action, entry); });
    if (match == list->end()) return;
    list->erase(match);
    if (list->empty()) DropKey(key);
}

void EventManager::Purge(int32_t key, const std::vector<uint64_t>& dead) {
    List* list = Find(key);
    // A handler called in the same pass may have removed the last entry, and the key with it.
    if (!list) return;
    for (uint64_t serial : dead) {
        // Found by serial, not position: removals during the pass may have shifted the entries.
        auto entry = std::find_if(list->begin(), list->end(), [serial](const auto& e) { return e.serial == serial; });
        if (entry != list->end()) list->erase(entry);
    }
    if (list->empty()) DropKey(key);
}

void EventManager::DropKey(int32_t key) {
    _messageDelegateDictionary.erase(key);
    ++_keysDropped;
}

EventManager::List* EventManager::Find(int32_t key) {
    auto found = _messageDelegateDictionary.find(key);
    return found == _messageDelegateDictionary.end() ? nullptr : &found->second;
}

bool EventManager::AreEquals(const WeakDelegateReference& action, const WeakDelegateReference& delegateRef) {
    if (!MethodAreEqual(delegateRef.Method(), action.Method())) return false;
    // A free function, or a target that has gone: the method alone decides.
    if (!delegateRef.HasTarget() || delegateRef.IsTargetGone()) return true;
    // The same method on two live objects makes two distinct registrations.
    return delegateRef.TargetReference().Get() == action.TargetReference().Get();
}

bool EventManager::MethodAreEqual(const MethodIdentity& method1, const MethodIdentity& method2) {
    return method1 == method2;
}

} // namespace game
