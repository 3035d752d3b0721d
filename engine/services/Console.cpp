#include "engine/services/Console.h"

#include <algorithm>
#include <exception>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// The space goes before every word except the first one taken, so {"a", "b"} from 0 gives "a b"
// with no trailing space. A from at or past the end gives an empty string.
std::string Join(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

std::string Vec(const glm::vec3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }

// Walks the tree depth first, parent before children, appending to one shared string. Each level
// indents by two spaces, so depth 2 starts after four. Every line ends in a newline, and the
// caller removes the last one.
void Describe(const GameObject& go, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + go.Name();
    if (!go.activeSelf()) out += " [inactive]";
    out += '\n';
    const Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Describe(*t->GetChild(i)->gameObject(), depth + 1, out);
}

// "Root/Child/Leaf": the first name is a root of the active scene, then of the persistent one.
GameObject* FindByPath(std::string_view path) {
    Engine& engine = Engine::Current();
    const size_t slash = path.find('/');
    // Without a slash, find gives npos and substr takes the whole path as the root name.
    // "Root/Child/Leaf" splits into "Root" and "Child/Leaf".
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Root names need not be unique. When a root matches but the rest of the path is not below it,
    // the search goes on to later roots of that name and then to the persistent scene.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots())
            if (root->Name() == rootName)
                if (Transform* found = root->transform()->Find(rest)) return found->gameObject();
    return nullptr;
}

// The inspection commands look at the running engine; without one they say so.
std::string WithObject(const std::vector<std::string>& args, const char* usage,
                       const std::function<std::string(GameObject&)>& show) {
    // A path containing spaces has to be quoted on the command line, otherwise it arrives as
    // several arguments and ends here. The engine check must stay ahead of FindByPath, which asks
    // for the current engine without checking.
    if (args.size() != 1) return fmt::format("usage: {}", usage);
    if (!Engine::HasCurrent()) return "no engine is running";
    GameObject* go = FindByPath(args[0]);
    if (!go) return fmt::format("no object '{}'", args[0]);
    return show(*go);
}

} // namespace

Console& Console::Instance() {
    // Built on the first call and the same object from then on.
    static Console console;
    return console;
}

void Console::RegisterCommandSet(std::string name, std::vector<ConsoleCommand> commands) {
    // Overwriting the commands in place keeps the set's position, and position matters: when two
    // sets hold a command of the same name, FindCommand picks the earlier set's.
    auto found = std::find_if(_sets.begin(), _sets.end(), [&](const CommandSet& s) { return s.name == name; });
    if (found != _sets.end())
        found->commands = std::move(commands);
    else
        _sets.push_back({std::move(name), std::move(commands)});
}

void Console::UnregisterCommandSet(std::string_view name) {
    // An unknown name removes nothing. Removing a set destroys its commands, including the
    // function objects stored in them.
    std::erase_if(_sets, [&](const CommandSet& s) { return s.name == name; });
}

bool Console::IsRegistered(std::string_view name) const {
    return std::any_of(_sets.begin(), _sets.end(), [&](const CommandSet& s) { return s.name == name; });
}

std::vector<std::string> Console::CommandSetNames() const {
    std::vector<std::string> names;
    for (auto& set : _sets) names.push_back(set.name);
    return names;
}

// The pointer refers into _sets, so it is good only until a set is registered, replaced or
// removed. Names are compared exactly, including case.
const ConsoleCommand* Console::FindCommand(std::string_view name) const {
    for (auto& set : _sets)
        for (auto& command : set.commands)
            if (command.name == name) return &command;
    return nullptr;
}

// Splits on spaces and tabs: echo "a b" c becomes echo, a b and c. A quote counts only where a
// word starts, so a"b c" gives a"b and c". An empty pair of quotes yields an empty word, which
// still counts as an argument.
std::vector<std::string> Console::SplitLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line as its word.
            const size_t end = close == std::string_view::npos ? line.size() : close;
            word = line.substr(i + 1, end - i - 1);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            // The last word has no separator after it; min turns the resulting npos into the
            // line's length, so that i lands exactly on the end and the loop stops.
            const size_t end = std::min(line.find_first_of(" \t", i), line.size());
            word = line.substr(i, end - i);
            i = end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string Console::Execute(std::string_view line) {
    std::vector<std::string> words = SplitLine(line);
    if (words.empty()) return {};
    _history.push_back("> " + std::string(line));
    std::string output;
    if (const ConsoleCommand* command = FindCommand(words[0])) {
        // A copy: the command may unregister its own set.
        auto run = command->run;
        words.erase(words.begin());
        // Typed by a developer; a command that fails must not take the game down with it.
        try {
            output = run ? run(words) : std::string();
        } catch (const std::exception& e) {
            output = fmt::format("error: {}", e.what());
        }
    } else {
        output = fmt::format("unknown command '{}' (try help)", words[0]);
    }
    if (!output.empty()) _history.push_back(output);
    // Only the latest lines are worth scrolling back to.
    if (_history.size() > kHistoryLimit)
        _history.erase(_history.begin(),
                       _history.begin() + static_cast<std::ptrdiff_t>(_history.size() - kHistoryLimit));
    return output;
}

