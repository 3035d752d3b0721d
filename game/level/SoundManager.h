#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"

namespace game {

// The one place that plays audio: a looping music player and a fixed set of effect players.
// The first one created stays for good (the music carries on across scenes); a later scene's
// own sound manager hands its music to it and removes itself. The player's "Sound" and "Music" settings silence the
// effects and the music.
class SoundManager : public eng::Component {
    ENG_COMPONENT(SoundManager)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;

    // The sound manager in use, or none.
    static SoundManager* instance() { return _instance.Get(); }

    // Loops `audioClip` on the music player from its beginning, even when it already plays.
    void PlayBackGroundMusic(eng::AudioClip* audioClip);
    // Plays once on the first idle effect player; dropped when all are busy or sound is off.
    void PlaySoundEffect(eng::AudioClip* audioClip, float volume);
    // Reads the settings again: music off mutes the music where it is (on resumes it there);
    // sound off stops the effects that play.
    void ApplySettings();

    eng::Ref<eng::AudioSource> bgmPlayer;
    eng::Ref<eng::AudioClip> bgm;
    // In priority order; as many effects as players can sound at once.
    std::vector<eng::Ref<eng::AudioSource>> sfxPlayers;

private:
    // A later scene's music: played unless it is already what plays.
    void HandOverMusic(eng::AudioClip* audioClip);

    static inline eng::Ref<SoundManager> _instance;

    // The music player's own volume, given back when music is turned on again.
    float _musicVolume = 1.0f;
    bool _soundOn = true;
};

} // namespace game
