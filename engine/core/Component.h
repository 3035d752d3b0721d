#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace eng {

class GameObject;
class Transform;
class FieldVisitor;

// Behaviour attached to a GameObject. Override only the hooks you need; the engine calls them
// in the order: Awake, OnEnable, Start, then Update and LateUpdate every frame, OnDisable when
// the object leaves the active hierarchy, OnDestroy at the end.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions tell the engine the component has nothing to do there, and it is not
    // asked again; an override never calls them.
    virtual void Update(float dt);
    virtual void LateUpdate();
    virtual void OnDestroy() {}

    // Scene-set fields, listed once for the loader, the inspector and state dumps.
    virtual void Reflect(FieldVisitor& /*fields*/) {}
    // The registered type name (the factory's key); components declare it with ENG_COMPONENT.
    virtual std::string_view TypeName() const { return "Component"; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed sequences run by the frame loop on this component; all stop when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine registered by name for this component's type; none when unknown.
    RoutineHandle StartRoutine(std::string_view name);
    // The same for a routine registered with one float argument ("WalkIn" with its duration).
    RoutineHandle StartRoutine(std::string_view name, float argument);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableDelivered = false; // OnEnable ran and OnDisable is owed
    bool _destroying = false;
    int _liveIndex = -1; // slot in the engine's update list
};

} // namespace eng

// Inside a component class: names the type for the factory and the inspector.
#define ENG_COMPONENT(Type)                              \
public:                                                  \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view TypeName() const override { return kTypeName; }

// Component's lookups are defined there, once GameObject is complete.
#include "engine/core/GameObject.h"
