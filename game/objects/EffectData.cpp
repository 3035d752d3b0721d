/*
 * Starts the particle systems and stamps the time, which CanDestroy later compares with the
 * lifetime.
 */
#include "game/objects/EffectData.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void EffectData::Reflect(eng::FieldVisitor& f) {
    f("_destoryTime", _destoryTime);
    f("_particles", _particles);
}

void EffectData::PlayEffect() {
    _currentTime = eng::Time::time();
    for (const auto& particles : _particles)
        if (particles) particles->Play();
}

// Played at 10 with 5 s: false at 15, true at 15.1.
bool EffectData::CanDestroy() const { return _destoryTime < eng::Time::time() - _currentTime; }

} // namespace game
