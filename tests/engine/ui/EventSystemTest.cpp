#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::Input;
using namespace ui_test;

// What the game's swipe input would see, frame by frame.
class PointerWatcher : public eng::Component {
public:
    void Update(float) override {
        if (Input::GetMouseButtonDown(0)) ++downs;
        if (Input::GetMouseButton(0)) ++helds;
        if (Input::GetMouseButtonUp(0)) ++ups;
    }
    int downs = 0, helds = 0, ups = 0;
};

// Hears every pointer event on its object, in one shared log.
class PointerLog : public eng::Component,
                   public eng::IPointerDownHandler,
                   public eng::IPointerUpHandler,
                   public eng::IPointerClickHandler {
public:
    explicit PointerLog(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(const eng::PointerEventData& e) override { Write("down", e); }
    void OnPointerUp(const eng::PointerEventData& e) override { Write("up", e); }
    void OnPointerClick(const eng::PointerEventData& e) override { Write("click", e); }

private:
    void Write(const std::string& what, const eng::PointerEventData& e) {
        _log->push_back(gameObject()->Name() + " " + what + (e.target ? " on " + e.target->Name() : ""));
    }
    std::vector<std::string>* _log;
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* o : objects) names.push_back(o->Name());
    return names;
}

// The reference resolution is the default screen, so units are pixels here.
class EventSystemTest : public testsupport::EngineTest {
protected:
    EventSystemTest() { watcher = GameObject::Create("Game")->AddComponent<PointerWatcher>(); }

    // Presses at `at` and releases at `release` two frames later.
    void Tap(glm::vec2 at, glm::vec2 release) {
        headless->PointerDown(at);
        headless->PointerMove(at, 1);
        headless->PointerUp(release, 2);
        Frames(3);
    }

    PointerWatcher* watcher = nullptr;
};

TEST_F(EventSystemTest, RaycastAll_TopMostFirstAcrossCanvasesAndDepth) {
    // Scene order on purpose: the higher sortingOrder wins even when it comes first.
    auto* popupCanvas = MakeCanvas("PopupCanvas", 1);
    Panel(popupCanvas, "Popup", {0, 0}, {150, 150});

    auto* main = MakeCanvas("Main");
    GameObject* panel = Panel(main, "Panel", {0, 0}, {500, 500});
    Panel(panel->GetComponent<eng::RectTransform>(), "Button", {100, 100}, {200, 200});
    Panel(main, "Overlay", {200, 200}, {200, 200});
    Panel(main, "Decoration", {0, 0}, {1080, 1920})->GetComponent<eng::Image>()->raycastTarget = false;
    Panel(main, "Hidden", {600, 600}, {100, 100})->SetActive(false);
    Panel(main, "Faded", {600, 800}, {100, 100})->GetComponent<eng::Image>()->SetEnabled(false);

    // Same sortingOrder as Main, later in the scene: on top of it.
    Panel(MakeCanvas("Hud"), "Badge", {450, 450}, {30, 30});

    auto* closed = MakeCanvas("Closed", 5);
    Panel(closed, "Sheet", {0, 0}, {1080, 1920});
    closed->SetEnabled(false);

    struct Case {
        glm::vec2 point;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{120, 120}, {"Popup", "Button", "Panel"}},
        {{150, 150}, {"Popup", "Button", "Panel"}}, // edges count
        {{250, 250}, {"Overlay", "Button", "Panel"}},
        {{460, 460}, {"Badge", "Panel"}},
        {{350, 120}, {"Panel"}},
        {{650, 650}, {}},
        {{650, 850}, {}},
        {{900, 1500}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(Names(eng::EventSystem::RaycastAll(c.point)), c.expected);
        EXPECT_EQ(eng::EventSystem::IsPointerOverUi(c.point), !c.expected.empty());
    }

    closed->SetEnabled(true);
    EXPECT_EQ(Names(eng::EventSystem::RaycastAll({900, 1500})), std::vector<std::string>{"Sheet"})
        << "showing a page makes it hit";
}

TEST_F(EventSystemTest, Press_GoesToTheFirstHandlerUpwardAndClicksOnlyWhenReleasedOverIt) {
    std::vector<std::string> log;
    auto* canvas = MakeCanvas("Canvas");
    GameObject* card = Panel(canvas, "Card", {0, 0}, {400, 400});
    card->AddComponent<PointerLog>(&log);
    Panel(card->GetComponent<eng::RectTransform>(), "Label", {50, 50}, {100, 100});
    GameObject* other = Panel(canvas, "Other", {600, 0}, {100, 100});
    other->AddComponent<PointerLog>(&log);
    Panel(canvas, "Cover", {300, 300}, {200, 200}); // hit, but hears nothing

    Tap({80, 80}, {200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"Card down on Label", "Card up on Card", "Card click on Card"}));

    log.clear();
    Tap({80, 80}, {650, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Card down on Label", "Card up on Other"}))
        << "released over another control: no click for either";

    log.clear();
    Tap({80, 80}, {900, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"Card down on Label", "Card up"})) << "released off the interface";

    log.clear();
    Tap({350, 350}, {350, 350});
    EXPECT_TRUE(log.empty()) << "a control on top keeps the one below from the press";

    log.clear();
    Tap({900, 900}, {80, 80});
    EXPECT_TRUE(log.empty()) << "a press that began off the interface is no click";
}

TEST_F(EventSystemTest, PressOnUi_NeverReachesTheGame_PressOnEmptyScreenDoes) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = Panel(canvas, "Button", {0, 0}, {200, 200})->AddComponent<eng::Button>();
    int presses = 0, clicks = 0;
    button->onPressed.AddListener([&] { ++presses; });
    button->onClicked.AddListener([&] { ++clicks; });

    // A drag that starts on the button and ends far off it is no swipe, and no click.
    headless->Drag({100, 100}, {900, 1500}, 4);
    Frames(6);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(watcher->downs + watcher->helds + watcher->ups, 0);

    // The claim ends with that release: the next press on empty screen is the game's.
    headless->Drag({900, 1500}, {100, 100}, 4);
    Frames(6);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->helds, 5);
    EXPECT_EQ(watcher->ups, 1);
    EXPECT_EQ(presses, 1) << "a swipe ending on the button does not press it";

    // A press and release in one frame on the button is claimed too.
    headless->PointerDown({50, 50});
    headless->PointerUp({50, 50});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);

    // A button that cannot be used still covers the game.
    button->interactable = false;
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);
}

} // namespace
