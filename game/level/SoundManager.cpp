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
        // The kept manager plays this scene's music, so the end screen and a return to the title
        // sound like themselves; a scene without music of its own leaves what plays alone.
        if (eng::AudioClip* music = bgm.Get()) _instance->HandOverMusic(music);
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

void SoundManager::HandOverMusic(eng::AudioClip* audioClip) {
    const eng::AudioSource* player = bgmPlayer.Get();
    // Already playing it: carry on rather than start the tune over.
    if (player && player->clip() == audioClip && player->IsPlaying()) return;
    PlayBackGroundMusic(audioClip);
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
