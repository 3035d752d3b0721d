#include "game/level/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void SoundManager::Reflect(eng::FieldVisitor& f) {
    f("bgmPlayer", bgmPlayer);
    f("bgm", bgm);
    f("sfxPlayers", sfxPlayers);
}

void SoundManager::Awake() {
    if (_instance && _instance.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    _instance = this;
    eng::DontDestroyOnLoad(gameObject());
    PlayBackGroundMusic(bgm.Get());
}

void SoundManager::PlayBackGroundMusic(eng::AudioClip* audioClip) {
    eng::AudioSource* player = bgmPlayer.Get();
    if (!player || !audioClip) return;
    player->SetClip(audioClip);
    player->SetLoop(true);
    player->Play();
}

void SoundManager::PlaySoundEffect(eng::AudioClip* audioClip, float volume) {
    for (const auto& ref : sfxPlayers) {
        eng::AudioSource* player = ref.Get();
        if (!player || player->IsPlaying()) continue;
        player->SetVolume(volume);
        player->SetClip(audioClip);
        player->Play();
        return;
    }
}

} // namespace game
