#include "game/level/LevelRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "engine/routine/RoutineRegistry.h"
#include "game/level/Camera2DFollow.h"
#include "game/level/GameAllManager.h"
#include "game/level/GameLevelManger.h"
#include "game/level/GameSettingButtonBase.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/GameSetttingsPage.h"
#include "game/level/HintButton.h"
#include "game/level/HintManager.h"
#include "game/level/HintMapTool.h"
#include "game/level/HintPlayer.h"
#include "game/level/HintPoint.h"
#include "game/level/InvokeSound.h"
#include "game/level/KeepClear.h"
#include "game/level/MainCameraManager.h"
#include "game/level/MusicMgr.h"
#include "game/level/PixelCamera.h"
#include "game/level/PlayerSpawn.h"
#include "game/level/RaisedFloors.h"
#include "game/level/Room.h"
#include "game/level/RoomFraming.h"
#include "game/level/SceneController.h"
#include "game/level/SceneReader.h"
#include "game/level/SnapToPixel.h"
#include "game/level/SoundManager.h"

namespace game {

void RegisterLevelComponents() {
    eng::ComponentFactory::Register<MainCameraManager>();
    eng::ComponentFactory::Register<PixelCamera>();
    eng::ComponentFactory::Register<RoomFraming>();
    eng::ComponentFactory::Register<KeepClear>();
    eng::ComponentFactory::Register<SnapToPixel>();
    eng::ComponentFactory::Register<Camera2DFollow>();
    eng::ComponentFactory::Register<SoundManager>();
    eng::ComponentFactory::Register<InvokeSound>();
    eng::ComponentFactory::Register<MusicMgr>();
    eng::ComponentFactory::Register<Room>();
    eng::ComponentFactory::Register<RaisedFloors>();
    eng::ComponentFactory::Register<PlayerSpawn>();
    eng::ComponentFactory::Register<GameSettingButtonBase>();
    eng::ComponentFactory::Register<GameSetttingsPage>();
    eng::ComponentFactory::Register<GameSettingMenu>();
    eng::ComponentFactory::Register<HintManager>();
    eng::ComponentFactory::Register<HintPlayer>();
    eng::ComponentFactory::Register<HintPoint>();
    eng::ComponentFactory::Register<HintButton>();
    eng::ComponentFactory::Register<HintMapTool>();
    eng::ComponentFactory::Register<GameAllManager>();
    eng::ComponentFactory::Register<GameLevelManger>();
    eng::ComponentFactory::Register<SceneController>();
    eng::ComponentFactory::Register<SceneReader>();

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
    eng::OperationRegistry::Register<GameSetttingsPage>("Show", &GameSetttingsPage::Show);
    eng::OperationRegistry::Register<GameSetttingsPage>("Hide", &GameSetttingsPage::Hide);
    eng::OperationRegistry::Register<HintManager>("Clean", &HintManager::Clean);
    eng::OperationRegistry::Register<HintManager>("CleanByEditor", &HintManager::CleanByEditor);
    eng::OperationRegistry::Register<HintManager>("Dispose", &HintManager::Dispose);
    eng::OperationRegistry::Register<HintPlayer>("Initialize", &HintPlayer::Initialize);
    eng::OperationRegistry::Register<HintPlayer>("Dispose", &HintPlayer::Dispose);
    eng::OperationRegistry::Register<HintButton>("ShowHintButton", &HintButton::ShowHintButton);
    eng::OperationRegistry::Register<HintButton>("OnClick", &HintButton::OnClick);
    eng::OperationRegistry::Register<HintMapTool>("LoadGameByLevel", &HintMapTool::LoadGameByLevel);
    eng::OperationRegistry::Register<HintMapTool>("SetTheme", &HintMapTool::SetTheme);
    eng::OperationRegistry::Register<HintMapTool>("Clean", &HintMapTool::Clean);
    eng::RoutineRegistry::Register<HintMapTool>("CleanData", &HintMapTool::CleanData);
    eng::OperationRegistry::Register<SceneController>("GotoGameScene", &SceneController::GotoGameScene);
    eng::OperationRegistry::Register<SceneController>("GotoGameMenu", &SceneController::GotoGameMenu);
    eng::OperationRegistry::Register<SceneController>("GotoEndScreen", &SceneController::GotoEndScreen);
    eng::OperationRegistry::Register<SceneReader>("GoToScene", &SceneReader::GoToScene);
}

} // namespace game
