/*
 * Checks that scenes are loaded from files at a frame boundary and that references across the
 * scene are set before its components wake. LoadScene only records a request; the following Frame
 * call replaces the old scene, builds the objects and wakes them. Tests therefore request a scene,
 * run one frame, and then inspect the active scene and the log.
 */
#include "engine/data/SceneLoader.h"

#include "engine/core/SceneManager.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::GameObject;

class SceneLoaderTest : public DataTest {
protected:
    // The base fixture has already built the engine and registered the components that scene files
    // name, so only the loader is left to install.
    SceneLoaderTest() { eng::InstallSceneLoader(); }

    // Fails the test and returns null when no root has the name, so callers that go on to use the
    // result check it first.
    GameObject* Root(const std::string& name) {
        for (auto& root : engine.activeScene().roots())
            if (root->Name() == name) return root.get();
        ADD_FAILURE() << "no root " << name;
        return nullptr;
    }
};

TEST_F(SceneLoaderTest, Scene_LoadScene_BuildsTheFileAtTheNextFrame) {
    GameObject* old = GameObject::Create("FromBefore");
    eng::Ref<GameObject> oldRef(old);
    eng::SceneManager::LoadScene("Tiny");
    EXPECT_NE(engine.activeScene().name(), "Tiny") << "nothing happens before the frame";
    EXPECT_TRUE(Witness::AwakeOrder().empty());

    eng::LogCapture capture;
    engine.Frame(eng::Engine::kFixedStep);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Texts().front();
    EXPECT_EQ(engine.activeScene().name(), "Tiny");
    // The object from before the load is destroyed along with the scene it belonged to.
    EXPECT_FALSE(oldRef);
    ASSERT_EQ(engine.activeScene().rootCount(), 3);

    GameObject* player = Root("Player");
    GameObject* coin = Root("Coin1");
    ASSERT_TRUE(player && coin);
    // Scene paths start with a root's name; a nested template's own paths stay inside it.
    EXPECT_EQ(player->GetComponent<Witness>()->peer.Get(), Root("Camera")->transform()->Find("Lens")->gameObject());
    EXPECT_EQ(player->GetComponent<Witness>()->partner.Get(), coin->GetComponent<Witness>());
    EXPECT_EQ(coin->GetComponent<Witness>()->peer.Get(), player);
    // Sparkle is a child of the coin, so this partner is found within the coin, while the player's
    // partner above is a different root.
    EXPECT_EQ(coin->GetComponent<Witness>()->partner.Get(), Child(coin, "Sparkle")->GetComponent<Witness>());
    // A parent wakes before its child, and the player wakes ahead of the coin it refers to, which
    // is why the next check matters.
    EXPECT_EQ(Witness::AwakeOrder(), (std::vector<std::string>{"player", "coin1", "sparkle"}));
    EXPECT_EQ(player->GetComponent<Witness>()->partnerTagAtAwake, "coin1") << "the whole scene is set before it wakes";
}

TEST_F(SceneLoaderTest, Scene_UnloadableFiles_LogOneLine) {
    const struct {
        const char* scene;
        const char* linePart;
    } cases[] = {
        {"Nowhere", "scene 'Nowhere' not found"},
        {"Broken", "scenes/Broken.json: not valid JSON"},
        {"../templates/Puff", "refused scene name '../templates/Puff'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        eng::LogCapture capture;
        eng::SceneManager::LoadScene(c.scene);
        // The failure is logged during the frame, so the capture has to span both the request and
        // this call.
        engine.Frame(eng::Engine::kFixedStep);
        const auto lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
        // A failed load leaves no half-built objects behind.
        EXPECT_EQ(engine.activeScene().rootCount(), 0);
    }
}

} // namespace
