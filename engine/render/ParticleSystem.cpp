#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

namespace {
// A zero or negative duration would start a new cycle every frame.
constexpr float kShortestCycle = 0.001f;
} // namespace

void ParticleSystem::Reflect(FieldVisitor& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("startColor2", startColor2);
    f("randomBetweenTwoColors", randomBetweenTwoColors);
    f("rateOverTime", rateOverTime);
    f("burstCount", burstCount);
    f("maxParticles", maxParticles);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // A system whose last cycle has ended but whose particles still fly passes this test and
    // starts anew.
    if (_playing && _emitting) return;
    _playing = true;
    StartCycle();
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitting = false;
}

void ParticleSystem::StartCycle() {
    _emitting = true;
    _cycleTime = 0.0f;
    _toEmit = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Update(float dt) {
    for (Particle& p : _particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before the emission below, so their places can be filled in the same
    // frame.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        // At a rate of 10 and a dt of 0.125 this adds 1.25: one particle is emitted and 0.25
        // carried over. Without the carry, low rates would never emit.
        _toEmit += std::max(rateOverTime, 0.0f) * dt;
        // Capped before converting, so a huge rate cannot overflow the count.
        const float room = static_cast<float>(std::max(maxParticles - particleCount(), 0));
        const int count = static_cast<int>(std::min(std::floor(_toEmit), room));
        _toEmit -= static_cast<float>(count);
        Emit(count);
        _cycleTime += dt;
        if (_cycleTime >= std::max(duration, kShortestCycle)) {
            if (looping)
                StartCycle();
            else
                _emitting = false;
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Emit(int count) {
    // The room is negative if maxParticles was lowered below the current count; the next line
    // covers that too.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    // Particles copy this position, so those in flight do not follow the object.
    const glm::vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) {
        const float angle = Random::Range(0.0f, glm::two_pi<float>());
        const glm::vec3 velocity = glm::vec3(std::cos(angle), std::sin(angle), 0.0f) * startSpeed;
        _particles.push_back({origin, velocity, NextColor(), startSize, 0.0f, startLifetime});
    }
}

void ParticleSystem::SetStartColor(const Color& color) {
    startColor = color;
    randomBetweenTwoColors = false;
}

void ParticleSystem::SetStartColor(const Color& a, const Color& b) {
    startColor = a;
    startColor2 = b;
    randomBetweenTwoColors = true;
}

Color ParticleSystem::NextColor() const {
    if (!randomBetweenTwoColors) return startColor;
    // One random number blends all channels together: 0.25 gives a colour a quarter of the way
    // from startColor to startColor2.
    return Color(glm::mix(startColor.ToVec4(), startColor2.ToVec4(), Random::value()));
}

} // namespace eng
