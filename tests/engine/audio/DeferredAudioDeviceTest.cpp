#include "engine/audio/DeferredAudioDevice.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/AudioClip.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::AudioClip;
using eng::AudioDevice;
using eng::DeferredAudioDevice;

// The sound card as the game sees it: what it was asked to play, at what volume, and what it
// stopped. Its voices count from 1, as the mixer's do.
class FakeDevice final : public AudioDevice {
public:
    struct Sound {
        std::string clip;
        bool loop = false;
        float volume = 0.0f;
        bool playing = true;
    };
    std::map<Voice, Sound>* sounds;
    bool refuse = false;

    explicit FakeDevice(std::map<Voice, Sound>& record) : sounds(&record) {}
    Voice Play(const AudioClip& clip, bool loop, float volume) override {
        if (refuse) return kNoVoice;
        const Voice voice = static_cast<Voice>(sounds->size()) + 1;
        (*sounds)[voice] = {clip.Name(), loop, volume};
        return voice;
    }
    void Stop(Voice voice) override {
        if (sounds->contains(voice)) (*sounds)[voice].playing = false;
    }
    bool IsPlaying(Voice voice) const override { return sounds->contains(voice) && sounds->at(voice).playing; }
    void SetVolume(Voice voice, float volume) override {
        if (sounds->contains(voice)) (*sounds)[voice].volume = volume;
    }
    float PlaybackTime(Voice voice) const override { return IsPlaying(voice) ? 0.25f : 0.0f; }
};

class DeferredAudioDeviceTest : public testsupport::EngineTest {
protected:
    std::unique_ptr<FakeDevice> Card() { return std::make_unique<FakeDevice>(played); }

    DeferredAudioDevice deferred;
    std::map<AudioDevice::Voice, FakeDevice::Sound> played;
    AudioClip music{"music/title", "music/title.ogg", 0.0f, false};
    AudioClip click{"ui_click", "sounds/ui_click.wav", 0.1f, false};
    AudioClip missing{"nothing", "sounds/nothing.wav", 0.0f, true};
};

// Before the card: sounds keep their time silently. At Attach only the loops still playing go
// on, on the card, at the volume set meanwhile, and their voices now follow the card's.
TEST_F(DeferredAudioDeviceTest, LoopsPlayedBeforeTheCardStartOnItAndTheRestEnd) {
    const AudioDevice::Voice title = deferred.Play(music, true, 1.0f);
    const AudioDevice::Voice stopped = deferred.Play(music, true, 1.0f);
    const AudioDevice::Voice effect = deferred.Play(click, false, 1.0f);
    EXPECT_EQ(deferred.Play(missing, false, 1.0f), AudioDevice::kNoVoice) << "as on a real device";
    for (AudioDevice::Voice voice : {title, stopped, effect}) {
        EXPECT_NE(voice, AudioDevice::kNoVoice);
        EXPECT_TRUE(deferred.IsPlaying(voice));
    }
    EXPECT_NE(title, stopped);
    deferred.Stop(stopped);
    deferred.SetVolume(title, 0.0f); // the "Music" setting is off
    Frames(3);
    EXPECT_GT(deferred.PlaybackTime(title), 0.0f);
    EXPECT_TRUE(played.empty());

    deferred.Attach(Card());
    ASSERT_TRUE(deferred.attached());
    ASSERT_EQ(played.size(), 1u) << "only the loop still playing";
    const FakeDevice::Sound& sound = played.begin()->second;
    EXPECT_EQ(sound.clip, "music/title");
    EXPECT_TRUE(sound.loop);
    EXPECT_FLOAT_EQ(sound.volume, 0.0f);
    EXPECT_TRUE(deferred.IsPlaying(title));
    EXPECT_FALSE(deferred.IsPlaying(effect)) << "an effect is not played late";
    EXPECT_FALSE(deferred.IsPlaying(stopped));
    EXPECT_FLOAT_EQ(deferred.PlaybackTime(title), 0.25f) << "the card's time";

    deferred.SetVolume(title, 0.8f);
    EXPECT_FLOAT_EQ(played.begin()->second.volume, 0.8f);
    deferred.Stop(title);
    EXPECT_FALSE(played.begin()->second.playing);
    EXPECT_FALSE(deferred.IsPlaying(title));
}

// After Attach everything goes straight to the card, and a voice from before never names one of
// the card's, whatever numbers it gives out.
TEST_F(DeferredAudioDeviceTest, AfterTheCardVoicesAreItsOwnAndNeverMeetEarlyOnes) {
    const AudioDevice::Voice early = deferred.Play(click, false, 1.0f);
    deferred.Attach(Card());
    const AudioDevice::Voice later = deferred.Play(click, false, 0.5f);
    ASSERT_NE(later, AudioDevice::kNoVoice);
    EXPECT_NE(later, early);
    ASSERT_TRUE(played.contains(later));
    EXPECT_FLOAT_EQ(played[later].volume, 0.5f);
    EXPECT_TRUE(deferred.IsPlaying(later));
    deferred.Stop(early);
    EXPECT_TRUE(deferred.IsPlaying(later));
    deferred.Stop(later);
    EXPECT_FALSE(deferred.IsPlaying(later));
}

// A card that cannot play the loop ends its voice; a second card is not taken.
TEST_F(DeferredAudioDeviceTest, ALoopTheCardRefusesEndsAndOnlyTheFirstCardCounts) {
    const AudioDevice::Voice title = deferred.Play(music, true, 1.0f);
    auto card = Card();
    card->refuse = true;
    deferred.Attach(std::move(card));
    EXPECT_FALSE(deferred.IsPlaying(title));
    EXPECT_EQ(deferred.Play(music, true, 1.0f), AudioDevice::kNoVoice) << "the first card stays";
    deferred.Attach(Card());
    EXPECT_TRUE(played.empty());
}

} // namespace
