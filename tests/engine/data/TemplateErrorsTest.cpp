#include <functional>

#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::GameObject;

using TemplateErrorsTest = DataTest;

// The parts of a template that the fault does not touch, as the fixtures lay them out.
void ExpectRootAndChildLoaded(GameObject* root) {
    // A failed ASSERT returns from this helper alone; the lambda that called it carries on with
    // its next statement.
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<Witness>(), nullptr);
    EXPECT_EQ(root->GetComponent<Witness>()->tag, "root");
    GameObject* child = Child(root, "Child");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetComponent<Witness>(), nullptr);
    EXPECT_EQ(child->GetComponent<Witness>()->tag, "child");
    // Waking goes from the root downwards, so the root's tag comes first. This holds only because
    // the loop empties the shared list before each case; otherwise front() would still be the
    // first case's root.
    EXPECT_EQ(Witness::AwakeOrder().front(), "root") << "what loaded still wakes";
}

struct ErrorCase {
    const char* templateName;
    std::vector<std::string> lineParts; // the one line names the file, the key and the fault
    std::function<void(GameObject*)> check;
};

// Every case keeps the root and Child intact and breaks one thing beside them: a type, a field, a
// value, a reference, a nested template, an asset or an override. A template that nests itself is
// among them: the inner copy is refused and the outer object still loads, where following it would
// never end.
TEST_F(TemplateErrorsTest, Template_EachFault_LoadsTheRestAndLogsOneLineWithFileAndKey) {
    const std::vector<ErrorCase> cases = {
        {"errors/UnknownComponent",
         {"templates/errors/UnknownComponent.json: components[1].type: unknown component type 'Gadget'"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             EXPECT_EQ(root->components().size(), 1u);
         }},
        {"errors/UnknownField",
         {"templates/errors/UnknownField.json: components[0].fields.tga: Witness has no field 'tga'"},
         ExpectRootAndChildLoaded},
        {"errors/WrongType",
         {"templates/errors/WrongType.json: children[0].components[1].fields.speed: expected a number"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             auto* probe = Child(root, "Child")->GetComponent<Probe>();
             ASSERT_NE(probe, nullptr);
             // These fields share the component with the broken speed, so one bad value costs that
             // field and not the whole Probe.
             EXPECT_EQ(probe->count, 4);
             EXPECT_EQ(probe->label, "still read");
             EXPECT_EQ(probe->speed, 0.0f) << "a wrong value leaves the default";
         }},
        {"errors/BrokenReference",
         {"templates/errors/BrokenReference.json: components[0].fields.peer: no object at 'Child/Nope'"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             // The two references sit in the same component: the one with the bad path stays empty
             // while its neighbour still resolves.
             EXPECT_FALSE(root->GetComponent<Witness>()->peer);
             EXPECT_EQ(root->GetComponent<Witness>()->partner.Get(), Child(root, "Child")->GetComponent<Witness>());
         }},
        {"errors/WrongComponentReference",
         {"templates/errors/WrongComponentReference.json: components[0].fields.partner:",
          "'Child:Switch' is a Switch, not a Witness"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             // The path does lead to a component, but one of the wrong type. The reference must
             // stay empty rather than hold a Switch where a Witness is expected.
             EXPECT_FALSE(root->GetComponent<Witness>()->partner);
             EXPECT_EQ(root->GetComponent<Witness>()->peer.Get(), Child(root, "Child"));
         }},
        {"errors/MissingNested",
         {"templates/errors/MissingNested.json: children[0].template:",
          "template 'errors/DoesNotExist' not found (templates/errors/DoesNotExist.json)"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             // Child is the only child, so the template that was not found leaves no extra empty
             // object in the tree.
             EXPECT_EQ(root->transform()->childCount(), 1);
         }},
        {"errors/NotJsonNested",
         {"templates/errors/NotJsonNested.json: children[0].template:",
          "templates/errors/NotJson.json: not valid JSON (parse error at line 2"},
         ExpectRootAndChildLoaded},
        {"errors/MissingSprite",
         {"templates/errors/MissingSprite.json: children[0].components[1].fields.icon:",
          "sprite 'nope/gone' not found (sprites/nope/gone.png)"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             auto* probe = Child(root, "Child")->GetComponent<Probe>();
             // A missing sprite differs from a broken reference: the field is set, and missing()
             // is how code tells the placeholder from real art.
             ASSERT_TRUE(probe->icon);
             EXPECT_TRUE(probe->icon->missing()) << "a placeholder stands in";
             EXPECT_EQ(probe->count, 2);
         }},
        {"errors/UnsafeAsset",
         {"templates/errors/UnsafeAsset.json: children[0].components[1].fields.table:",
          "refused asset name '../../../etc/passwd'"},
         [](GameObject* root) {
             ExpectRootAndChildLoaded(root);
             auto* probe = Child(root, "Child")->GetComponent<Probe>();
             // A refused name gives an empty field, with no placeholder as for the missing sprite.
             EXPECT_FALSE(probe->table);
             EXPECT_EQ(probe->count, 2);
         }},
        {"errors/SelfNesting",
         {"templates/errors/SelfNesting.json: children[0].template: template 'errors/SelfNesting' contains itself"},
         ExpectRootAndChildLoaded},
        {"errors/BadOverride",
         {"templates/errors/BadOverride.json: children[0].overrides.Smoke:Witness: no object at 'Smoke'"},
         ExpectRootAndChildLoaded},
    };

    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.templateName);
        // Each case starts with nothing loaded. Since a fault is told once per template, one
        // loaded earlier would stay silent and the count below would be 0 instead of 1.
        eng::Resources::UnloadAll();
        Witness::AwakeOrder().clear();
        // Opened after the unloading, so the one line counted can only come from this Instantiate.
        eng::LogCapture capture;
        GameObject* root = eng::Instantiate(c.templateName);
        const auto lines = capture.Texts();
        // Must be an ASSERT, because the next line reads lines[0]. A wrong count ends the whole
        // test, and the cases after it do not run.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        for (const std::string& part : c.lineParts) EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
        c.check(root);

        // Nothing is unloaded between the two calls, so the second instance comes from the
        // template already loaded. It must still give an object, only without repeating the line.
        capture.Clear();
        EXPECT_NE(eng::Instantiate(c.templateName), nullptr);
        EXPECT_TRUE(capture.Lines().empty()) << "a template's fault is told once, not per instance";
    }
}

