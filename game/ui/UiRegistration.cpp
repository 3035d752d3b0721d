#include "game/ui/UiRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/GameStartButton.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/LevelCompleteCard.h"
#include "game/ui/LevelSelect.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/RoomBanner.h"
#include "game/ui/RunSummary.h"
#include "game/ui/SelectLevelPage.h"
#include "game/ui/SendMessage.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiCoin.h"
#include "game/ui/WebLink.h"

namespace game {

void RegisterUiComponents() {
    eng::ComponentFactory::Register<GameUIManager>();
    eng::ComponentFactory::Register<SelectLevelPage>();
    eng::ComponentFactory::Register<LevelSelectButton>();
    eng::ComponentFactory::Register<LevelSelect>();
    eng::ComponentFactory::Register<UIManager>();
    eng::ComponentFactory::Register<GameInfoPage>();
    eng::ComponentFactory::Register<UiCoin>();
    eng::ComponentFactory::Register<LevelCompleteCard>();
    eng::ComponentFactory::Register<RoomBanner>();
    eng::ComponentFactory::Register<RunSummary>();
    eng::ComponentFactory::Register<GameStartButton>();
    eng::ComponentFactory::Register<WebLink>();
    eng::ComponentFactory::Register<SendMessage>();
    eng::ComponentFactory::Register<MenuKeys>();

    eng::OperationRegistry::Register<SelectLevelPage>("ShowPage", &SelectLevelPage::ShowPage);
    eng::OperationRegistry::Register<SelectLevelPage>("HidePage", &SelectLevelPage::HidePage);
    eng::OperationRegistry::Register<LevelSelectButton>("LoadLevel", &LevelSelectButton::LoadLevel);
    eng::OperationRegistry::Register<WebLink>("OnClick", &WebLink::OnClick);
    eng::OperationRegistry::Register<SendMessage>("Send", &SendMessage::Send);
}

} // namespace game
