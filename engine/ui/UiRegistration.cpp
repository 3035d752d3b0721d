#include "engine/ui/UiRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

void RegisterUiComponents() {
    ComponentFactory::Register<Canvas>();
    ComponentFactory::Register<RectTransform>();
    ComponentFactory::Register<PortraitRect>();
    ComponentFactory::Register<Image>();
    ComponentFactory::Register<Text>();
    ComponentFactory::Register<Button>();
    ComponentFactory::Register<Toggle>();
    ComponentFactory::Register<Dropdown>();
    ComponentFactory::Register<TweenAnimation>();

    // Pages are shown and hidden through their Canvas, also from data.
    OperationRegistry::Register<Canvas>("SetEnabled", &Canvas::SetEnabled);
    OperationRegistry::Register<Button>("Click", &Button::Click);
    OperationRegistry::Register<TweenAnimation>("DOPlay", &TweenAnimation::DOPlay);
}

} // namespace eng
