/*
 * Checks the UI controls through direct calls, simulated taps and a menu loaded from JSON. The
 * fixture makes a canvas, Control places one control on it, and the tests queue pointer events on
 * the headless platform and run frames so that they take effect. Listeners append to local lists,
 * which lets a test compare order and number of notifications in one step. The last test joins
 * these parts: data creates the controls, and one tap travels through two buttons into an
 * animation.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Blueprint.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "engine/data/Template.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;
using namespace ui_test;

// A target that button data can call by name. Code listeners write to the same log, so one list
// shows the order between the two kinds of call.
class Recorder : public eng::Component {
public:
    void Mark() { log.push_back("data"); }
    std::vector<std::string> log;
};

class UiControlsTest : public testsupport::EngineTest {
protected:
    // Runs after the base fixture is constructed, which must come first because the canvas is made
    // of engine objects.
    UiControlsTest() { canvas = MakeCanvas("Canvas"); }

    template <class T>
    T* Control(const std::string& name) {
        // Each control gets a 100 by 100 panel at the origin, which is why the tests tap at (50,
        // 50).
        return Panel(canvas, name, {0, 0}, {100, 100})->AddComponent<T>();
    }

    eng::Canvas* canvas = nullptr;
};

// The first listener changes the list during delivery: it removes the second and adds a late one.
// Invoke(1) still reaches the second and not the late one; afterwards the list holds the first and
// the late listener, hence a count of 2.
TEST(UiEvent, Listeners_RunInOrderAndMayChangeTheListWhileItRuns) {
    eng::UiEvent<int> event;
    std::vector<std::string> calls;
    // Captured by reference because the first listener is added before this id exists; it reads
    // the value only when the event fires.
    int second = 0;
    const int first = event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.RemoveListener(second);
        event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
    // Ids start above 0, so a variable still holding 0 matches no listener.
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"})) << "delivery works on a copy";
    EXPECT_EQ(event.ListenerCount(), 2);

    calls.clear();
    // Removed before the next call, or it would add yet another late listener. Removing an id that
    // was not handed out, as on the next step, does nothing.
    event.RemoveListener(first);
    event.RemoveListener(12345);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(event.ListenerCount(), 0);
    // Still the single entry from Invoke(2), so Invoke(3) reached nobody.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiControlsTest, Button_DataCallsRunBeforeCodeListeners_NothingWhileNotInteractable) {
    // Binds the name to the method before the button uses it, as the onClick entry holds only a
    // target and the name "Mark".
    eng::OperationRegistry::Register<Recorder>("Mark", &Recorder::Mark);
    auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
    auto* button = Control<eng::Button>("Button");
    button->onClick.Add(eng::Ref<eng::Object>(recorder), "Mark");
    button->onClicked.AddListener([&] { recorder->log.push_back("code"); });
    button->onPressed.AddListener([&] { recorder->log.push_back("pressed"); });

    // Press only fires onPressed. Click runs the calls set up as data first and the code listeners
    // after them, although both hang on the same button.
    button->Press();
    button->Click();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"pressed", "data", "code"}));

    struct Case {
        const char* what;
        bool interactable, enabled, active;
    };
    // Each case turns off one of the three conditions and sets the other two back on, so nothing
    // left from the case before can be what blocks the button.
    for (const Case& c : {Case{"not interactable", false, true, true}, Case{"disabled", true, false, true},
                          Case{"inactive", true, true, false}}) {
        SCOPED_TRACE(c.what);
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        button->gameObject()->SetActive(c.active);
        recorder->log.clear();
        button->Press();
        button->Click();
        EXPECT_FALSE(button->IsInteractable());
        EXPECT_TRUE(recorder->log.empty());
    }
}

// A toggle starts on, so setting it to true is no change and stays silent. The mark follows the
// state with or without notification, and only real changes made with notification reach the
// listener.
TEST_F(UiControlsTest, Toggle_NotifiesOnlyOnChangeAndShowsItsMark) {
    auto* toggle = Control<eng::Toggle>("Toggle");
    GameObject* mark = GameObject::Create("Mark", toggle->transform());
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty()) << "already on";
    toggle->SetIsOn(false);
    EXPECT_FALSE(mark->activeSelf());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(changes, std::vector<bool>{false});

    // A tap flips it; a tap on the check mark (a child) reaches it too.
    mark->AddComponent<eng::Image>();
    Place(mark, {10, 10}, {20, 20});
    headless->PointerDown({50, 50});
    headless->PointerUp({50, 50}, 1);
    headless->PointerDown({15, 15}, 2);
    headless->PointerUp({15, 15}, 3);
    // The two taps use steps 0 to 3, so four frames cover them. They switch the toggle off and on
    // again, adding false and true to the one false already recorded.
    Frames(4);
    EXPECT_EQ(changes, (std::vector<bool>{false, false, true}));

    toggle->interactable = false;
    headless->PointerDown({50, 50});
    headless->PointerUp({50, 50}, 1);
    Frames(2);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 3u);
}

// Out-of-range values are clamped to the options, and the listener hears only changes. With three
// options 7 becomes 2, a second 2 is silent, and -3 becomes 0, which leaves {2, 0}.
TEST_F(UiControlsTest, Dropdown_ClampsNotifiesOnChangeAndStepsOnClick) {
    auto* caption = GameObject::Create("Caption")->AddComponent<eng::Text>();
    auto* dropdown = Control<eng::Dropdown>("Dropdown");
    dropdown->captionText = caption;
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    // The caption shows the first option as soon as there is one, without a call to SetValue, and
    // a second AddOptions appends to the list.
    dropdown->AddOptions({"Low", "Medium"});
    dropdown->AddOptions({"High"});
    EXPECT_EQ(caption->GetText(), "Low");
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(caption->GetText(), "High");
    dropdown->SetValue(2);
    dropdown->SetValue(-3);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));

    // Goes to the last option so that the click has to wrap from 2 to 0, then clears the list so
    // that only the click is recorded.
    dropdown->SetValue(2);
    changes.clear();
    headless->PointerDown({50, 50});
    headless->PointerUp({50, 50}, 1);
    Frames(2);
    EXPECT_EQ(changes, std::vector<int>{0}) << "wraps round";
    EXPECT_EQ(caption->GetText(), "Low");

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->GetValue(), 0);
    EXPECT_EQ(caption->GetText(), "");
    headless->PointerDown({50, 50});
    headless->PointerUp({50, 50}, 1);
    Frames(2);
    EXPECT_EQ(dropdown->GetValue(), 0) << "no options: a click changes nothing";
}

TEST_F(UiControlsTest, Template_SetsEveryControlFromDataAndWiresItsCalls) {
    // The JSON names its components by type, so the types must be registered before the template
    // is parsed and instantiated.
    eng::RegisterEngineComponents();
    // References are written as an object path, with ":Type" added to mean a component on it, as
    // in "Open:Text". "Sound/Check" and "Quality/Caption:Text" point at children listed after the
    // component that refers to them, so they can only be resolved once those objects exist.
    const auto json = nlohmann::json::parse(R"({
        "name": "Menu",
        "components": [{"type": "Canvas", "fields": {"referenceResolution": [540, 960], "matchWidthOrHeight": 0,
                                                    "sortingOrder": 3}}],
        "children": [
            {"name": "Sheet", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                     "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"color": "#00000080", "raycastTarget": false}},
                {"type": "TweenAnimation", "fields": {"animationType": "AnchorPos", "startValue": [0, -960, 0],
                                                      "endValue": [0, 0, 0], "duration": 0.5, "delay": 0,
                                                      "ease": "Linear", "autoPlay": false, "ignoreTimeScale": true}}]},
            {"name": "Open", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "sizeDelta": [100, 50]}},
                {"type": "Text", "fields": {"text": "Open", "fontSize": 20, "alignment": "Left"}},
                {"type": "Button", "fields": {"targetGraphic": "Open:Text",
                                              "onClick": [{"target": "Sheet:TweenAnimation", "op": "DOPlay"}]}}]},
            {"name": "Shortcut", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                     "sizeDelta": [100, 50]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"onClick": [{"target": "Open", "op": "Click"}]}}]},
            {"name": "Sound", "components": [
                {"type": "RectTransform"}, {"type": "Image"},
                {"type": "Toggle", "fields": {"isOn": false, "interactable": true, "graphic": "Sound/Check"}}],
             "children": [{"name": "Check"}]},
            {"name": "Quality", "components": [
                {"type": "RectTransform"},
                {"type": "Dropdown", "fields": {"options": ["Low", "High"], "value": 1,
                                                "captionText": "Quality/Caption:Text"}}],
             "children": [{"name": "Caption", "components": [{"type": "Text"}]}]}
        ]})");
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(json, "templates/Menu.json", error);
    ASSERT_NE(blueprint, nullptr) << error;
    // Opened before instantiating so that any complaint about a field, reference or operation in
    // the data is caught.
    eng::LogCapture log;
    GameObject* menu = eng::Instantiate(*blueprint);
    ASSERT_NE(menu, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();

    auto child = [&](const char* path) { return menu->transform()->Find(path)->gameObject(); };
    EXPECT_EQ(menu->GetComponent<eng::Canvas>()->sortingOrder, 3);
    // The screen is 1080 wide and the reference 540, which gives 2; the heights, 1920 and 960,
    // give the same.
    EXPECT_FLOAT_EQ(menu->GetComponent<eng::Canvas>()->ScaleFactor(), 2.0f);
    auto* text = child("Open")->GetComponent<eng::Text>();
    EXPECT_EQ(text->GetText(), "Open");
    EXPECT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->alignment, eng::TextAlignment::Left);
    EXPECT_EQ(child("Open")->GetComponent<eng::Button>()->targetGraphic.Get(), text);
    EXPECT_FALSE(child("Sheet")->GetComponent<eng::Image>()->raycastTarget);
    EXPECT_FALSE(child("Sound")->GetComponent<eng::Toggle>()->IsOn());
    EXPECT_FALSE(child("Sound/Check")->activeSelf()) << "the mark follows the loaded value";
    // Value 1 selects "High". Had it been clamped before the options were loaded, it would have
    // ended as 0 and the caption would read "Low".
    EXPECT_EQ(child("Quality/Caption")->GetComponent<eng::Text>()->GetText(), "High");

    // Screen 1080x1920 at scale 2: Shortcut is the bottom-right 200x100 pixels. Its click clicks
    // Open, which slides the sheet in.
    auto* sheet = child("Sheet")->GetComponent<eng::RectTransform>();
    headless->PointerDown({1000, 50});
    headless->PointerUp({1000, 50}, 1);
    Frames(2);
    EXPECT_TRUE(child("Sheet")->GetComponent<eng::TweenAnimation>()->IsPlaying());
    // The slide covers 960 units in 30 frames, 32 a frame at 1/60 s. One step gives -928 and two
    // give -896, so the limit allows at most one step so far. The sheet's own data puts it at y =
    // 0, so this also shows that startValue was applied.
    EXPECT_LT(sheet->anchoredPosition.y, -900.0f);
    Frames(30);
    // The 30 further frames cover the rest of the 0.5 s, and the sheet has to rest exactly on
    // endValue.
    EXPECT_EQ(sheet->anchoredPosition, glm::vec2(0.0f));
}

} // namespace
