#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"
#include "game/core/Extension.h"

using game::Extension;

namespace {

// Counts the hooks an activation change delivers.
class HookCounter : public eng::Component {
    ENG_COMPONENT(HookCounter)
public:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    // Adding this component to an active object already raises the count to 1, so tests start
    // counting from there.
    int enables = 0;
    int disables = 0;
};

class Marker : public eng::Component {
    ENG_COMPONENT(Marker)
};

class ExtensionTest : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so no object or tween carries over from one test
    // to the next.
    eng::Engine engine{std::make_unique<eng::HeadlessPlatform>()};
};

TEST_F(ExtensionTest, CustomSetActive_OnAnObject_ChangesOnlyADifferentFlag) {
    eng::GameObject* go = eng::GameObject::Create("Chest");
    HookCounter* hooks = go->AddComponent<HookCounter>();
    // The flag is already true, so this must not deliver a second OnEnable.
    Extension::CustomSetActive(go, true);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(hooks->enables, 1);
    EXPECT_EQ(hooks->disables, 0);

    // Makes the flag really differ, so the next call delivers one more OnEnable: 1 + 1 = 2.
    go->SetActive(false);
    Extension::CustomSetActive(go, true);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(hooks->enables, 2);

    // The cast picks the GameObject overload, since a bare nullptr would fit the Transform one
    // equally well. Passing null must do nothing; getting past this line is the check.
    Extension::CustomSetActive(static_cast<eng::GameObject*>(nullptr), true);
}

TEST_F(ExtensionTest, CustomSetActive_OnATransform_SetsTheFlag) {
    eng::GameObject* go = eng::GameObject::Create("Hint");
    // The Transform overload changes the flag of the object that owns the transform.
    Extension::CustomSetActive(go->transform(), false);
    EXPECT_FALSE(go->activeSelf());
    Extension::CustomSetActive(go->transform(), true);
    EXPECT_TRUE(go->activeSelf());
    Extension::CustomSetActive(static_cast<eng::Transform*>(nullptr), true);
}

TEST_F(ExtensionTest, GetActiveState_UsesTheEffectiveState_AndReportsAMissingObject) {
    eng::GameObject* parent = eng::GameObject::Create("Parent");
    eng::GameObject* child = eng::GameObject::Create("Child", parent->transform());
    // The child keeps its own flag but is no longer effectively active. The second argument of
    // GetActiveState chooses between the two: false reads the own flag, true the effective state.
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(Extension::GetActiveState(child, false));
    EXPECT_FALSE(Extension::GetActiveState(child, true));
    parent->SetActive(true);
    EXPECT_TRUE(Extension::GetActiveState(child, true));

    // Opened only now, so the single captured line must come from the null call. The text is
    // compared exactly, spaces included.
    eng::LogCapture capture;
    EXPECT_FALSE(Extension::GetActiveState(nullptr, false));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(capture.Texts()[0], " Extension  GetActiveState obj is null ");
}

TEST_F(ExtensionTest, FindChildComponent_FindsAddsOrReports) {
    eng::GameObject* room = eng::GameObject::Create("Room");
    eng::GameObject* grid = eng::GameObject::Create("Grid", room->transform());
    eng::GameObject* floor = eng::GameObject::Create("Floor", grid->transform());
    // Grid has a Marker and Floor has none, which sets up the four outcomes below: found, no such
    // child, child without the component, component added.
    Marker* existing = grid->AddComponent<Marker>();
    {
        eng::LogCapture capture;
        EXPECT_EQ(Extension::FindChildComponent<Marker>(room->transform(), "Grid", false), existing);
        EXPECT_TRUE(capture.Lines().empty());
    }
    {
        eng::LogCapture capture;
        // Asking for a forced add does not create a missing child. The result is null and the
        // message gives the starting object and the path.
        EXPECT_EQ(Extension::FindChildComponent<Marker>(room->transform(), "Grid/Missing", true), nullptr);
        EXPECT_EQ(capture.Texts(), (std::vector<std::string>{" can't find Room child Grid/Missing  "}));
    }
    {
        eng::LogCapture capture;
        // The child exists but lacks the component. The message names Room, where the search
        // began, not Floor.
        EXPECT_EQ(Extension::FindChildComponent<Marker>(room->transform(), "Grid/Floor", false), nullptr);
        EXPECT_EQ(capture.Texts(), (std::vector<std::string>{" Room Component is Null  try forceAdd "}));
        EXPECT_EQ(capture.Lines()[0].level, eng::LogLevel::Error);
    }
    {
        eng::LogCapture capture;
        // The same path with the flag set adds the component to Floor and logs nothing. This block
        // must follow the previous one, which needs Floor without a Marker.
        Marker* added = Extension::FindChildComponent<Marker>(room->transform(), "Grid/Floor", true);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->gameObject(), floor);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST_F(ExtensionTest, RestTransform_ResetsTheLocalPlacement) {
    eng::GameObject* go = eng::GameObject::Create("Effect");
    // Every part gets a non-default value first, so a reset that skips one of them fails.
    go->transform()->SetLocalPosition({1, 2, 3});
    go->transform()->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    go->transform()->SetLocalScale({-1, 2, 2});
    Extension::RestTransform(go->transform());
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    EXPECT_EQ(go->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), glm::vec3(1.0f));
    Extension::RestTransform(nullptr);
}

TEST_F(ExtensionTest, SafeKill_StopsWhereItIsWithoutCompleting) {
    float value = 0.0f;
    bool completed = false;
    bool killed = false;
    eng::Tween tween =
        eng::DOFloat(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { completed = true; }).OnKill([&] {
            killed = true;
        });
    engine.RunFrames(30);
    const float midway = value;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 10.0f);
    Extension::SafeKill(tween);
    engine.RunFrames(60);
    EXPECT_FALSE(tween);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_EQ(value, midway);

    Extension::SafeKill(tween);
    Extension::SafeKill(eng::Tween{});
}

} // namespace

TEST(Extension, ConvertToVector3Int_TruncatesTowardZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 in;
        glm::ivec3 out;
    };
    // The fraction is dropped, so -1.7 becomes -1 where rounding down would give -2. NaN becomes 0
    // and values beyond the int range stop at INT_MAX or INT_MIN; a plain cast of those is
    // undefined in C++.
    const Case cases[] = {
        {{2.9f, -0.5f, 0.0f}, {2, 0, 0}},
        {{1.7f, -1.7f, 3.0f}, {1, -1, 3}},
        {{-2.0f, 0.999f, -0.0f}, {-2, 0, 0}},
        {{nan, 1e20f, -1e20f}, {0, INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extension::ConvertToVector3Int(c.in), c.out) << c.in.x << ", " << c.in.y << ", " << c.in.z;
}
