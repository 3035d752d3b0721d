#include "engine/audio/AudioSource.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::AudioClip;
using eng::AudioSource;

class AudioSourceTest : public testsupport::EngineTest {
protected:
    AudioSourceTest() { source = eng::GameObject::Create("Speaker")->AddComponent<AudioSource>(); }

    AudioSource* source = nullptr;
    // Half a second is 30 frames, so the tests look at frame 29, when it must still play, and at
    // frame 31, when it must be over.
    AudioClip halfSecond{"blip", "sounds/blip.wav", 0.5f, false};
};

TEST_F(AudioSourceTest, Play_IsPlayingForTheClipsLengthInGameTime) {
    source->SetClip(&halfSecond);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->time(), 29.0f / 60.0f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, Loop_PlaysUntilStopped) {
    source->SetClip(&halfSecond);
    source->SetLoop(true);
    source->Play();
    Frames(100);
    EXPECT_TRUE(source->IsPlaying());
    // 100 frames are 1.667 s; three whole passes take 1.5 s of that, which leaves about 0.167 s
    // into the next one.
    EXPECT_NEAR(source->time(), 100.0f / 60.0f - 1.5f, 1e-3f) << "the fourth pass";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, Play_WhilePlaying_StartsAgainFromTheBeginning) {
    source->SetClip(&halfSecond);
    source->Play();
    Frames(20);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // 45 frames are 0.75 s, longer than the clip, so it can still be playing only if the second
    // Play reset the time.
    Frames(25);
    EXPECT_TRUE(source->IsPlaying()) << "45 frames after the first start, 25 after the second";
}

TEST_F(AudioSourceTest, SetClip_AnotherClip_StopsWhatPlays) {
    AudioClip other{"other", "sounds/other.wav", 2.0f, false};
    source->SetClip(&halfSecond);
    source->Play();
    source->SetClip(&halfSecond);
    EXPECT_TRUE(source->IsPlaying()) << "the same clip again changes nothing";
    source->SetClip(&other);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->clip(), &other);
}

TEST_F(AudioSourceTest, Play_WithoutAPlayableClip_StaysSilent) {
    AudioClip missing{"gone", "sounds/gone.wav", 0.0f, true};
    // Not missing, but its length is 0, and that alone keeps it from playing here.
    AudioClip unknownLength{"song", "sounds/song.ogg", 0.0f, false};
    for (AudioClip* clip : {static_cast<AudioClip*>(nullptr), &missing, &unknownLength}) {
        source->SetClip(clip);
        source->Play();
        EXPECT_FALSE(source->IsPlaying()) << (clip ? clip->Name() : "no clip");
    }
}

TEST_F(AudioSourceTest, DisabledSource_WarnsInsteadOfPlaying_AndDisablingSilences) {
    source->SetClip(&halfSecond);
    source->SetLoop(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());

    eng::LogCapture log;
    // The source still has its clip and loop setting, so being disabled is the only reason left
    // for this Play to fail.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'Speaker' is disabled or inactive"));

    source->SetEnabled(true);
    // Starts the loop again so that deactivating the object has something to silence.
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SetVolume_IsClampedToTheUnitRange) {
    const struct { float set, expected; } cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {4.0f, 1.0f}};
    for (const auto& c : cases) {
        source->SetVolume(c.set);
        EXPECT_FLOAT_EQ(source->volume(), c.expected) << c.set;
    }
}

TEST_F(AudioSourceTest, WavFromResources_PlaysForTheLengthInItsHeader) {
    // The resource root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const std::filesystem::path oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(TD_TEST_DATA_DIR);
    auto* beep = eng::Resources::Load<AudioClip>("clip:beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    source->SetClip(beep);
    source->Play();
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());

    eng::LogCapture log;
    auto* missing = eng::Resources::Load<AudioClip>("clip:no_such_sound");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->missing());
    EXPECT_FLOAT_EQ(missing->length(), 0.0f);
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    eng::Resources::Load<AudioClip>("clip:no_such_sound");
    EXPECT_EQ(log.Count("no_such_sound"), 1) << "logged once";
    eng::Resources::SetRoot(oldRoot);
}

} // namespace