// Only stores the handlers. If the console is already open, the new startup handler first runs at
// the next Open after a Close.
void Console::SetLifecycleHandlers(std::function<void()> onStartup, std::function<void()> onExit) {
    _onStartup = std::move(onStartup);
    _onExit = std::move(onExit);
}

void Console::Open() {
    if (_open) return;
    // Set before the handler runs, so a handler that calls Open again returns at once instead of
    // recursing.
    _open = true;
    if (_onStartup) _onStartup();
}

void Console::Close() {
    if (!_open) return;
    // As in Open, the state changes first, so the exit handler already sees IsOpen() as false and
    // may open the console again.
    _open = false;
    if (_onExit) _onExit();
}

std::vector<ConsoleCommand> Console::SampleCommands() {
    return {
        {"echo", "echo <text>: prints the text back",
         [](const std::vector<std::string>& args) { return Join(args, 0); }},
        {"add", "add <number> ...: prints the sum",
         [](const std::vector<std::string>& args) -> std::string {
             double sum = 0.0;
             for (auto& arg : args) {
                 double value = 0.0;
                 if (NumberText::ToDouble(arg, value) != NumberText::Read::Ok)
                     return fmt::format("not a number: '{}'", arg);
                 sum += value;
             }
             return fmt::format("{}", sum);
         }},
        {"time", "time: game time, real time and frame count",
         [](const std::vector<std::string>&) {
             return fmt::format("time {:.3f} s, unscaled {:.3f} s, frame {}, time scale {}", Time::time(),
                                Time::unscaledTime(), Time::frameCount(), Time::timeScale());
         }},
    };
}

std::vector<ConsoleCommand> Console::InspectionCommands() {
    return {
        {"scenes", "scenes: the loaded scenes and their root counts",
         [](const std::vector<std::string>&) -> std::string {
             if (!Engine::HasCurrent()) return "no engine is running";
             Engine& engine = Engine::Current();
             return fmt::format("{} ({} roots)\n{} ({} roots)", engine.activeScene().name(),
                                engine.activeScene().rootCount(), engine.persistentScene().name(),
                                engine.persistentScene().rootCount());
         }},
        {"objects", "objects: the object tree of every loaded scene",
         [](const std::vector<std::string>&) -> std::string {
             if (!Engine::HasCurrent()) return "no engine is running";
             Engine& engine = Engine::Current();
             std::string out;
             for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
                 // Roots are described at depth 1 so that they sit indented beneath the name of
                 // their scene.
                 out += scene->name() + ":\n";
                 for (auto& root : scene->roots()) Describe(*root, 1, out);
             }
             if (!out.empty()) out.pop_back();
             return out;
         }},
        {"components", "components <path>: the components on an object",
         [](const std::vector<std::string>& args) {
             return WithObject(args, "components <path>", [](GameObject& go) {
                 std::string out;
                 for (auto& c : go.components()) {
                     // The break goes in front of every entry but the first, so no trailing
                     // newline has to be removed.
                     if (!out.empty()) out += '\n';
                     out += std::string(c->TypeName());
                     if (!c->enabled()) out += " [disabled]";
                 }
                 return out.empty() ? std::string("(no components)") : out;
             });
         }},
        {"transform", "transform <path>: local and world placement of an object",
         [](const std::vector<std::string>& args) {
             return WithObject(args, "transform <path>", [](GameObject& go) {
                 const Transform* t = go.transform();
                 // The rotation is stored as a quaternion and converted to Euler angles in degrees
                 // for display. Several sets of angles describe the same rotation, so the numbers
                 // may differ from those it was set with.
                 return fmt::format("local position {}\nlocal rotation {}\nlocal scale {}\nworld position {}",
                                    Vec(t->localPosition()), Vec(glm::degrees(glm::eulerAngles(t->localRotation()))),
                                    Vec(t->localScale()), Vec(t->position()));
             });
         }},
    };
}

// These commands capture this, so they must not be run after the console that built them is gone,
// and they act on that console even when registered with another.
std::vector<ConsoleCommand> Console::ConsoleObjectCommands() {
    return {
        {"help", "help: every command and what it does",
         [this](const std::vector<std::string>&) {
             std::string out;
             for (auto& set : _sets) {
                 out += set.name + ":\n";
                 for (auto& command : set.commands) out += "  " + command.help + '\n';
             }
             // pop_back on an empty string is undefined, hence the check.
             if (!out.empty()) out.pop_back();
             return out;
         }},
        {"sets", "sets: the registered command sets",
         [this](const std::vector<std::string>&) { return Join(CommandSetNames(), 0); }},
        {"clear", "clear: empties the console's lines",
         [this](const std::vector<std::string>&) {
             // Execute has already recorded the typed line, which goes too. The empty result adds
             // no new entry, so the history ends up empty.
             ClearHistory();
             return std::string();
         }},
    };
}

} // namespace eng
