#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/Console.h"
#include "game/core/CommandRegistration.h"

using eng::Console;
using game::CommandRegistration;

namespace {

// Does nothing; it gives an object a component whose name the components command can print.
class Marker : public eng::Component {
    ENG_COMPONENT(Marker)
};

// The console is process-wide: every test leaves it empty and closed.
class CommandRegistrationTest : public ::testing::Test {
protected:
    void TearDown() override {
        Console& console = Console::Instance();
        // Cleared before Close, which would otherwise run the closing handler that HookIntoConsole
        // may have set. It also keeps the handlers out of the next test.
        console.SetLifecycleHandlers({}, {});
        console.Close();
        for (auto& name : console.CommandSetNames()) console.UnregisterCommandSet(name);
        console.ClearHistory();
    }
    static Console& TheConsole() { return Console::Instance(); }
    static std::vector<std::string> Sets() { return Console::Instance().CommandSetNames(); }
};

TEST_F(CommandRegistrationTest, Startup_RegistersThreeSets_ExitLeavesOnlyInspection) {
    CommandRegistration::RegisterCommandsOnConsoleStartup();
    EXPECT_EQ(Sets(), (std::vector<std::string>{"SampleCommands", "InspectionCommands", "ConsoleCommands"}));
    CommandRegistration::UnRegisterCommandsOnConsoleExit();
    EXPECT_EQ(Sets(), (std::vector<std::string>{"InspectionCommands"}));

    // A second start registers each set once again, not twice.
    CommandRegistration::RegisterCommandsOnConsoleStartup();
    // InspectionCommands was still there when this start ran, so a count of 3 shows that a set
    // already present is not added again.
    EXPECT_EQ(Sets().size(), 3u);
}

TEST_F(CommandRegistrationTest, OpeningAndClosingTheConsole_RunTheRegistration) {
    CommandRegistration::HookIntoConsole();
    // No set is registered by hand here, so they can only come from the handler that Open runs.
    TheConsole().Open();
    EXPECT_TRUE(TheConsole().IsRegistered(Console::kSampleCommands));
    EXPECT_TRUE(TheConsole().IsRegistered(Console::kConsoleCommands));
    TheConsole().Close();
    EXPECT_FALSE(TheConsole().IsRegistered(Console::kSampleCommands));
    EXPECT_FALSE(TheConsole().IsRegistered(Console::kConsoleCommands));
    EXPECT_TRUE(TheConsole().IsRegistered(Console::kInspectionCommands));
}

TEST_F(CommandRegistrationTest, Execute_RunsRegisteredCommands) {
    CommandRegistration::RegisterCommandsOnConsoleStartup();
    struct Case {
        const char* line;
        const char* output;
    };
    // Quotes keep "big world" as one argument, echo joins its arguments with single spaces, and an
    // unclosed quote runs to the end of the line. A blank line answers with nothing instead of an
    // unknown command.
    const Case cases[] = {
        {"echo hello   \"big world\"", "hello big world"},
        {"add 1 2.5", "3.5"},
        {"add 1 x", "not a number: 'x'"},
        {"teleport 3", "unknown command 'teleport' (try help)"},
        {"   ", ""},
        {"echo \"unclosed quote", "unclosed quote"},
        {"components Nowhere", "no engine is running"},
        {"sets", "SampleCommands InspectionCommands ConsoleCommands"},
    };
    for (const Case& c : cases) EXPECT_EQ(TheConsole().Execute(c.line), c.output) << c.line;

    EXPECT_NE(TheConsole().Execute("help").find("echo <text>"), std::string::npos);
    TheConsole().Execute("clear");
    // The clear line itself must not stay behind either.
    EXPECT_TRUE(TheConsole().History().empty());
    TheConsole().Execute("echo kept");
    EXPECT_EQ(TheConsole().History(), (std::vector<std::string>{"> echo kept", "kept"}));

    // Each echo adds two lines, the typed one and its answer, so 600 of them make 1200. The oldest
    // are dropped at the limit and the newest stay.
    for (int i = 0; i < 600; ++i) TheConsole().Execute("echo " + std::to_string(i));
    EXPECT_EQ(TheConsole().History().size(), Console::kHistoryLimit);
    EXPECT_EQ(TheConsole().History().back(), "599");
}

TEST_F(CommandRegistrationTest, InspectionCommands_DescribeTheRunningScenes) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::GameObject* room = eng::GameObject::Create("Room");
    eng::GameObject* door = eng::GameObject::Create("Door", room->transform());
    door->AddComponent<Marker>();
    door->SetActive(false);
    door->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});
    CommandRegistration::RegisterCommandsOnConsoleStartup();

    EXPECT_EQ(TheConsole().Execute("objects"), "Untitled:\n  Room\n    Door [inactive]\nDontDestroyOnLoad:");
    EXPECT_EQ(TheConsole().Execute("components Room/Door"), "Marker");
    EXPECT_EQ(TheConsole().Execute("components Room"), "(no components)");
    EXPECT_EQ(TheConsole().Execute("components Room/Window"), "no object 'Room/Window'");
    EXPECT_EQ(TheConsole().Execute("components"), "usage: components <path>");
    EXPECT_NE(TheConsole().Execute("transform Room/Door").find("local position (1.000, 2.000, 0.000)"),
              std::string::npos);
}

} // namespace
