#pragma once

#include <cstdint>

#include "game/core/SingletonBase.h"

namespace game {

// The music manager the level manager still notifies. The sound manager plays the music; these
// calls are kept so existing callers and scene wiring stay valid.
class MusicMgr : public SingletonBase<MusicMgr> {
    ENG_COMPONENT(MusicMgr)

public:
    void Awake() override;

    void PlayMusic() {}
    void StopMusic() {}
    void DestroyMusicMgr() {}

    int32_t bgMusic = INT32_MIN;
};

} // namespace game
