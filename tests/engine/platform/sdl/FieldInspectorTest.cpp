#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Sprite.h"
#include "engine/platform/sdl/FieldInspector.h"
#include "tests/support/EngineFixture.h"

namespace {

using Row = eng::FieldInspector::Row;

enum class Mood { Calm, Angry };
constexpr eng::EnumName<Mood> kMoodNames[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};

class Gadget : public eng::Component {
    ENG_COMPONENT(Gadget)
public:
    bool armed = true;
    int charges = 3;
    float speed = 1.5f;
    std::string label = "door";
    glm::vec3 offset{1.0f, -2.0f, 0.25f};
    eng::Color tint{1.0f, 0.0f, 0.0f, 1.0f};
    // Half of 255 is 127.5, which no hex byte can hold exactly, so this colour is listed as plain
    // numbers while tint is shown in hex.
    eng::Color haze{0.5f, 0.5f, 0.5f, 1.0f};
    Mood mood = Mood::Angry;
    // Outside the named values on purpose: with no entry in kMoodNames, the row falls back to the
    // number.
    Mood odd = static_cast<Mood>(7);
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::GameObject> gone;
    eng::Ref<Gadget> partner;
    eng::Ref<eng::Sprite> sprite;
    eng::AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 2.0f}};
    eng::ConfigurableEvent onTrip;
    std::vector<int> steps{4, 5};
    // std::vector<bool> packs its elements into bits, so they cannot be passed as bool&. An edit
    // goes through a separate bool and has to be written back, which the second test checks.
    std::vector<bool> flags{false, true};
    std::vector<std::vector<int>> grid{{1}, {}};

    // The order of these calls is the order of the rows, so the expected list below has to follow
    // it.
    void Reflect(eng::FieldVisitor& f) override {
        f("armed", armed);
        f("charges", charges);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("tint", tint);
        f("haze", haze);
        f.Enum("mood", mood, kMoodNames);
        f.Enum("odd", odd, kMoodNames);
        f("target", target);
        f("gone", gone);
        f("partner", partner);
        f("sprite", sprite);
        f("curve", curve);
        f("onTrip", onTrip);
        f("steps", steps);
        f("flags", flags);
        f("grid", grid);
    }
};

// Stands in for the console's widgets: every editable value is changed where it lives.
class Editor final : public eng::FieldInspector {
protected:
    void ShowBool(const std::string& label, bool& value) override {
        value = !value;
        FieldInspector::ShowBool(label, value);
    }
    void ShowInt(const std::string& label, int& value) override {
        value += 10;
        FieldInspector::ShowInt(label, value);
    }
    void ShowFloat(const std::string& label, float& value) override {
        value *= 2.0f;
        FieldInspector::ShowFloat(label, value);
    }
};

class FieldInspectorTest : public testsupport::EngineTest {
protected:
    // The base fixture is constructed first, so the engine already exists when these objects are
    // created.
    FieldInspectorTest() {
        eng::GameObject* door = eng::GameObject::Create("Door");
        gadget = door->AddComponent<Gadget>();
        gadget->target = eng::GameObject::Create("Hinge", door->transform());
        gadget->partner = gadget;
        eng::GameObject* temporary = eng::GameObject::Create("Temporary");
        gadget->gone = temporary;
        // Destroys the object while gone still refers to it; the inspector has to list that
        // reference as "none".
        engine->DestroyImmediate(temporary);
        gadget->onTrip.Add(door, "Open", true);
        gadget->onTrip.Add(gadget, "Say", std::string("hi"));
    }

    Gadget* gadget = nullptr;
};

TEST_F(FieldInspectorTest, ListsEveryFieldByNameWithItsValueAsText) {
    eng::FieldInspector inspector;
    gadget->Reflect(inspector);

    const std::vector<Row> expected = {
        {"armed", "true"},
        {"charges", "3"},
        {"speed", "1.5"},
        {"label", "\"door\""},
        {"offset", "(1, -2, 0.25)"},
        {"tint", "#ff0000ff"},
        {"haze", "(0.5, 0.5, 0.5, 1)"},
        {"mood", "Angry"},
        {"odd", "7"},
        {"target", "/Door/Hinge"},
        {"gone", "none"}, // destroyed: no dangling path
        {"partner", "/Door:Gadget"},
        {"sprite", "none"},
        {"curve", "(0, 0) (1, 2)"},
        {"onTrip", "/Door Open true; /Door:Gadget Say \"hi\""},
        {"steps", "2 items"},
        {"steps[0]", "4"},
        {"steps[1]", "5"},
        {"flags", "2 items"},
        {"flags[0]", "false"},
        {"flags[1]", "true"},
        {"grid", "2 items"},
        {"grid[0]", "1 item"},
        {"grid[0][0]", "1"},
        {"grid[1]", "0 items"},
    };
    EXPECT_EQ(inspector.rows(), expected);
}

// Each value is changed exactly once: 3 + 10 is 13 and 1.5 doubled is 3. A field visited twice
// would show as 23 or 6. In the nested list only the 1 changes, to 11, and the sizes stay the
// same.
TEST_F(FieldInspectorTest, EditsReachTheComponentIncludingListElements) {
    Editor editor;
    gadget->Reflect(editor);

    EXPECT_FALSE(gadget->armed);
    EXPECT_EQ(gadget->charges, 13);
    EXPECT_FLOAT_EQ(gadget->speed, 3.0f);
    EXPECT_EQ(gadget->steps, (std::vector<int>{14, 15}));
    EXPECT_EQ(gadget->flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(gadget->grid, (std::vector<std::vector<int>>{{11}, {}}));
    // What the inspector only shows stays as it was.
    EXPECT_EQ(gadget->mood, Mood::Angry);
    EXPECT_EQ(gadget->partner.Get(), gadget);
    EXPECT_EQ(gadget->curve.length(), 2);
}

} // namespace
