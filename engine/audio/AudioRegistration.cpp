/*
 * Makes AudioSource known to the component factory and binds the operation names "Play" and "Stop"
 * to its methods.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"

namespace eng {

void RegisterAudioComponents() {
    ComponentFactory::Register<AudioSource>();
    OperationRegistry::Register<AudioSource>("Play", &AudioSource::Play);
    OperationRegistry::Register<AudioSource>("Stop", &AudioSource::Stop);
}

} // namespace eng
