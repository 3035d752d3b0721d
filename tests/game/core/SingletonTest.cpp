/*
 * Checks the lifetime of two kinds of singleton. TSingleton holds a plain object made on demand
 * with Init and Dispose hooks, while SingletonBase finds or creates a component and keeps it in
 * the persistent scene. CountingManager records its hook calls in static members that outlive each
 * instance, so its fixture resets them. The component tests each build their own engine, because
 * Instance() works on that engine's scenes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/core/SingletonBase.h"
#include "game/core/TSingleton.h"

namespace {

class CountingManager : public game::TSingleton<CountingManager> {
public:
    static inline int inits = 0;
    static inline int disposes = 0;
    static inline bool initSawItself = false;
    static inline bool disposeSawItself = false;

    void Init() override {
        ++inits;
        // Calls the accessor while Init is still running, so the instance must already be recorded
        // or the call would start another creation.
        initSawItself = &instance() == this;
    }
    void Update(float) override {}
    void Dispose() override {
        ++disposes;
        // HasInstance() is tested first, so GetInstance() is reached only while an instance is
        // still recorded.
        disposeSawItself = HasInstance() && &GetInstance() == this;
    }
};

class TSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroying a leftover instance runs Dispose and raises its counter, so the counters are
        // cleared after this and not before.
        CountingManager::DestroyInstance();
        CountingManager::inits = CountingManager::disposes = 0;
    }
    void TearDown() override { CountingManager::DestroyInstance(); }
};

TEST_F(TSingletonTest, FirstAccess_CreatesAndInitialisesOnce_InitSeesTheSameInstance) {
    EXPECT_FALSE(CountingManager::HasInstance());
    // Creation is requested twice and the accessor used after that, yet Init may run only once.
    CountingManager::CreateInstance();
    CountingManager::CreateInstance();
    CountingManager& first = CountingManager::instance();
    EXPECT_EQ(&CountingManager::GetInstance(), &first);
    EXPECT_TRUE(CountingManager::HasInstance());
    EXPECT_EQ(CountingManager::inits, 1);
    EXPECT_TRUE(CountingManager::initSawItself) << "stored before Init, so Init made no second one";
}

TEST_F(TSingletonTest, DestroyInstance_DisposesAndForgets_NextAccessMakesANewOne) {
    CountingManager::DestroyInstance();
    EXPECT_EQ(CountingManager::disposes, 0) << "nothing to destroy";

    // The Ref lets the test ask about the first manager after its destruction without touching
    // freed memory.
    eng::Ref<CountingManager> first(&CountingManager::instance());
    CountingManager::DestroyInstance();
    EXPECT_EQ(CountingManager::disposes, 1);
    EXPECT_TRUE(CountingManager::disposeSawItself);
    EXPECT_FALSE(CountingManager::HasInstance());
    EXPECT_FALSE(first) << "a Ref to a destroyed manager is none";

    eng::Ref<CountingManager> second(&CountingManager::instance());
    EXPECT_TRUE(second);
    // The counter was not reset in between, so it shows one Init per instance.
    EXPECT_EQ(CountingManager::inits, 2);
}

// The class name matters: the object created for it is expected to be called "Probe".
class Probe : public game::SingletonBase<Probe> {
    ENG_COMPONENT(Probe)
};

// Asks for its own Instance while it is being created.
class SelfAsking : public game::SingletonBase<SelfAsking> {
    ENG_COMPONENT(SelfAsking)
public:
    // Awake runs before the outer Instance() call has returned, so this inner call must yield the
    // component being made and not create a second.
    void Awake() override { seenInAwake = Instance(); }
    SelfAsking* seenInAwake = nullptr;
};

TEST(SingletonBase, NoneInTheScene_CreatesOneObjectNamedAfterTheClass_KeptAcrossScenes) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    Probe* probe = Probe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->gameObject()->Name(), "Probe");
    EXPECT_EQ(Probe::Instance(), probe);
    // The new object belongs to the persistent scene alone and leaves nothing behind in the active
    // one.
    EXPECT_EQ(engine.activeScene().rootCount(), 0);
    ASSERT_EQ(engine.persistentScene().rootCount(), 1);
    EXPECT_EQ(engine.persistentScene().roots()[0].get(), probe->gameObject());
}

TEST(SingletonBase, ComponentAlreadyInTheScene_IsFoundAndKept) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::GameObject* root = eng::GameObject::Create("Managers");
    // The component sits on a child, so Instance() has to search below the roots, and keeping it
    // means moving the whole tree under "Managers".
    eng::GameObject* holder = eng::GameObject::Create("Holder", root->transform());
    Probe* placed = holder->AddComponent<Probe>();

    EXPECT_EQ(Probe::Instance(), placed);
    EXPECT_EQ(engine.activeScene().rootCount(), 0) << "its tree moved to the persistent scene";
    EXPECT_EQ(engine.persistentScene().rootCount(), 1);
}

TEST(SingletonBase, DestroyedComponent_CountsAsNone_AndIsReplaced) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::Ref<Probe> first(Probe::Instance());
    eng::Destroy(first->gameObject());
    // Lets a frame pass so the destruction has taken effect before the Ref is tested.
    engine.RunFrames(1);
    ASSERT_FALSE(first);
    Probe* second = Probe::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
    // The count is still 1: the old object is gone and the replacement took its place.
    EXPECT_EQ(engine.persistentScene().rootCount(), 1);
}

TEST(SingletonBase, InstanceAskedFromItsOwnAwake_ReturnsTheComponentBeingMade) {
    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    SelfAsking* made = SelfAsking::Instance();
    EXPECT_EQ(made->seenInAwake, made);
    // A second component made during Awake would show up here as an extra root.
    EXPECT_EQ(engine.persistentScene().rootCount(), 1);
    EXPECT_EQ(engine.activeScene().rootCount(), 0);
}

} // namespace
