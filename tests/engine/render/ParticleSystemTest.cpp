/*
 * Drives a particle system frame by frame and checks its counts, ages, positions and colours. The
 * fixture seeds the random generator and builds one system with a half-second lifetime that does
 * not start by itself, so a test sets its fields before calling Emit or Play. Frames then advances
 * time in steps of 1/60 s, from which the expected numbers follow.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Color;
using eng::ParticleSystem;

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    ParticleSystemTest() {
        eng::Random::InitState(3);
        eng::GameObject* go = eng::GameObject::Create("Dust");
        // The object is inactive while the component is added, so playOnAwake can be cleared
        // before it wakes. On an active object AddComponent starts playing at once, as the last
        // test shows.
        go->SetActive(false);
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetime = 0.5f;
        go->transform()->SetPosition({2.0f, 3.0f, 0.0f});
        go->SetActive(true);
    }

    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, Emit_ParticlesAgeAndExpireAfterTheirLifetime) {
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isPlaying()) << "emitting by hand does not play the system";
    for (const auto& p : ps->particles()) EXPECT_EQ(p.position, glm::vec3(2.0f, 3.0f, 0.0f));
    // The lifetime of 0.5 s is 30 frames: after 29 the age is about 0.483 s, and two more frames
    // pass the limit.
    Frames(29);
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_NEAR(ps->particles()[0].age, 29.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(ps->particles()[0].position, glm::vec3(2.0f, 3.0f, 0.0f)), 5.0f * 29.0f / 60.0f, 1e-3f)
        << "they fly at the start speed";
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, Play_OneCycle_BurstsEmitsAtItsRateThenStopsOnceTheLastParticleDies) {
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 30.0f;
    ps->burstCount = 5;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    // The 1 s cycle is 60 frames, so frame 61 lies just past it. Particles emitted near its end
    // live about 30 frames more, which the next 31 cover.
    Frames(61);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its last particles are still in flight";
    EXPECT_GT(ps->particleCount(), 0);
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, Play_Looping_KeepsEmittingUntilStopped) {
    ps->duration = 0.25f;
    ps->rateOverTime = 60.0f;
    ps->burstCount = 2;
    ps->Play();
    Frames(120);
    EXPECT_TRUE(ps->isEmitting());
    // Steady state: half a second of the rate plus the bursts of two cycles.
    EXPECT_NEAR(ps->particleCount(), 30 + 4, 3);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    const int inFlight = ps->particleCount();
    EXPECT_GT(inFlight, 0) << "stopping lets the particles live out their lifetime";
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StartColor_RandomBetweenTwoColours_BlendsEachParticle) {
    ps->SetStartColor(Color(1.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 1.0f));
    ps->Emit(50);
    float lowest = 1.0f, highest = 0.0f;
    for (const auto& p : ps->particles()) {
        // One blend factor has to drive red and blue together: a quarter of the way gives 0.75 and
        // 0.25, which sum to 1.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(p.color.g, 0.0f);
        lowest = std::min(lowest, p.color.r);
        highest = std::max(highest, p.color.r);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);

    ps->Clear();
    ps->SetStartColor(Color(0.0f, 1.0f, 0.0f));
    ps->Emit(5);
    for (const auto& p : ps->particles()) EXPECT_EQ(p.color, Color(0.0f, 1.0f, 0.0f));
}

TEST_F(ParticleSystemTest, MaxParticles_CapsBurstsAndRate) {
    ps->maxParticles = 10;
    ps->rateOverTime = 1e9f;
    ps->burstCount = 50;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 10);
    // Five frames are well under the 30-frame lifetime, so the ten burst particles still fill the
    // cap.
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, PlayOnAwake_StartsWhenTheObjectWakes) {
    auto* other = eng::GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_FALSE(ps->isPlaying());
}

} // namespace
