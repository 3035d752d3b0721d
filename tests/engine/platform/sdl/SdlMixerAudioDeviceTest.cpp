#include "engine/platform/sdl/SdlMixerAudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;
using eng::AudioDevice;
using eng::SdlMixerAudioDevice;
using Clock = std::chrono::steady_clock;

constexpr float kBeepLength = 0.5f; // tests/data/sounds/beep.wav
constexpr int kToneFrames = 11025;  // a quarter second at the mixer's own rate
// Well below the 16-bit limit of 32767, so full volume cannot clip, and half volume gives a whole
// number, 4000.
constexpr int kToneLevel = 8000;

// Sets an environment variable for one scope; CTest runs every case in its own process.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Writes the lowest `bytes` bytes of the value, lowest first, whatever the byte order of the host.
// 44100 is 0xAC44, so with four bytes it becomes 44 AC 00 00.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 441 Hz square wave already in the mixer's format, so its samples reach the output unconverted.
void WriteTone(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::uint32_t dataBytes = kToneFrames * 4;
    out.write("RIFF", 4);
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2);         // PCM
    WriteLittleEndian(out, 2, 2);         // stereo
    WriteLittleEndian(out, 44100, 4);     // frames per second
    WriteLittleEndian(out, 44100 * 4, 4); // bytes per second
    WriteLittleEndian(out, 4, 2);         // bytes per frame
    WriteLittleEndian(out, 16, 2);        // bits per sample
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (int frame = 0; frame < kToneFrames; ++frame) {
        const auto sample =
            static_cast<std::uint16_t>(static_cast<std::int16_t>((frame / 50) % 2 ? -kToneLevel : kToneLevel));
        WriteLittleEndian(out, sample, 2);
        WriteLittleEndian(out, sample, 2);
    }
}

// Polls until `done` or the timeout; true when it came true.
bool WaitFor(const std::function<bool()>& done, double seconds) {
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // wait.
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is asked before the clock, so one that already holds succeeds even with a
    // timeout of zero, and one that came true during the last sleep still counts.
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// An asset root of its own: the shipped beep, a tone with known samples and a file that is not
// sound. The driver is pinned here too, so a machine with a sound card stays quiet.
class SdlMixerAudioDeviceTest : public ::testing::Test {
protected:
    // As a member it is set before SetUp and restored after TearDown. A test that sets the same
    // variable in an inner scope falls back to "dummy" when that scope ends.
    ScopedEnv dummyDriver{"SDL_AUDIODRIVER", "dummy"};

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = ::testing::TempDir() + "tumbledown-mixer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "sounds");
        fs::copy_file(fs::path(TD_TEST_DATA_DIR) / "sounds/beep.wav", folder / "sounds/beep.wav");
        WriteTone(folder / "sounds/tone.wav");
        std::ofstream(folder / "sounds/broken.wav") << "not a sound";
        fs::create_directories(folder / "music");
        fs::copy_file(fs::path(TD_ASSET_DIR) / "music/title.ogg", folder / "music/tune.ogg");
        std::ofstream(folder / "music/broken.ogg") << "not a sound either";
        // The old root has to be read before SetRoot replaces it, or TearDown would have nothing
        // to go back to.
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(folder);
    }

    void TearDown() override {
        eng::Resources::SetRoot(oldRoot);
        // With an error code, a folder that cannot be removed does not throw and so does not fail
        // a test that has already done its work.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Names are given relative to the sounds folder unless they start with "music/", and without
    // an extension. A clip object is expected even for a missing or broken file: those faults only
    // show when the clip is played.
    static AudioClip& Clip(const char* name) {
        auto* clip = eng::Resources::Load<AudioClip>(name);
        EXPECT_NE(clip, nullptr) << name;
        return *clip;
    }

    // ASSERT macros return without a value, so they cannot be used in a function that returns one.
    // This one only records the failure, and a caller that goes on to use the device checks the
    // pointer itself.
    static std::unique_ptr<SdlMixerAudioDevice> OpenDevice() {
        std::string error;
        auto device = SdlMixerAudioDevice::Open(error);
        EXPECT_NE(device, nullptr) << error;
        return device;
    }

    fs::path folder;
    fs::path oldRoot;
};

TEST_F(SdlMixerAudioDeviceTest, AClipPlaysForItsLengthAndItsVoiceIsNeverReused) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    AudioClip& beep = Clip("beep");
    ASSERT_FLOAT_EQ(beep.length(), kBeepLength);

    // Taken before Play, so the elapsed time is an upper bound for the playback time compared with
    // it below.
    const auto start = Clock::now();
    const AudioDevice::Voice first = device->Play(beep, false, 1.0f);
    ASSERT_NE(first, AudioDevice::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(first));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const float time = device->PlaybackTime(first);
    // The voice's clock must have covered the whole sleep, yet must not run ahead of the real time
    // since the call.
    EXPECT_GE(time, 0.1f);
    EXPECT_LE(time, SecondsSince(start));

    // Three seconds for a half-second sound leaves room for a slow machine; the wait ends as soon
    // as the voice does.
    ASSERT_TRUE(WaitFor([&] { return !device->IsPlaying(first); }, 3.0));
    // The lower bound catches a voice that ends too soon. A tenth of a second is allowed, so an
    // end reported after a little more than 0.4 s still passes.
    EXPECT_GT(SecondsSince(start), kBeepLength - 0.1);
    EXPECT_FLOAT_EQ(device->PlaybackTime(first), 0.0f);

    // The next sound takes the same channel; the old voice must not reach it.
    const AudioDevice::Voice second = device->Play(beep, false, 1.0f);
    // With the first voice finished, these calls through its old id must change nothing. Had
    // Stop(first) reached the shared channel, the second voice would no longer be playing.
    ASSERT_NE(second, AudioDevice::kNoVoice);
    EXPECT_NE(second, first);
    device->Stop(first);
    device->SetVolume(first, 0.0f);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(second);
    EXPECT_FALSE(device->IsPlaying(second));

    // The same check for a voice that was ended by Stop instead of by running out: its id must not
    // reach the sound that follows it either.
    const AudioDevice::Voice third = device->Play(beep, false, 1.0f);
    EXPECT_NE(third, second);
    device->Stop(second);
    EXPECT_TRUE(device->IsPlaying(third)) << "a stopped voice's id stays dead";
}

