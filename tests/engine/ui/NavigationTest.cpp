#include "engine/ui/Navigation.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::KeyCode;
using eng::Navigation;
using namespace ui_test;

// A control that is no Selectable, as the title's start button: it answers the press itself.
class PressProbe : public eng::Component, public eng::IPointerDownHandler {
public:
    void OnPointerDown(const eng::PointerEventData&) override { ++presses; }
    int presses = 0;
};

// The default 1080x1920 screen on a 1080x1920 reference: reference units are pixels.
class NavigationTest : public testsupport::EngineTest {
protected:
    template <class T>
    T* Add(eng::Canvas* canvas, const std::string& name, glm::vec2 min, glm::vec2 size = {200, 100}) {
        return Panel(canvas, name, min, size)->AddComponent<T>();
    }

    void Press(const std::vector<KeyCode>& keys) {
        headless->Frame(0).keysPressed = keys;
        headless->Frame(1).keysReleased = keys;
        Frames(2);
    }

    static std::string FocusName() {
        GameObject* focused = Navigation::Focused();
        return focused ? focused->Name() : "none";
    }

    static std::vector<std::string> ControlNames() {
        std::vector<std::string> names;
        for (GameObject* c : Navigation::Controls()) names.push_back(c->Name());
        return names;
    }
};

TEST_F(NavigationTest, Controls_AreTheLiveOnesOnShownCanvases_InRowsTopToBottomThenLeftToRight) {
    eng::Canvas* hud = MakeCanvas("Hud");
    Add<eng::Button>(hud, "Right", {600, 1700});
    Add<eng::Button>(hud, "Left", {100, 1720}); // a little higher, but the same row
    Add<eng::Toggle>(hud, "Low", {300, 1000});
    Add<PressProbe>(hud, "Start", {700, 1300});
    Add<eng::Button>(hud, "Off", {300, 1400})->interactable = false;
    Add<eng::Button>(hud, "Gone", {300, 1200})->gameObject()->SetActive(false);
    Add<eng::Button>(hud, "Disabled", {300, 1100})->SetEnabled(false);
    Panel(hud, "Picture", {300, 800}, {200, 100}); // an image is nothing to press
    eng::Canvas* hidden = MakeCanvas("Hidden");
    Add<eng::Button>(hidden, "Behind", {300, 600});
    hidden->SetEnabled(false);
    EXPECT_EQ(ControlNames(), (std::vector<std::string>{"Left", "Right", "Start", "Low"}));
    EXPECT_FALSE(Navigation::PageShown());
}

TEST_F(NavigationTest, TabMovesTheFocus_ReturnAndSpacePressIt_ArrowsStayWithTheGameWithoutAPage) {
    eng::Canvas* hud = MakeCanvas("Hud");
    auto* left = Add<eng::Button>(hud, "Left", {100, 1700});
    Add<eng::Button>(hud, "Right", {600, 1700});
    auto* start = Add<PressProbe>(hud, "Start", {300, 1300});
    auto* low = Add<eng::Toggle>(hud, "Low", {300, 1000});
    int clicks = 0;
    left->onClicked.AddListener([&] { ++clicks; });

    // With nothing focused, Return only shows where the focus starts.
    Press({KeyCode::Return});
    EXPECT_EQ(FocusName(), "Left");
    EXPECT_EQ(clicks, 0);
    Press({KeyCode::Return});
    EXPECT_EQ(clicks, 1);

    struct Move {
        std::vector<KeyCode> keys;
        const char* focus;
    };
    const Move moves[] = {
        {{KeyCode::Tab}, "Right"},
        {{KeyCode::Tab}, "Start"},
        {{KeyCode::Tab}, "Low"},
        {{KeyCode::Tab}, "Left"},                    // round again
        {{KeyCode::LeftShift, KeyCode::Tab}, "Low"}, // backwards
        {{KeyCode::RightShift, KeyCode::Tab}, "Start"},
        {{KeyCode::DownArrow}, "Start"}, // no page: the arrows swipe
        {{KeyCode::RightArrow}, "Start"},
    };
    for (const Move& m : moves) {
        Press(m.keys);
        EXPECT_EQ(FocusName(), m.focus) << static_cast<int>(m.keys.back());
    }

    Press({KeyCode::Space});
    EXPECT_EQ(start->presses, 1);
    Press({KeyCode::Tab});
    ASSERT_EQ(FocusName(), "Low");
    Press({KeyCode::Return});
    EXPECT_FALSE(low->IsOn());
    Press({KeyCode::Space});
    EXPECT_TRUE(low->IsOn());

    // A control that can no longer be pressed loses the focus, and Return with it.
    low->interactable = false;
    EXPECT_EQ(FocusName(), "none");
    low->interactable = true;

    // The pointer takes over from the keyboard.
    headless->PointerDown({900, 100});
    headless->PointerUp({900, 100}, 1);
    Frames(2);
    EXPECT_EQ(FocusName(), "none");
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigationTest, APage_KeepsTheFocusToItself_AndTheArrowsMoveItToTheNearestControlThatWay) {
    eng::Canvas* hud = MakeCanvas("Hud");
    Add<eng::Button>(hud, "HudButton", {100, 1700});
    eng::Canvas* bar = MakeCanvas("Bar", 1);
    Add<eng::Button>(bar, "BarButton", {600, 1700});
    eng::Canvas* page = MakeCanvas("Page", Navigation::kPageSortingOrder);
    Add<eng::Button>(page, "TopLeft", {200, 1200});
    Add<eng::Button>(page, "TopRight", {600, 1200});
    Add<eng::Button>(page, "BottomLeft", {200, 900});
    Add<eng::Button>(page, "BottomRight", {600, 900});
    Add<eng::Button>(page, "Close", {850, 1450}, {100, 100});

    EXPECT_TRUE(Navigation::PageShown());
    EXPECT_EQ(ControlNames(), (std::vector<std::string>{"Close", "TopLeft", "TopRight", "BottomLeft", "BottomRight"}));
    struct Move {
        KeyCode key;
        const char* focus;
    };
    const Move moves[] = {
        {KeyCode::DownArrow, "Close"},                                       // the first press only focuses
        {KeyCode::DownArrow, "TopRight"},                                    // below and nearest
        {KeyCode::LeftArrow, "TopLeft"},    {KeyCode::LeftArrow, "TopLeft"}, // nothing further that way
        {KeyCode::DownArrow, "BottomLeft"}, {KeyCode::RightArrow, "BottomRight"},
        {KeyCode::UpArrow, "TopRight"},     {KeyCode::UpArrow, "Close"}, // off to the side, but the only one above
        {KeyCode::Tab, "TopLeft"},
    };
    for (const Move& m : moves) {
        Press({m.key});
        EXPECT_EQ(FocusName(), m.focus) << static_cast<int>(m.key);
    }

    // Closed, the page takes the focus with it; the arrows are the game's again.
    page->SetEnabled(false);
    EXPECT_EQ(FocusName(), "none");
    Press({KeyCode::DownArrow});
    EXPECT_EQ(FocusName(), "none");
    Press({KeyCode::Tab});
    EXPECT_EQ(FocusName(), "HudButton");
}

} // namespace
