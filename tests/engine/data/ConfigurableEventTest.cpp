#include "engine/data/ConfigurableEvent.h"

#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::ConfigurableEvent;
using eng::GameObject;

class ConfigurableEventTest : public DataTest {
protected:
    // With no object given, creates one named after the label; with one given, adds another Switch
    // to it, which is how a test puts two on the same object. The object's name matters because
    // log lines show a target as 'a:Switch', while the label appears only in the call list.
    Switch* MakeSwitch(const std::string& label, GameObject* on = nullptr) {
        if (!on) on = GameObject::Create(label);
        auto* s = on->AddComponent<Switch>();
        s->label = label;
        return s;
    }
};

TEST_F(ConfigurableEventTest, Event_Invoke_CallsEachEntryInOrderWithItsArgument) {
    Switch* a = MakeSwitch("a");
    Switch* b = MakeSwitch("b");
    ConfigurableEvent event;
    event.Add(a, "SetOn", true);
    event.Add(b, "Add", 5);
    event.Add(a, "Scale", 1.5f);
    event.Add(b, "Scale", 2); // an int constant suits a float parameter
    event.Add(b, "Say", std::string("hi"));
    event.Add(a, "Toggle");
    eng::LogCapture capture;
    event.Invoke();
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"a.SetOn(true)", "b.Add(5)", "a.Scale(1.5)", "b.Scale(2)",
                                                         "b.Say(hi)", "a.Toggle()"}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ConfigurableEventTest, Event_DeadTarget_IsSkippedQuietly) {
    Switch* a = MakeSwitch("a");
    Switch* b = MakeSwitch("b");
    ConfigurableEvent event;
    event.Add(a, "Toggle");
    event.Add(b, "Toggle");
    // Targets the object itself and not its component, so both kinds of target are covered by the
    // one destruction below.
    event.Add(b->gameObject(), "Toggle");
    event.Add(a, "Add", 1);
    // Destroyed after the entries were added, so the event has to notice at invoke time that its
    // target is gone.
    engine.DestroyImmediate(b->gameObject());
    eng::LogCapture capture;
    event.Invoke();
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"a.Toggle()", "a.Add(1)"}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ConfigurableEventTest, Event_OperationTheTargetLacks_LogsOneLineAndTheRestRuns) {
    Switch* a = MakeSwitch("a");
    GameObject* plain = GameObject::Create("Plain");
    ConfigurableEvent event;
    // The source text is the prefix of each line logged for this event, which lets a reader of the
    // log find the entry's place in the data.
    event.SetSource("templates/Door.json: components[0].fields.onOpen");
    event.Add(a, "Explod");
    event.Add(plain, "Toggle");
    // An argument's type is checked when the event is invoked, not when the entry is added: a
    // string does not become an int, though an int may serve as a float.
    event.Add(a, "Add", std::string("three"));
    // A surplus argument is refused too, and not dropped so that Toggle could run anyway.
    event.Add(a, "Toggle", true);
    event.Add(a, "Add", 3);
    eng::LogCapture capture;
    event.Invoke();
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"a.Add(3)"}));
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "templates/Door.json: components[0].fields.onOpen: 'a:Switch' has no operation 'Explod'",
                  "templates/Door.json: components[0].fields.onOpen: 'Plain' has no operation 'Toggle'",
                  "templates/Door.json: components[0].fields.onOpen: "
                  "operation 'Add' on 'a:Switch' takes an int, not a string",
                  "templates/Door.json: components[0].fields.onOpen: "
                  "operation 'Toggle' on 'a:Switch' takes no argument, not a bool",
              }));
}

TEST_F(ConfigurableEventTest, Event_GameObjectTarget_UsesItsOwnOperationsThenItsComponentsInOrder) {
    GameObject* go = GameObject::Create("Lamp");
    MakeSwitch("first", go);
    MakeSwitch("second", go);
    ConfigurableEvent event;
    // The object has no Toggle of its own, so the entry goes to its components in the order they
    // were added. The first Switch takes it and the second is never called.
    event.Add(go, "Toggle");
    // SetActive belongs to the object itself, so no Switch is asked and the call list stays at one
    // entry.
    event.Add(go, "SetActive", false);
    event.Invoke();
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"first.Toggle()"}));
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ConfigurableEventTest, Event_OperationDestroyingTheEventsOwner_LetsTheRestRun) {
    GameObject* go = GameObject::Create("Bomb");
    auto* probe = go->AddComponent<Probe>();
    Switch* self = MakeSwitch("bomb", go);
    Switch* other = MakeSwitch("other");
    probe->onHit.Add(self, "Explode");
    probe->onHit.Add(other, "Toggle");
    probe->onHit.Add(self, "Toggle");
    probe->onHit.Invoke(); // the probe itself is gone after the first call
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"bomb.Explode()", "other.Toggle()"}));
}

TEST_F(ConfigurableEventTest, Event_FromTemplate_CallsTheInstancesOwnComponents) {
    GameObject* first = eng::Instantiate("AllKinds");
    GameObject* second = eng::Instantiate("AllKinds");
    ASSERT_TRUE(first && second);
    Child(second, "Visual")->GetComponent<Switch>()->label = "other visual";
    first->GetComponent<Probe>()->onHit.Invoke();
    EXPECT_EQ(Switch::Calls(),
              (std::vector<std::string>{"key.Add(3)", "visual.Toggle()", "key.Scale(0.5)", "visual.Say(ouch)"}));
    EXPECT_EQ(first->GetComponent<Probe>()->onHit.source(), "templates/AllKinds.json: components[0].fields.onHit");
}

TEST_F(ConfigurableEventTest, Event_MalformedEntries_AreSkippedWithTheirKey) {
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(nlohmann::json::parse(R"({
        "name": "Root",
        "components": [
            {"type": "Switch", "fields": {"label": "root"}},
            {"type": "Probe", "fields": {"onHit": [
                {"target": "Nowhere", "op": "Toggle"},
                {"target": ":Switch"},
                {"target": ":Switch", "op": "Add", "arg": [1]},
                "Toggle",
                {"target": ":Switch", "op": "Add", "arg": 2}
            ]}}
        ]})"),
                                                   "inline.json", error);
    ASSERT_NE(blueprint, nullptr);
    eng::LogCapture capture;
    GameObject* root = eng::Instantiate(*blueprint);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "inline.json: components[1].fields.onHit[0].target: no object at 'Nowhere'",
                  "inline.json: components[1].fields.onHit[1]: missing \"op\"",
                  "inline.json: components[1].fields.onHit[2].arg: expected true/false, a number or a string",
                  "inline.json: components[1].fields.onHit[3]: "
                  "expected {\"target\": path, \"op\": name, \"arg\": value}",
              }));
    root->GetComponent<Probe>()->onHit.Invoke();
    EXPECT_EQ(Switch::Calls(), (std::vector<std::string>{"root.Add(2)"}));
}

} // namespace
