#include "engine/platform/sdl/ProgramAudio.h"

namespace eng {

bool ProgramAudio::WaitsForGesture() { return false; }

std::unique_ptr<AudioLoader> ProgramAudio::Start() {
    return std::make_unique<AudioLoader>(AudioLoader::BesideProgram());
}

} // namespace eng
