#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace game {

// A manager that exists once per process, created on first use or explicitly. It is a plain
// object, not a component, but an eng::Object all the same, so Refs and the event bus can
// watch it: DestroyInstance turns every Ref to it false.
template <class T>
class TSingleton : public eng::Object {
public:
    ~TSingleton() override = default;

    virtual void Init() = 0;
    // Only the manager's owner ticks it.
    virtual void Update(float deltaTime) = 0;
    virtual void Dispose() = 0;

    // Creates the instance when there is none, so a destroyed manager comes back re-initialised.
    static T& instance() {
        CreateInstance();
        return *s_instance;
    }
    static T& GetInstance() { return instance(); }

    static void CreateInstance() {
        if (s_instance) return;
        // Stored before Init: code reached from Init that asks for this manager gets this one.
        s_instance.reset(new T());
        s_instance->Init();
    }

    // The accessor still returns the instance while its Dispose runs.
    static void DestroyInstance() {
        if (!s_instance) return;
        s_instance->Dispose();
        s_instance.reset();
    }

    static bool HasInstance() { return s_instance != nullptr; }

protected:
    TSingleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
};

} // namespace game