TEST_F(SdlMixerAudioDeviceTest, ALoopPlaysOnPastItsLengthWithItsTimeWrappedUntilStopped) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    const AudioDevice::Voice loop = device->Play(Clip("beep"), true, 1.0f);
    ASSERT_NE(loop, AudioDevice::kNoVoice);
    // Taken after Play returned, so this clock may lag a little behind the voice's; the tolerance
    // below covers that.
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    EXPECT_TRUE(device->IsPlaying(loop));
    const float time = device->PlaybackTime(loop);
    // After about 0.7 s the half-second clip is in its second round, so the expected time is about
    // 0.7 - 0.5 = 0.2 s.
    const double expected = std::fmod(SecondsSince(start), kBeepLength);
    EXPECT_LT(time, kBeepLength);
    EXPECT_NEAR(time, expected, 0.05);

    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    EXPECT_FLOAT_EQ(device->PlaybackTime(loop), 0.0f);
}

TEST_F(SdlMixerAudioDeviceTest, MoreSoundsThanChannelsAllPlay) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    std::vector<AudioDevice::Voice> voices;
    // SDL_mixer starts with 8 channels by default, so 40 voices at once need more to be allocated.
    // They loop so that none can end by itself before the check.
    for (int i = 0; i < 40; ++i) voices.push_back(device->Play(Clip("beep"), true, 0.1f));
    for (AudioDevice::Voice voice : voices) EXPECT_TRUE(device->IsPlaying(voice)) << voice;
}

TEST_F(SdlMixerAudioDeviceTest, AClipThatCannotPlayGivesNoVoiceAndIsLoggedOnce) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    const struct {
        const char* clip;
        const char* logged;
    } cases[] = {{"no_such_sound", "sound 'no_such_sound' is missing"}, {"broken", "sound 'broken' cannot be played"}};
    for (const auto& c : cases) {
        AudioClip& clip = Clip(c.clip);
        eng::LogCapture log;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(device->Play(clip, false, 1.0f), AudioDevice::kNoVoice) << c.clip;
        EXPECT_EQ(log.Count(c.logged), 1) << c.clip;
    }
    EXPECT_NE(device->Play(Clip("beep"), false, 1.0f), AudioDevice::kNoVoice) << "the device still plays";
}

