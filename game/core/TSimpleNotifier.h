#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/WeakDelegateReference.h"

namespace game {

namespace detail {
// Only pointer-like values (raw pointers, eng::Ref, shared_ptr, optional) can be absent: null or
// empty. A plain value such as an int or a vector is always present, so it changes exactly when
// it compares unequal.
template <class T>
struct Nullable : std::is_pointer<T> {};
template <class U>
struct Nullable<eng::Ref<U>> : std::true_type {};
template <class U>
struct Nullable<std::shared_ptr<U>> : std::true_type {};
template <class U>
struct Nullable<std::optional<U>> : std::true_type {};
} // namespace detail

// Holds one value and tells its listeners (new value, previous value) whenever it changes.
// Listeners are handlers like the event bus's: a member function of an eng::Object, held
// weakly (a destroyed target is skipped and forgotten), or a free function.
template <class T>
class TSimpleNotifier {
public:
    TSimpleNotifier() { Default(); }
    // Starts at defaultValue without notifying; the previous value stays T's default.
    explicit TSimpleNotifier(T defaultValue) : TSimpleNotifier() { m_curValue = std::move(defaultValue); }

    const T& Value() const { return m_curValue; }
    void SetValue(T value) {
        const bool valueAbsent = IsAbsent(value);
        const bool currentAbsent = IsAbsent(m_curValue);
        if (valueAbsent && currentAbsent) return;
        if (!currentAbsent && !valueAbsent && m_curValue == value) return;
        m_lastValue = std::exchange(m_curValue, std::move(value));
        NotifyChanged();
    }
    const T& LastValue() const { return m_lastValue; }

    // Appends the listener and calls it at once with the current and previous value.
    template <class L, class C, class P1, class P2>
    requires std::derived_from<L, C> && std::derived_from<L, eng::Object>
    void AddListener(L* target, void (C::*fun)(P1, P2)) {
        CheckParameters<P1, P2>();
        WeakDelegateReference listener;
        listener.Set(target, fun);
        Append(std::move(listener));
    }
    template <class P1, class P2>
    void AddListener(void (*fun)(P1, P2)) {
        CheckParameters<P1, P2>();
        WeakDelegateReference listener;
        listener.Set(fun);
        Append(std::move(listener));
    }

    // Removes the newest registration of the same method on the same object, if any.
    template <class L, class C, class P1, class P2>
    requires std::derived_from<L, C> && std::derived_from<L, eng::Object>
    void RemoveListener(L* target, void (C::*fun)(P1, P2)) {
        WeakDelegateReference listener;
        listener.Set(target, fun);
        RemoveNewest(listener);
    }
    template <class P1, class P2>
    void RemoveListener(void (*fun)(P1, P2)) {
        WeakDelegateReference listener;
        listener.Set(fun);
        RemoveNewest(listener);
    }

    void RemoveAllListener() { m_Listeners.clear(); }
    void Clear() {
        RemoveAllListener();
        Default();
    }
    // Sets the value silently; the previous value is kept.
    void setDefault(T defaultValue) { m_curValue = std::move(defaultValue); }

    int ListenerCount() const { return static_cast<int>(m_Listeners.size()); }

protected:
    void Default() {
        m_curValue = T{};
        m_lastValue = T{};
    }

private:
    template <class P1, class P2>
    static constexpr void CheckParameters() {
        static_assert(std::is_same_v<std::remove_cvref_t<P1>, T> && std::is_same_v<std::remove_cvref_t<P2>, T>,
                      "a listener takes (new value, previous value) of the notifier's type");
    }

    static bool IsAbsent(const T& value) {
        if constexpr (detail::Nullable<T>::value)
            return !value;
        else
            return false;
    }

    void Append(WeakDelegateReference listener) {
        m_Listeners.push_back(listener);
        listener.Invoke(m_curValue, m_lastValue);
    }

    void RemoveNewest(const WeakDelegateReference& listener) {
        for (size_t i = m_Listeners.size(); i-- > 0;) {
            const WeakDelegateReference& entry = m_Listeners[i];
            if (entry.Method() == listener.Method() &&
                entry.TargetReference().Get() == listener.TargetReference().Get() && !entry.IsTargetGone()) {
                m_Listeners.erase(m_Listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // In the order the listeners were added. The pair is copied so that a listener that sets
    // the value again does not change what the later ones of this round are told.
    void NotifyChanged() {
        const T current = m_curValue;
        const T last = m_lastValue;
        const size_t count = m_Listeners.size();
        for (size_t i = 0; i < count && i < m_Listeners.size(); ++i) m_Listeners[i].Invoke(current, last);
        std::erase_if(m_Listeners, [](const WeakDelegateReference& entry) { return entry.IsTargetGone(); });
    }

    T m_curValue;
    T m_lastValue;
    std::vector<WeakDelegateReference> m_Listeners;
};

} // namespace game
