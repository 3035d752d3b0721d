/*
 * Publishes the waking component through the singleton's instance pointer and keeps its object
 * alive across scene loads.
 */
#include "game/level/MusicMgr.h"

#include "engine/core/GameObject.h"

namespace game {

void MusicMgr::Awake() {
    instance = this;
    eng::DontDestroyOnLoad(gameObject());
}

} // namespace game