// Covers a file that is not there, one that is not JSON, and a name that is refused. The last
// would lead back to the AllKinds template, which does exist, so it is turned down for the form of
// its name and not for want of a file.
TEST_F(TemplateErrorsTest, Template_UnloadableFile_InstantiatesNothingAndLogsOneLine) {
    const struct {
        const char* templateName;
        const char* linePart;
    } cases[] = {
        {"errors/DoesNotExist", "template 'errors/DoesNotExist' not found (templates/errors/DoesNotExist.json)"},
        {"errors/NotJson", "templates/errors/NotJson.json: not valid JSON (parse error at line 2"},
        {"../templates/AllKinds", "refused asset name '../templates/AllKinds'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName);
        eng::LogCapture capture;
        // Comparing the count before and after shows that a failed load leaves no half-built
        // object in the scene, which the null result alone would not show.
        const int roots = engine.activeScene().rootCount();
        EXPECT_EQ(eng::Instantiate(c.templateName), nullptr);
        EXPECT_EQ(engine.activeScene().rootCount(), roots);
        const auto lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
    }
}

TEST_F(TemplateErrorsTest, Template_ValuesOfTheWrongKind_AreNamedByKeyAndLeaveTheDefault) {
    const struct {
        const char* fields;
        const char* line; // empty: accepted
    } cases[] = {
        {R"({"count": 2.0})", ""},
        {R"({"count": 2.5})", "fields.count: expected an integer"},
        {R"({"count": 1e10})", "fields.count: expected an integer"},
        {R"({"count": 4294967296})", "fields.count: expected an integer"},
        {R"({"speed": 1e300})", "fields.speed: expected a number"},
        {R"({"flag": 1})", "fields.flag: expected true or false"},
        {R"({"label": null})", "fields.label: expected a string"},
        {R"({"offset": [1]})", "fields.offset: expected [x, y]"},
        {R"({"tint": "#12"})", "fields.tint: expected a colour"},
        {R"({"curve": [[0]]})", "fields.curve: expected a curve"},
        {R"({"dir": "Sideways"})", "fields.dir: expected one of Up, Down, Left, Right"},
        {R"({"counts": 3})", "fields.counts: expected a list"},
        {R"({"counts": [1, "x", 3]})", "fields.counts[1]: expected an integer"},
        {R"({"points": [[0, 1], [2]]})", "fields.points[1]: expected [x, y]"},
        {R"({"visual": 5})", "fields.visual: expected an object path (a string) or null"},
        {R"({"visual": ":Switch"})", "fields.visual: ':Switch' names a component; this field takes an object"},
        {R"({"key": "."})", "fields.key: '.' has no Witness"},
        {R"({"switchRefs": [":Switch", ":Switch[1]"]})", "fields.switchRefs[1]: '.' has no component Switch[1]"},
        {R"({"icon": "template:Puff"})", "fields.icon: 'template:Puff' is not a sprite"},
        {R"({"icon": 3})", "fields.icon: expected a resource name such as \"sprite:name\""},
        {R"({"onHit": {"op": "Toggle"}})", "fields.onHit: expected a list of calls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Witness::AwakeOrder().clear();
        nlohmann::json file = {
            {"name", "Root"},
            {"components", {{{"type", "Probe"}, {"fields", nlohmann::json::parse(c.fields)}}, {{"type", "Switch"}}}}};
        std::string error;
        auto blueprint = eng::Blueprint::ParseTemplate(file, "inline.json", error);
        ASSERT_NE(blueprint, nullptr);
        eng::LogCapture capture;
        GameObject* root = eng::Instantiate(*blueprint);
        ASSERT_NE(root, nullptr);
        const auto lines = capture.Texts();
        if (std::string(c.line).empty()) {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
            EXPECT_EQ(root->GetComponent<Probe>()->count, 2);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind(std::string("inline.json: components[0].") + c.line, 0), 0u) << lines[0];
        auto* probe = root->GetComponent<Probe>();
        EXPECT_EQ(probe->speed, 0.0f);
        EXPECT_FALSE(probe->visual);
        EXPECT_FALSE(probe->icon);
    }
}

TEST_F(TemplateErrorsTest, Template_MalformedStructure_IsReportedWhereItIs) {
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(nlohmann::json::parse(R"({
            "name": "Root", "colour": "red",
            "transform": {"position": [1, 2, 3, 4], "scale": 2},
            "components": [{"fields": {}}, {"type": "Witness", "fields": {"tag": "root"}}],
            "children": [{"name": 5}, "not an object", {"name": "Kept"}]
        })"),
                                                   "inline.json", error);
    ASSERT_NE(blueprint, nullptr);
    eng::LogCapture capture;
    GameObject* root = eng::Instantiate(*blueprint);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "structure faults are told once, at parse time";
    EXPECT_EQ(root->transform()->localScale(), glm::vec3(2.0f));
    EXPECT_EQ(root->GetComponent<Witness>()->tag, "root");
    EXPECT_EQ(root->transform()->childCount(), 2) << "the unnamed child and Kept";
    EXPECT_NE(Child(root, "Kept"), nullptr);

    eng::LogCapture parseCapture;
    const auto faulty = nlohmann::json::parse(R"({"name": "R", "colour": "red", "transform": {"position": "x"}})");
    eng::Blueprint::ParseTemplate(faulty, "inline.json", error);
    EXPECT_EQ(parseCapture.Texts(),
              (std::vector<std::string>{"inline.json: colour: unknown key (expected name, active, transform, "
                                        "components, children, template, overrides)",
                                        "inline.json: transform.position: expected [x, y] or [x, y, z]"}));
    EXPECT_EQ(eng::Blueprint::ParseTemplate(nlohmann::json::array(), "list.json", error), nullptr);
    EXPECT_NE(error.find("list.json"), std::string::npos);
}

} // namespace
