/*
 * Provides the fixture and the recording components that the engine data tests share. Components
 * are registered by name so that templates can create them, and their Reflect methods tie JSON
 * field names to members. When something wakes or an operation is called, the component appends to
 * a static list that tests compare with the expected order. Those lists outlive a single test, so
 * the fixture clears them, along with cached assets, before each test body runs.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/DataAsset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/OperationRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace data_test {

enum class Direction { Up, Down, Left, Right };
// Gives each value its spelling in data files; Probe uses the table for both a single direction
// and a list of them.
inline constexpr eng::EnumName<Direction> kDirectionNames[] = {
    {Direction::Up, "Up"}, {Direction::Down, "Down"}, {Direction::Left, "Left"}, {Direction::Right, "Right"}};

// Wakes with a tag and records what it saw then: fields and references must already be set.
class Witness : public eng::Component {
    ENG_COMPONENT(Witness)
public:
    std::string tag;
    eng::Ref<eng::GameObject> peer;
    eng::Ref<Witness> partner;

    // These three are absent from Reflect, so data cannot set them. They hold a snapshot from
    // Awake, which a test can compare with the fields' later values.
    std::string tagAtAwake;
    eng::GameObject* peerAtAwake = nullptr;
    std::string partnerTagAtAwake;

    // One list for all instances, created on first use. A test that needs a fresh start midway has
    // to clear it itself.
    static std::vector<std::string>& AwakeOrder() {
        static std::vector<std::string> order;
        return order;
    }

    void Reflect(eng::FieldVisitor& f) override {
        f("tag", tag);
        f("peer", peer);
        f("partner", partner);
    }
    void Awake() override {
        AwakeOrder().push_back(tag);
        tagAtAwake = tag;
        peerAtAwake = peer.Get();
        // Reads through the reference, so it shows whether the partner had its own fields by then.
        // An unset partner gives an empty string and not a crash.
        partnerTagAtAwake = partner ? partner->tag : "";
    }
};

// Offers operations to configurable events and writes down each call.
class Switch : public eng::Component {
    ENG_COMPONENT(Switch)
public:
    std::string label;

    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

    void Reflect(eng::FieldVisitor& f) override { f("label", label); }
    void Toggle() { Calls().push_back(label + ".Toggle()"); }
    // fmt writes a bool as true or false and a float in its shortest form, so 1.5f is recorded as
    // "Scale(1.5)" and 2.0f as "Scale(2)".
    void SetOn(bool on) { Calls().push_back(fmt::format("{}.SetOn({})", label, on)); }
    void Add(int n) { Calls().push_back(fmt::format("{}.Add({})", label, n)); }
    void Scale(float s) { Calls().push_back(fmt::format("{}.Scale({})", label, s)); }
    void Say(const std::string& text) { Calls().push_back(fmt::format("{}.Say({})", label, text)); }
    // Takes its own object down mid-event.
    void Explode() {
        // Must come before the destruction, because label belongs to this component and goes away
        // with it. Nothing may touch a member after the next call.
        Calls().push_back(label + ".Explode()");
        eng::Engine::Current().DestroyImmediate(gameObject());
    }
};

// One field of every kind.
class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    // Zeros are spelled out because glm's default constructors can leave the components
    // uninitialised.
    glm::vec2 offset{0.0f};
    glm::vec3 target{0.0f};
    glm::vec4 rect{0.0f};
    eng::Color tint;
    eng::AnimationCurve curve;
    Direction dir = Direction::Up;
    eng::Ref<eng::GameObject> visual;
    eng::Ref<eng::Transform> anchor;
    eng::Ref<Witness> key;
    eng::Ref<eng::Sprite> icon;
    eng::Ref<eng::AudioClip> sound;
    eng::Ref<eng::TemplateAsset> fx;
    eng::Ref<eng::DataAsset> table;
    std::vector<int> counts;
    std::vector<bool> switches;
    std::vector<glm::vec2> points;
    std::vector<Direction> path;
    std::vector<eng::Ref<eng::GameObject>> stops;
    std::vector<eng::Ref<Switch>> switchRefs;
    eng::ConfigurableEvent onHit;

    // A member that is not passed here cannot be filled from a template, so a new field needs a
    // line of its own. Enums go through Enum, which takes the name table as well.
    void Reflect(eng::FieldVisitor& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("target", target);
        f("rect", rect);
        f("tint", tint);
        f("curve", curve);
        f.Enum("dir", dir, kDirectionNames);
        f("visual", visual);
        f("anchor", anchor);
        f("key", key);
        f("icon", icon);
        f("sound", sound);
        f("fx", fx);
        f("table", table);
        f("counts", counts);
        f("switches", switches);
        f("points", points);
        f.Enum("path", path, kDirectionNames);
        f("stops", stops);
        f("switchRefs", switchRefs);
        f("onHit", onHit);
    }
};

// Runs for every test, so the same types and operations are registered many times in one process.
// A template or event that names one of them depends on this having run first.
inline void RegisterTestComponents() {
    eng::RegisterEngineComponents();
    eng::ComponentFactory::Register<Witness>();
    eng::ComponentFactory::Register<Switch>();
    eng::ComponentFactory::Register<Probe>();
    eng::OperationRegistry::Register<Switch>("Toggle", &Switch::Toggle);
    eng::OperationRegistry::Register<Switch>("SetOn", &Switch::SetOn);
    eng::OperationRegistry::Register<Switch>("Add", &Switch::Add);
    eng::OperationRegistry::Register<Switch>("Scale", &Switch::Scale);
    eng::OperationRegistry::Register<Switch>("Say", &Switch::Say);
    eng::OperationRegistry::Register<Switch>("Explode", &Switch::Explode);
}

// An engine, the test data folder as the asset root, and the test components registered.
class DataTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs. SetRoot keeps loaded assets if the
    // root is unchanged, so the separate UnloadAll is what stops one test from seeing another's
    // cache.
    DataTest() {
        eng::Resources::SetRoot(TD_TEST_DATA_DIR);
        eng::Resources::UnloadAll();
        RegisterTestComponents();
        Witness::AwakeOrder().clear();
        Switch::Calls().clear();
    }
    // A destructor's body runs before its members are destroyed, so the assets are released while
    // the engine still exists.
    ~DataTest() override { eng::Resources::UnloadAll(); }

    eng::Engine engine{std::make_unique<eng::HeadlessPlatform>()};
};

// The child at `path` below `root`, failing the test when it is not there.
inline eng::GameObject* Child(eng::GameObject* root, std::string_view path) {
    // A null root counts as a missing child, so calls can be chained. The check is an EXPECT
    // because gtest's ASSERT macros do not compile in a function that returns a value; the test
    // therefore goes on, and the caller gets null.
    eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << "no child " << path;
    return t ? t->gameObject() : nullptr;
}

} // namespace data_test
