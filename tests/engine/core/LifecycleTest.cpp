#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

// One list for all objects, so the order between different objects can be compared as well as the
// order of hooks on one.
std::vector<std::string> g_calls;

// Records each of the seven hooks under its object's name, so a missing, extra or misplaced call
// shows up as a difference in the list.
class Recorder : public Component {
    ENG_COMPONENT(Recorder)
public:
    void Awake() override { g_calls.push_back(gameObject()->Name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject()->Name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject()->Name() + ".Start"); }
    void Update(float) override { g_calls.push_back(gameObject()->Name() + ".Update"); }
    void LateUpdate() override { g_calls.push_back(gameObject()->Name() + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(gameObject()->Name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(gameObject()->Name() + ".OnDestroy"); }
};

// Overrides no hook, so it has no per-frame work; it also serves as a plain target for the
// component lookups.
class Marker : public Component {
    ENG_COMPONENT(Marker)
};

// Only one of the two per-frame calls each.
class UpdateOnly : public Component {
    ENG_COMPONENT(UpdateOnly)
public:
    void Update(float) override { g_calls.push_back(gameObject()->Name() + ".Update"); }
};

class LateOnly : public Component {
    ENG_COMPONENT(LateOnly)
public:
    void LateUpdate() override { g_calls.push_back(gameObject()->Name() + ".LateUpdate"); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    // The list is a global and outlives each fixture, so calls left by an earlier test have to go
    // first.
    LifecycleTest() { g_calls.clear(); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossFramesAndDestruction) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (Calls{"A.Awake", "A.OnEnable"}));
    Frames(2);
    EXPECT_EQ(g_calls,
              (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
    g_calls.clear();
    Destroy(a);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(g_calls, (Calls{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameWork_AreSkippedWithoutDisturbingTheOthers) {
    // Bare components between the busy ones are passed over from their first frame on; removing
    // some of them closes the gaps in the update list, and each remaining call stays with its own.
    std::vector<GameObject*> bare;
    auto addBare = [&] {
        bare.push_back(GameObject::Create("Bare"));
        bare.back()->AddComponent<Marker>();
    };
    // Creation order is bare, U, bare, L, bare, B, so each recording object has a bare one in
    // front of it.
    addBare();
    GameObject::Create("U")->AddComponent<UpdateOnly>();
    addBare();
    GameObject::Create("L")->AddComponent<LateOnly>();
    addBare();
    GameObject::Create("B")->AddComponent<Recorder>();
    Frames(2);
    g_calls.clear();
    // Takes out the first and the last bare object, one gap ahead of U and one between L and B,
    // while the middle one stays.
    Destroy(bare[0]);
    Destroy(bare[2]);
    Frames(1);
    // Drops the calls of the frame in which the destruction took place; only the frames after it
    // are compared.
    g_calls.clear();
    Frames(2);
    // Within a frame all Updates come before the first LateUpdate, and both passes keep the order
    // of creation.
    EXPECT_EQ(g_calls, (Calls{"U.Update", "B.Update", "L.LateUpdate", "B.LateUpdate", "U.Update", "B.Update",
                              "L.LateUpdate", "B.LateUpdate"}));
}

// Destroys its victim at once from inside the update loop.
class Killer : public Component {
    ENG_COMPONENT(Killer)
public:
    void Update(float) override {
        // The reference turns null once the victim is gone, so on the following frames this does
        // nothing.
        if (GameObject* go = victim.Get()) Engine::Current().DestroyImmediate(go);
    }
    Ref<GameObject> victim;
};

TEST_F(LifecycleTest, ComponentDestroyedAtOnceDuringTheLoop_IsNotCalledAgain_TheOthersAre) {
    GameObject::Create("Bare")->AddComponent<Marker>();
    // The killer has to be created before V: its Update then comes first, and V is destroyed
    // before its own turn in the same frame.
    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>();
    GameObject::Create("B")->AddComponent<Recorder>();
    Frames(2);
    g_calls.clear();
    // Set only after two frames, so V has already started and is in the update list when it is
    // destroyed.
    killer->victim = victim;
    Frames(2);
    // V gets no Update even in the frame of its death, and B, which comes after it in the list,
    // does not lose its turn.
    EXPECT_EQ(g_calls, (Calls{"V.OnDisable", "V.OnDestroy", "B.Update", "B.LateUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the recorder is added to an object
    // that is inactive in the hierarchy and no hook runs.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Both hooks run inside SetActive itself, before any frame.
    EXPECT_EQ(g_calls, (Calls{"C.Awake", "C.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls, (Calls{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"C.OnDisable", "C.OnEnable"})) << "Awake and Start run once";
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedButStillWakes) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    r->SetEnabled(false);
    Frames(1);
    // Adding the component had already woken and enabled it, so disabling it adds OnDisable; Start
    // and the updates are held back.
    EXPECT_EQ(g_calls, (Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(g_calls.back(), "A.LateUpdate");
    // Start was only postponed by the disabling: it runs in the first enabled frame, and just
    // once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.Start"), 1);
}

// Creates one recording object from inside the update loop; the flag keeps later frames from
// adding more.
class Spawner : public Component {
    ENG_COMPONENT(Spawner)
public:
    void Update(float) override {
        if (!spawned) GameObject::Create("New")->AddComponent<Recorder>();
        spawned = true;
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject::Create("S")->AddComponent<Spawner>();
    Frames(1);
    // The new object wakes at once but joins neither per-frame pass of the running frame, not even
    // LateUpdate, which comes after its creation.
    EXPECT_EQ(g_calls, (Calls{"New.Awake", "New.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls, (Calls{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndFreesRefs) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* rec = child->AddComponent<Recorder>();
    Ref<Component> recRef(rec);
    Ref<GameObject> childRef(child);
    // Only the root is destroyed explicitly; the child, its component and both references to them
    // must follow from that.
    Destroy(root);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(g_calls.back(), "Child.OnDestroy");
    EXPECT_EQ(engine->activeScene().rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* rec = a->AddComponent<Recorder>();
    a->AddComponent<Marker>();
    Destroy(rec);
    Frames(1);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(a->components().size(), 1u);
}

TEST_F(LifecycleTest, LookupsGoSelfFirstThenDepthFirst) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    auto* markA1 = a1->AddComponent<Marker>();
    auto* markB = b->AddComponent<Marker>();
    // A1 lies deeper than B but is found first, because the whole branch under A is searched
    // before B.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), markA1);
    // Switching A off hides A1 too, so the default search moves on to B; passing true includes
    // inactive objects again.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), markB);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), markA1);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), markA1);
    auto* markRoot = root->AddComponent<Marker>();
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr);
    // Starts from A, which has no marker of its own, so the search has to climb to the root.
    EXPECT_EQ(a1->transform()->parent()->gameObject()->GetComponentInParent<Marker>(), markRoot);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), markRoot);
    EXPECT_EQ(FindObjectOfType<Marker>(), markRoot);
    // The path is followed by name from child to child, and it reaches A1 although A is still
    // inactive.
    EXPECT_EQ(root->transform()->Find("A/A1"), a1->transform());
    EXPECT_EQ(root->transform()->Find("A/Nope"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadReplacesSceneAtNextFrameAndKeepsPersistentObjects) {
    // The function registered here fills the scene when it is loaded, so Fresh does not exist
    // until then.
    engine->scenes().RegisterScene("Next", [](Scene&) { GameObject::Create("Fresh")->AddComponent<Recorder>(); });
    GameObject* old = GameObject::Create("Old");
    old->AddComponent<Recorder>();
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> oldRef(old), keptRef(kept);
    g_calls.clear();

    SceneManager::LoadScene("Next");
    EXPECT_TRUE(oldRef) << "the load waits for the next frame";
    Frames(1);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(engine->activeScene().name(), "Next");
    // Kept is not counted here: a persistent object does not become a root of the newly loaded
    // scene.
    ASSERT_EQ(engine->activeScene().rootCount(), 1);
    EXPECT_EQ(engine->activeScene().roots()[0]->Name(), "Fresh");
    // The old scene is torn down completely before the new one is built, and Fresh already gets
    // its Start and updates in the frame of the load.
    EXPECT_EQ(g_calls, (Calls{"Old.OnDisable", "Old.OnDestroy", "Fresh.Awake", "Fresh.OnEnable", "Fresh.Start",
                              "Fresh.Update", "Fresh.LateUpdate"}));
}

TEST_F(LifecycleTest, UnknownSceneLogsAndLeavesAnEmptyScene) {
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    Frames(1);
    EXPECT_EQ(log.Count("scene 'Nowhere' not found"), 1);
    EXPECT_EQ(engine->activeScene().rootCount(), 0);
}

TEST_F(LifecycleTest, TimeScaleScalesGameTimeOnly) {
    Time::SetTimeScale(0.5f);
    Frames(60);
    // 60 steps of 1/60 s make one real second and, at half speed, half a second of game time; the
    // frame count is not scaled.
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kFixedStep * 0.5f);
    EXPECT_EQ(Time::frameCount(), 60);
}

} // namespace

namespace {

// Keeps its object across scene loads the moment it wakes, as sound and scene managers do.
class KeptOnWake : public Component {
    ENG_COMPONENT(KeptOnWake)
public:
    void Awake() override {
        g_calls.push_back(gameObject()->Name() + ".Awake");
        DontDestroyOnLoad(gameObject());
    }
};

// Sound leaves the scene's roots during its own Awake, which moves Controller from index 1 to 0. A
// pass that simply went on to index 1 would reach Menu and leave Controller asleep.
TEST_F(LifecycleTest, ARootThatKeepsItselfWhileWaking_DoesNotCostTheNextRootItsWake) {
    engine->scenes().RegisterScene("Title", [](Scene&) {
        GameObject::Create("Sound")->AddComponent<KeptOnWake>();
        GameObject::Create("Controller")->AddComponent<Recorder>();
        GameObject::Create("Menu")->AddComponent<Recorder>();
    });
    SceneManager::LoadScene("Title");
    Frames(1);
    EXPECT_EQ(g_calls[0], "Sound.Awake");
    EXPECT_EQ(g_calls[1], "Controller.Awake");
    // Index 2 is Controller.OnEnable, so Menu's Awake comes fourth.
    EXPECT_EQ(g_calls[3], "Menu.Awake");
    EXPECT_EQ(engine->persistentScene().rootCount(), 1);
}

} // namespace