// Music streams from its file: it sounds at once, at the volume set meanwhile, and the mixer has
// one music stream, so a new track (or the same one again) ends the voice before it.
TEST_F(SdlMixerAudioDeviceTest, MusicStreamsAtOnceOneTrackAtATime) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    AudioClip& tune = Clip("music/tune");
    const AudioDevice::Voice first = device->Play(tune, true, 1.0f);
    ASSERT_NE(first, AudioDevice::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(first));
    // Sent straight after Play, perhaps before any of the track has been mixed; the voice has to
    // accept a new volume at that point and still start.
    device->SetVolume(first, 0.5f);
    // IsPlaying is already true when Play returns, so it does not show that sound is flowing. A
    // playback time above zero does.
    ASSERT_TRUE(WaitFor([&] { return device->PlaybackTime(first) > 0.0f; }, 1.0)) << "it reached the mixer";

    // Even the same clip gets a new voice. The old one has to read as ended at once, though the
    // mixer's single music stream is busy again.
    const AudioDevice::Voice second = device->Play(tune, true, 1.0f);
    ASSERT_NE(second, AudioDevice::kNoVoice);
    EXPECT_NE(second, first);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_FLOAT_EQ(device->PlaybackTime(first), 0.0f);
    device->Stop(first);
    EXPECT_TRUE(device->IsPlaying(second)) << "stopping the ended voice leaves the new one alone";
    // Another call through the ended voice, this time while the second still plays; nothing is
    // asserted about its effect here.
    device->SetVolume(first, 0.0f);
    device->Stop(second);
    EXPECT_FALSE(device->IsPlaying(second));

    // Effects play beside the music.
    const AudioDevice::Voice music = device->Play(tune, false, 1.0f);
    const AudioDevice::Voice beep = device->Play(Clip("beep"), false, 1.0f);
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(beep));
    device->Stop(beep);
    EXPECT_TRUE(device->IsPlaying(music));
}

TEST_F(SdlMixerAudioDeviceTest, MusicThatCannotOpenGivesNoVoiceAndIsLoggedOnce) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    eng::LogCapture log;
    // Here the clip is looked up inside the capture, each time by name; the message must still
    // appear once for the three tries.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device->Play(Clip("music/broken"), true, 1.0f), AudioDevice::kNoVoice);
    EXPECT_EQ(log.Count("sound 'music/broken' cannot be played"), 1);
    EXPECT_NE(device->Play(Clip("music/tune"), true, 1.0f), AudioDevice::kNoVoice) << "other music still plays";
}

// Closing while a track plays leaves nothing behind: the next device plays it anew.
TEST_F(SdlMixerAudioDeviceTest, ClosingWhileMusicPlaysLeavesNothingBehind) {
    // The device is destroyed at the end of each round, so rounds two and three open and play
    // after a close that came in the middle of a track.
    for (int round = 0; round < 3; ++round) {
        auto device = OpenDevice();
        ASSERT_NE(device, nullptr);
        const AudioDevice::Voice voice = device->Play(Clip("music/tune"), true, 1.0f);
        ASSERT_NE(voice, AudioDevice::kNoVoice) << round;
        // Waits until the track is really being mixed; closing earlier would not test the
        // interesting case.
        ASSERT_TRUE(WaitFor([&] { return device->PlaybackTime(voice) > 0.0f; }, 1.0)) << round;
    }
}

// The disk driver writes the mixed output to a file faster than real time, so the samples show
// what the voice's volume did.
TEST_F(SdlMixerAudioDeviceTest, VolumeScalesTheSamplesAndIsClamped) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float play;
        std::optional<float> set; // set while the loop plays
        int peak;
    } cases[] = {
        {1.0f, {}, kToneLevel}, {0.5f, {}, kToneLevel / 2}, {3.0f, {}, kToneLevel}, {0.0f, {}, 0}, {-2.0f, {}, 0},
        {kNaN, {}, 0},          {0.0f, 5.0f, kToneLevel},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row << " play " << c.play);
        const fs::path output = folder / ("out" + std::to_string(row++) + ".raw");
        {
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
            ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
            auto device = OpenDevice();
            ASSERT_NE(device, nullptr);
            const AudioDevice::Voice voice = device->Play(Clip("tone"), c.set.has_value(), c.play);
            ASSERT_NE(voice, AudioDevice::kNoVoice);
            if (c.set) {
                device->SetVolume(voice, *c.set);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                device->Stop(voice);
            } else {
                ASSERT_TRUE(WaitFor([&] { return !device->IsPlaying(voice); }, 5.0));
            }
        }
        std::ifstream in(output, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int peak = 0;
        long first = -1, last = -1;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            if (sample == 0) continue;
            peak = std::max(peak, std::abs(int(sample)));
            const long frame = static_cast<long>(i / 4);
            if (first < 0) first = frame;
            last = frame;
        }
        EXPECT_NEAR(peak, c.peak, 1);
        if (!c.set && c.peak > 0) {
            EXPECT_EQ(last - first + 1, kToneFrames) << "every frame, once";
        }
    }
}

