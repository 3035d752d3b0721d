#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One console command: what it is called, a line of help, and what it does with its arguments.
// It returns the text to show.
struct ConsoleCommand {
    std::string name;
    std::string help;
    std::function<std::string(const std::vector<std::string>& args)> run;
};

// The developer console: named command sets that come and go, a line interpreter over them and
// the lines it has shown. The window that draws it calls Open() and Close(); whoever owns the
// command sets hooks their registration to those (SetLifecycleHandlers).
class Console {
public:
    static Console& Instance();

    // A set registered again under the same name replaces the old one in place.
    void RegisterCommandSet(std::string name, std::vector<ConsoleCommand> commands);
    void UnregisterCommandSet(std::string_view name);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> CommandSetNames() const;

    // Runs "command arg arg ..." (double quotes keep words together) and returns its output.
    // The line and its output are also kept in History().
    std::string Execute(std::string_view line);
    const std::vector<std::string>& History() const { return _history; }
    static constexpr size_t kHistoryLimit = 1000;
    void ClearHistory() { _history.clear(); }

    void SetLifecycleHandlers(std::function<void()> onStartup, std::function<void()> onExit);
    void Open();
    void Close();
    bool IsOpen() const { return _open; }

    // The sets the console brings with it.
    static constexpr std::string_view kSampleCommands = "SampleCommands";
    static constexpr std::string_view kInspectionCommands = "InspectionCommands";
    static constexpr std::string_view kConsoleCommands = "ConsoleCommands";
    // echo, add, time: examples of writing commands.
    static std::vector<ConsoleCommand> SampleCommands();
    // scenes, objects, components, transform: a look at the running scenes.
    static std::vector<ConsoleCommand> InspectionCommands();
    // help, sets, clear: the console's own.
    std::vector<ConsoleCommand> ConsoleObjectCommands();

    static std::vector<std::string> SplitLine(std::string_view line);

private:
    struct CommandSet {
        std::string name;
        std::vector<ConsoleCommand> commands;
    };
    const ConsoleCommand* FindCommand(std::string_view name) const;

    std::vector<CommandSet> _sets;
    std::vector<std::string> _history;
    std::function<void()> _onStartup;
    std::function<void()> _onExit;
    bool _open = false;
};

} // namespace eng
