#include "game/level/LevelRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "game/level/Camera2DFollow.h"
#include "game/level/InvokeSound.h"
#include "game/level/MainCameraManager.h"
#include "game/level/MusicMgr.h"
#include "game/level/PixelCamera.h"
#include "game/level/PlayerSpawn.h"
#include "game/level/Room.h"
#include "game/level/SnapToPixel.h"
#include "game/level/SoundManager.h"

namespace game {

void RegisterLevelComponents() {
    eng::ComponentFactory::Register<MainCameraManager>();
    eng::ComponentFactory::Register<PixelCamera>();
    eng::ComponentFactory::Register<SnapToPixel>();
    eng::ComponentFactory::Register<Camera2DFollow>();
    eng::ComponentFactory::Register<SoundManager>();
    eng::ComponentFactory::Register<InvokeSound>();
    eng::ComponentFactory::Register<MusicMgr>();
    eng::ComponentFactory::Register<Room>();
    eng::ComponentFactory::Register<PlayerSpawn>();

    eng::OperationRegistry::Register<MainCameraManager>("RestPosition", &MainCameraManager::RestPosition);
    eng::OperationRegistry::Register<InvokeSound>("Invoke", &InvokeSound::Invoke);
    eng::OperationRegistry::Register<MusicMgr>("PlayMusic", &MusicMgr::PlayMusic);
    eng::OperationRegistry::Register<MusicMgr>("StopMusic", &MusicMgr::StopMusic);
    eng::OperationRegistry::Register<Room>("GetInteractables", &Room::GetInteractables);
    eng::OperationRegistry::Register<Room>("SpawnPlayer", &Room::SpawnPlayer);
    eng::OperationRegistry::Register<Room>("PlayActiveState", &Room::PlayActiveState);
    eng::OperationRegistry::Register<Room>("LevelOutro", &Room::LevelOutro);
    eng::OperationRegistry::Register<Room>("EndLevel", &Room::EndLevel);
    eng::OperationRegistry::Register<Room>("NextLevel", &Room::NextLevel);
    eng::OperationRegistry::Register<Room>("EndTheRoom", &Room::EndTheRoom);
    eng::OperationRegistry::Register<PlayerSpawn>("Dispose", &PlayerSpawn::Dispose);
}

} // namespace game
