#include "engine/data/ComponentFactory.h"

#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::ComponentFactory;
using eng::GameObject;

// Components reached through an interface they share.
class IPressable {
public:
    // The mismatch message expected in the second test ends with this name: "is a Switch, not a
    // IPressable".
    static constexpr std::string_view kTypeName = "IPressable";
    virtual ~IPressable() = default;
    virtual int Press() = 0;
};

class Button : public eng::Component, public IPressable {
    ENG_COMPONENT(Button)
public:
    int Press() override { return 1; }
};

class Presser : public eng::Component {
    ENG_COMPONENT(Presser)
public:
    eng::Ref<IPressable> target;
    void Reflect(eng::FieldVisitor& f) override { f("target", target); }
};

namespace other {
// Another type that claims a registered name.
class Witness : public eng::Component {
    ENG_COMPONENT(Witness)
};
} // namespace other

using ComponentFactoryTest = DataTest;

TEST_F(ComponentFactoryTest, ComponentFactory_Create_MakesRegisteredTypesOnly) {
    auto made = ComponentFactory::Create("Witness");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Witness*>(made.get()), nullptr);
    EXPECT_EQ(ComponentFactory::Create("witness"), nullptr) << "names are exact";
    EXPECT_EQ(ComponentFactory::Create("Nothing"), nullptr);
    EXPECT_TRUE(ComponentFactory::Has("Probe"));

    eng::LogCapture capture;
    RegisterTestComponents();
    EXPECT_TRUE(capture.Lines().empty()) << "registering the same type again is harmless";
    ComponentFactory::Register<other::Witness>();
    EXPECT_EQ(capture.Count("component type 'Witness' registered twice"), 1);
    // Claims the name for the shared Witness again. It comes after the count above, so a line
    // logged here would not change that result.
    ComponentFactory::Register<Witness>();
}

TEST_F(ComponentFactoryTest, InterfaceReference_FindsTheComponentImplementingIt) {
    ComponentFactory::Register<Button>();
    ComponentFactory::Register<Presser>();
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(nlohmann::json::parse(R"({
        "name": "Root",
        "components": [{"type": "Presser", "fields": {"target": "Panel"}},
                       {"type": "Presser", "fields": {"target": "Panel:Switch"}}],
        "children": [{"name": "Panel", "components": [{"type": "Switch"}, {"type": "Button"}]}]
    })"),
                                                   "inline.json", error);
    eng::LogCapture capture;
    GameObject* root = eng::Instantiate(*blueprint);
    ASSERT_NE(root, nullptr);
    std::vector<Presser*> pressers;
    root->GetComponents(pressers);
    ASSERT_EQ(pressers.size(), 2u);
    ASSERT_TRUE(pressers[0]->target);
    EXPECT_EQ(pressers[0]->target->Press(), 1);
    EXPECT_FALSE(pressers[1]->target);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"inline.json: components[1].fields.target: "
                                                         "'Panel:Switch' is a Switch, not a IPressable"}));
}

} // namespace
