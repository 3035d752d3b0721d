#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"

namespace game {

// The one place that plays audio: a looping music player and a fixed set of effect players.
// The first one created stays for good (the music carries on across scenes); a later scene's
// own sound manager removes itself.
class SoundManager : public eng::Component {
    ENG_COMPONENT(SoundManager)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;

    // The sound manager in use, or none.
    static SoundManager* instance() { return _instance.Get(); }

    // Loops `audioClip` on the music player from its beginning, even when it already plays.
    void PlayBackGroundMusic(eng::AudioClip* audioClip);
    // Plays once on the first idle effect player; dropped when all are busy.
    void PlaySoundEffect(eng::AudioClip* audioClip, float volume);

    eng::Ref<eng::AudioSource> bgmPlayer;
    eng::Ref<eng::AudioClip> bgm;
    // In priority order; as many effects as players can sound at once.
    std::vector<eng::Ref<eng::AudioSource>> sfxPlayers;

private:
    static inline eng::Ref<SoundManager> _instance;
};

} // namespace game
