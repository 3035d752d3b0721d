#pragma once

namespace game {

// Hands the developer console its command sets when it starts and takes them back when it
// closes. The game adds no commands of its own.
class CommandRegistration {
public:
    // The sample set, the inspection set and the console's own commands.
    static void RegisterCommandsOnConsoleStartup();
    // The sample set and the console's own commands; the inspection set stays.
    static void UnRegisterCommandsOnConsoleExit();
    // Has the console call the two above whenever it opens and closes.
    static void HookIntoConsole();
};

} // namespace game
