/*
 * Connects the console's opening and closing to the registration of its command sets.
 * HookIntoConsole passes the other two functions as handlers, so it needs to be called before the
 * console opens for them to take effect.
 */
#include "game/core/CommandRegistration.h"

#include <string>

#include "engine/services/Console.h"

namespace game {

void CommandRegistration::RegisterCommandsOnConsoleStartup() {
    eng::Console& console = eng::Console::Instance();
    console.RegisterCommandSet(std::string(eng::Console::kSampleCommands), eng::Console::SampleCommands());
    console.RegisterCommandSet(std::string(eng::Console::kInspectionCommands), eng::Console::InspectionCommands());
    // Unlike the two static sets above, these commands come from the console instance itself.
    console.RegisterCommandSet(std::string(eng::Console::kConsoleCommands), console.ConsoleObjectCommands());
}

void CommandRegistration::UnRegisterCommandsOnConsoleExit() {
    eng::Console& console = eng::Console::Instance();
    console.UnregisterCommandSet(eng::Console::kSampleCommands);
    console.UnregisterCommandSet(eng::Console::kConsoleCommands);
}

void CommandRegistration::HookIntoConsole() {
    eng::Console::Instance().SetLifecycleHandlers(&RegisterCommandsOnConsoleStartup, &UnRegisterCommandsOnConsoleExit);
}

} // namespace game
