#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Color.h"

namespace eng {

// Emits particles from its object's position: a burst when a cycle starts and a steady rate
// during it. Particles fly straight at the start speed in a random direction of the xy plane
// and die when their lifetime is up, whether or not the system still plays.
class ParticleSystem : public Component {
    ENG_COMPONENT(ParticleSystem)

public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    void Reflect(FieldVisitor& f) override;
    void OnEnable() override;
    void Update(float dt) override;

    // Starts a cycle; nothing while it already emits.
    void Play();
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    // Removes every particle now.
    void Clear() { _particles.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // From Play until Stop, or until a cycle that does not loop has ended and its last
    // particle has died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    // Every particle takes `color`.
    void SetStartColor(const Color& color);
    // Each particle takes a random blend between the two.
    void SetStartColor(const Color& a, const Color& b);

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor;
    Color startColor2;
    bool randomBetweenTwoColors = false;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 1000;

private:
    void StartCycle();
    Color NextColor() const;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _toEmit = 0.0f; // fractional particles carried from frame to frame
};

} // namespace eng