// The music's own volume, as the "Music" setting uses it: silence at 0, sound at 1, also when
// set while the track plays.
TEST_F(SdlMixerAudioDeviceTest, MusicVolumeReachesTheOutput) {
    // The first two rows fix the volume at Play, the other two change it straight afterwards, in
    // both directions.
    const struct {
        float play;
        std::optional<float> set;
        bool heard;
    } cases[] = {{1.0f, {}, true}, {0.0f, {}, false}, {0.0f, 1.0f, true}, {1.0f, 0.0f, false}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        const fs::path output = folder / ("music" + std::to_string(row++) + ".raw");
        {
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
            ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
            auto device = OpenDevice();
            ASSERT_NE(device, nullptr);
            const AudioDevice::Voice voice = device->Play(Clip("music/tune"), true, c.play);
            ASSERT_NE(voice, AudioDevice::kNoVoice);
            if (c.set) device->SetVolume(voice, *c.set);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::ifstream in(output, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Makes sure there is something to look at: an empty file would pass as silence. At 4
        // bytes a frame and 44100 frames a second, 65536 bytes are about 0.37 s of sound.
        ASSERT_GT(bytes.size(), 65536u) << "the disk driver wrote the mix";
        // The second half only: the buffers mixed before a change of volume are long written by then.
        const auto tail = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2);
        // A silent 16-bit sample is two zero bytes, so bytes can be checked without putting
        // samples together.
        const bool heard = std::any_of(tail, bytes.end(), [](char b) { return b != 0; });
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(SdlMixerAudioDeviceTest, OneDeviceAtATimeAndItOpensAgainAfterClosing) {
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    std::string error;
    // The first device is still open here, so the refusal has to come with a reason and must not
    // disturb it; the next Play shows that it still works.
    EXPECT_EQ(SdlMixerAudioDevice::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    const AudioDevice::Voice old = device->Play(Clip("beep"), true, 1.0f);
    // The old device has to be gone before the next is opened. A plain assignment would call
    // OpenDevice first, while the old one was still alive, and get null.
    device.reset();

    device = OpenDevice();
    ASSERT_NE(device, nullptr);
    const AudioDevice::Voice voice = device->Play(Clip("beep"), true, 1.0f);
    ASSERT_NE(voice, AudioDevice::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Voice ids must not start over with a new device, or the old id could match the new voice and
    // Stop(old) would silence it.
    EXPECT_FALSE(device->IsPlaying(old)) << "a voice of the closed device names nothing here";
    device->Stop(old);
    EXPECT_TRUE(device->IsPlaying(voice));
}

TEST_F(SdlMixerAudioDeviceTest, AnUnknownDriverGivesNoDeviceAndAnError) {
    {
        // Hides the fixture's "dummy" for this block only; the open after the block runs on the
        // dummy driver again.
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        std::string error;
        EXPECT_EQ(SdlMixerAudioDevice::Open(error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(OpenDevice(), nullptr) << "a failed open leaves nothing half open";
}

TEST_F(SdlMixerAudioDeviceTest, AnAudioSourcePlaysThroughTheInstalledDevice) {
    // The audio source needs a running engine around it, but no window, so the headless platform
    // will do.
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    auto device = OpenDevice();
    ASSERT_NE(device, nullptr);
    // Ownership passes to the engine here; the local pointer is null from now on.
    eng::AudioDevice::Install(std::move(device));
    // Removes the device even if the test stops early. It is declared after the engine and
    // therefore destroyed before it, so the device is gone while the engine still exists.
    struct Uninstall {
        ~Uninstall() { eng::AudioDevice::Install(nullptr); }
    } uninstall;

    auto* source = eng::GameObject::Create("Speaker")->AddComponent<eng::AudioSource>();
    source->SetClip(&Clip("beep"));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The source's own time has to move on, which shows that it reads the device's voice and not
    // just a flag set by Play.
    EXPECT_GT(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
