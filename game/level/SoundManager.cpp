#include "game/level/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "game/level/GameSettingsConfigData.h"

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
    if (eng::AudioSource* player = bgmPlayer.Get()) _musicVolume = player->volume();
    ApplySettings();
    PlayBackGroundMusic(bgm.Get());
}

void SoundManager::ApplySettings() {
    _soundOn = GameSettingsConfigData::GetSaveData(GameSettingType::Sound);
    if (!_soundOn)
        for (const auto& ref : sfxPlayers)
            if (eng::AudioSource* player = ref.Get()) player->Stop();
    if (eng::AudioSource* player = bgmPlayer.Get())
        player->SetVolume(GameSettingsConfigData::GetSaveData(GameSettingType::Music) ? _musicVolume : 0.0f);
}

void SoundManager::PlayBackGroundMusic(eng::AudioClip* audioClip) {
    eng::AudioSource* player = bgmPlayer.Get();
    if (!player || !audioClip) return;
    player->SetClip(audioClip);
    player->SetLoop(true);
    player->Play();
}

void SoundManager::PlaySoundEffect(eng::AudioClip* audioClip, float volume) {
    if (!_soundOn) return;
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
