#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/core/DebugHelper.h"

using game::DebugHelper;

namespace {

struct Written {
    eng::LogLevel level;
    std::string text;
};

struct Form {
    const char* name;
    std::function<void()> write;
    std::vector<Written> expected; // when the condition holds and debugging is on
};

const std::vector<Form>& Forms() {
    using L = eng::LogLevel;
    static const std::vector<Form> forms = {
        {"Log", [] { DebugHelper::Log("plain {0}"); }, {{L::Info, "plain {0}"}}},
        {"LogFormat", [] { DebugHelper::LogFormat("{0} of {1}", 3, 7); }, {{L::Info, "3 of 7"}}},
        {"Error", [] { DebugHelper::Error("broken"); }, {{L::Error, "broken"}}},
        {"ErrorFormat",
         [] { DebugHelper::ErrorFormat(" can't find {0} child {1}  ", "Room", "Grid"); },
         {{L::Error, " can't find Room child Grid  "}}},
        {"Assert", [] { DebugHelper::Assert(true, "held"); }, {{L::Info, "held"}}},
        {"Assert format", [] { DebugHelper::Assert(true, "held {0}", true); }, {{L::Info, "held True"}}},
        {"AssertError", [] { DebugHelper::AssertError(true, "bad"); }, {{L::Error, "bad"}}},
        {"AssertError format", [] { DebugHelper::AssertError(true, "bad {0}", 2.5); }, {{L::Error, "bad 2.5"}}},
        {"Assert, false", [] { DebugHelper::Assert(false, "no"); }, {}},
        {"Assert format, false", [] { DebugHelper::Assert(false, "no {0}", 1); }, {}},
        {"AssertError, false", [] { DebugHelper::AssertError(false, "no"); }, {}},
        {"AssertError format, false", [] { DebugHelper::AssertError(false, "no {0}", 1); }, {}},
    };
    return forms;
}

TEST(DebugHelper, EachForm_WritesItsTextAtItsLevel_AssertsOnlyWhenTheConditionHolds) {
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        // A new capture for each form, so that lines of the form before are not counted.
        eng::LogCapture capture;
        form.write();
        auto lines = capture.Lines();
        // Stops here on a mismatch, since the loop below indexes expected by the position in
        // lines.
        ASSERT_EQ(lines.size(), form.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, form.expected[i].text);
            EXPECT_EQ(lines[i].level, form.expected[i].level);
        }
    }
}

TEST(DebugHelper, SwitchedOff_NoFormWritesAnything) {
    // The destructor turns the switch on again however the test ends; the other tests need it on.
    struct Restore {
        ~Restore() { DebugHelper::bEnableDebug = true; }
    } restore;
    DebugHelper::bEnableDebug = false;
    eng::LogCapture capture;
    for (const Form& form : Forms()) form.write();
    // The overload that takes an object is not in Forms, so it is tried here.
    DebugHelper::Error("tied", nullptr);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(DebugHelper, ErrorTiedToAnObject_NamesIt) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::GameObject* door = eng::GameObject::Create("LockedDoor");
    eng::LogCapture capture;
    DebugHelper::Error("no key", door);
    DebugHelper::Error("no object", nullptr);
    // Both calls have to write: a null object only loses the suffix with the name, not the
    // message.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(capture.Texts()[0], "no key (object 'LockedDoor')");
    EXPECT_EQ(capture.Texts()[1], "no object");
}

TEST(DebugHelper, Format_ReplacesNumberedPlaceholders_AndLeavesEverythingElse) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // An index with no argument stays as written, and so does one too large for a 64-bit integer,
    // which must not wrap round to a valid one. Doubled braces stand for single ones, so {{0}}
    // gives {0} and is not replaced. Names, negative numbers, empty braces and unclosed ones are
    // plain text.
    const Case cases[] = {
        {"{0} of {1}", {"3", "7"}, "3 of 7"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {" {0} Component is Null  try forceAdd ", {"Room"}, " Room Component is Null  try forceAdd "},
        {"missing {2}", {"a"}, "missing {2}"},
        {"{{0}} and {0}", {"x"}, "{0} and x"},
        {"a }} b", {}, "a } b"},
        {"{name} {-1} {} {0", {"x"}, "{name} {-1} {} {0"},
        {"{99999999999999999999999}", {"x"}, "{99999999999999999999999}"},
        {"lone } and {", {}, "lone } and {"},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugHelper::Format(c.format, c.args), c.expected) << c.format;
}

TEST(DebugHelper, ArgumentTexts) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    const eng::GameObject* coin = eng::GameObject::Create("Coin");
    // Typed nulls, because a bare nullptr would not say which overload is meant: a null object
    // reads "null", a null string reads as empty text.
    const eng::GameObject* none = nullptr;
    const char* nullText = nullptr;
    EXPECT_EQ(DebugHelper::ToText(true), "True");
    EXPECT_EQ(DebugHelper::ToText(false), "False");
    EXPECT_EQ(DebugHelper::ToText(nullText), "");
    EXPECT_EQ(DebugHelper::ToText(coin), "Coin");
    EXPECT_EQ(DebugHelper::ToText(none), "null");
    EXPECT_EQ(DebugHelper::ToText(-12), "-12");
}

} // namespace
