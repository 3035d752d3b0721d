/*
 * Passes a component's requests on to the current engine, which delivers the enable hooks and runs
 * the routines. Routines asked for by name are first made by the registry, then started the same
 * way as those passed in directly.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineRegistry.h"

namespace eng {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Engine& engine = Engine::Current();
    // DeliverEnable checks the hierarchy too: enabling a component on an inactive object only
    // stores the flag, and OnEnable comes when the object is activated. Disabling stops no
    // routines here, unlike deactivating the object.
    if (enabled)
        engine.DeliverEnable(*this);
    else
        engine.DeliverDisable(*this);
}

void Component::Update(float) { Engine::SkipFromNowOn(*this, Engine::kSkipsUpdate); }

void Component::LateUpdate() { Engine::SkipFromNowOn(*this, Engine::kSkipsLateUpdate); }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject && _gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    Routine routine = RoutineRegistry::Create(*this, name);
    // An unknown name is logged and gives an empty handle, so nothing is started.
    if (!routine.valid()) {
        ENG_LOG_ERROR("no routine '{}' on {}", name, TypeName());
        return {};
    }
    return StartRoutine(std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view name, float argument) {
    Routine routine = RoutineRegistry::Create(*this, name, argument);
    if (!routine.valid()) {
        ENG_LOG_ERROR("no routine '{}(float)' on {}", name, TypeName());
        return {};
    }
    return StartRoutine(std::move(routine));
}

void Component::StopAllRoutines() { Engine::Current().routines().StopAllOf(*this); }

} // namespace eng
