/*
 * Plays a random clip from the list at the component's volume. Without a sound manager it does
 * nothing, and an empty list only logs a warning.
 */
#include "game/level/InvokeSound.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "game/level/SoundManager.h"

namespace game {

void InvokeSound::Reflect(eng::FieldVisitor& f) {
    f("audioClips", audioClips);
    f("volume", volume);
}

void InvokeSound::Invoke() {
    SoundManager* sound = SoundManager::instance();
    if (!sound) return;
    const int count = static_cast<int>(audioClips.size());
    if (count == 0) {
        eng::Log::Write(eng::LogLevel::Warn, "No sound added");
        return;
    }
    // A single clip needs no draw.
    const int index = count == 1 ? 0 : eng::Random::Range(0, count);
    sound->PlaySoundEffect(audioClips[index].Get(), volume);
}

} // namespace game
