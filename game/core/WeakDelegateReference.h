#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// Which method a handler calls: a member-function or free-function pointer tagged by its exact
// type. Taking &Derived::OnX of a method that Base declares already yields Base's pointer, so a
// method reached through a derived class is the same method as its declaring class's.
class MethodIdentity {
public:
    MethodIdentity() = default;

    template <class M>
    static MethodIdentity Of(M method) {
        static_assert(sizeof(M) <= kSize && std::is_trivially_copyable_v<M>);
        MethodIdentity id;
        id._type = &kTag<M>;
        id._equal = [](const MethodIdentity& a, const MethodIdentity& b) { return a.As<M>() == b.As<M>(); };
        std::memcpy(id._bits, &method, sizeof(M));
        return id;
    }

    template <class M>
    M As() const {
        M method;
        std::memcpy(&method, _bits, sizeof(M));
        return method;
    }

    friend bool operator==(const MethodIdentity& a, const MethodIdentity& b) {
        return a._type == b._type && (!a._type || a._equal(a, b));
    }

private:
    // Not const, so no two tags can be folded into one address.
    template <class M>
    static inline char kTag = 0;
    // Room for any member-function pointer, virtual or through multiple bases.
    static constexpr size_t kSize = 4 * sizeof(void*);

    const void* _type = nullptr;
    bool (*_equal)(const MethodIdentity&, const MethodIdentity&) = nullptr;
    alignas(std::max_align_t) unsigned char _bits[kSize] = {};
};

// One registered handler: a weak reference to the object it is called on (none for a free
// function) and the method. It never keeps its target alive; once the target is destroyed the
// handler does nothing.
class WeakDelegateReference {
public:
    // A member function on `target`. A null target counts as an object already gone.
    template <class T, class C, class... P>
    requires std::derived_from<T, C> && std::derived_from<T, eng::Object>
    void Set(T* target, void (C::*method)(P...)) {
        CheckParameters<P...>();
        _target = eng::Ref<eng::Object>(static_cast<eng::Object*>(target));
        _receiver = static_cast<C*>(target);
        _hasTarget = true;
        _method = MethodIdentity::Of(method);
        _signature = SignatureTag<std::remove_cvref_t<P>...>();
        _call = reinterpret_cast<ErasedCall>(&CallMember<C, P...>);
    }

    template <class... P>
    void Set(void (*function)(P...)) {
        CheckParameters<P...>();
        _target = nullptr;
        _receiver = nullptr;
        _hasTarget = false;
        _method = MethodIdentity::Of(function);
        _signature = SignatureTag<std::remove_cvref_t<P>...>();
        _call = reinterpret_cast<ErasedCall>(&CallFunction<P...>);
    }

    // Calls the handler unless its target has gone. Arguments of another list than the
    // handler's are ignored rather than misread.
    template <class... A>
    void Invoke(const A&... args) const {
        if (!_call || _signature != SignatureTag<A...>() || IsTargetGone()) return;
        // Copies first: the handler may add or remove registrations, moving this entry.
        const MethodIdentity method = _method;
        void* receiver = _receiver;
        reinterpret_cast<Call<A...>>(_call)(method, receiver, args...);
    }

    // Empty for a free function.
    const eng::Ref<eng::Object>& TargetReference() const { return _target; }
    const MethodIdentity& Method() const { return _method; }
    bool HasTarget() const { return _hasTarget; }
    bool IsTargetGone() const { return _hasTarget && !_target; }

private:
    using ErasedCall = void (*)();
    template <class... A>
    using Call = void (*)(const MethodIdentity&, void*, const A&...);

    template <class... A>
    static inline char kSignature = 0;
    template <class... A>
    static const void* SignatureTag() {
        return &kSignature<A...>;
    }

    template <class... P>
    static constexpr void CheckParameters() {
        static_assert(((!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)&&...),
                      "handlers take their arguments by value or by const reference");
    }

    template <class C, class... P>
    static void CallMember(const MethodIdentity& method, void* receiver, const std::remove_cvref_t<P>&... args) {
        (static_cast<C*>(receiver)->*method.As<void (C::*)(P...)>())(args...);
    }
    template <class... P>
    static void CallFunction(const MethodIdentity& method, void*, const std::remove_cvref_t<P>&... args) {
        method.As<void (*)(P...)>()(args...);
    }

    eng::Ref<eng::Object> _target;
    void* _receiver = nullptr; // the target as the method's class sees it
    bool _hasTarget = false;
    MethodIdentity _method;
    const void* _signature = nullptr;
    ErasedCall _call = nullptr;
};

} // namespace game
