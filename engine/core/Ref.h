#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// A handle kept across frames: it turns false the moment its object is destroyed.
// T may be an Object type or an interface implemented by one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : _ptr(ptr) {
        if (const Object* obj = AsObject(ptr)) _life = obj->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _life.expired() ? nullptr : _ptr; }
    explicit operator bool() const { return !_life.expired(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    static const Object* AsObject(T* ptr) {
        if (!ptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(ptr);
        else
            return dynamic_cast<const Object*>(ptr);
    }

    T* _ptr = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace eng
