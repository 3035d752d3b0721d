#include "engine/ui/UiRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/ui/Image.h"

namespace eng {

void RegisterUiComponents() { ComponentFactory::Register<Image>(); }

} // namespace eng
