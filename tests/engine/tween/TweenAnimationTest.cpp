#include "engine/tween/TweenAnimation.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::TweenAnimation;
using eng::TweenAnimationType;

class TweenAnimationTest : public testsupport::EngineTest {
protected:
    TweenAnimation* Make(TweenAnimationType type, glm::vec3 from, glm::vec3 to) {
        GameObject* object = GameObject::Create("Panel");
        object->AddComponent<eng::RectTransform>();
        object->AddComponent<eng::Image>();
        // The settings are written after AddComponent, and autoPlay and delay later still by the
        // test, so the component must not read them before its first frame or DOPlay.
        auto* animation = object->AddComponent<TweenAnimation>();
        animation->animationType = type;
        animation->startValue = from;
        animation->endValue = to;
        animation->duration = 0.5f;
        animation->ease = eng::Ease::Linear;
        return animation;
    }
};

TEST_F(TweenAnimationTest, DOPlay_StartsAtTheStartAndEndsExactlyOnTheEnd) {
    struct Case {
        const char* what;
        TweenAnimationType type;
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {"AnchorPos", TweenAnimationType::AnchorPos, {0, -1920, 0}, {0, 0, 0}},
        {"LocalMove", TweenAnimationType::LocalMove, {-3, 1, 0}, {0.1f, 2, 0}},
        {"Scale", TweenAnimationType::Scale, {0, 0, 1}, {1.3f, 1.3f, 1}},
        {"Fade", TweenAnimationType::Fade, {0, 0, 0}, {0.7f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TweenAnimation* animation = Make(c.type, c.from, c.to);
        auto* rect = animation->GetComponent<eng::RectTransform>();
        auto* image = animation->GetComponent<eng::Image>();
        // Reads the property that this case animates, filled up with zeros to a vec3, so that the
        // same comparisons serve all four types.
        auto value = [&]() -> glm::vec3 {
            switch (c.type) {
            case TweenAnimationType::AnchorPos: return {rect->anchoredPosition, 0.0f};
            case TweenAnimationType::LocalMove: return animation->transform()->localPosition();
            case TweenAnimationType::Scale: return animation->transform()->localScale();
            case TweenAnimationType::Fade: return {image->color.a, 0.0f, 0.0f};
            }
            return {};
        };

        animation->DOPlay();
        EXPECT_TRUE(animation->IsPlaying());
        // No frame has run yet: DOPlay itself has to put the start value in place.
        EXPECT_EQ(value(), c.from);
        Frames(15);
        const glm::vec3 halfway = (c.from + c.to) * 0.5f;
        EXPECT_NEAR(value().x, halfway.x, 1e-3f);
        // AnchorPos covers 1920 units in y, so an error of one millionth in the progress already
        // moves it by 0.002, more than the tolerance used for x.
        EXPECT_NEAR(value().y, halfway.y, 1e-2f);
        // Makes 31 frames in all, one more than the animation needs. The end is compared exactly,
        // and adding the full difference to the start can miss it in floats, as with -3 to 0.1.
        Frames(16);
        EXPECT_FALSE(animation->IsPlaying());
        EXPECT_EQ(value(), c.to);
    }
}

TEST_F(TweenAnimationTest, AutoPlay_RunsFromStartOnUnscaledTimeAfterItsDelay) {
    TweenAnimation* animation = Make(TweenAnimationType::AnchorPos, {0, -100, 0}, {0, 100, 0});
    animation->autoPlay = true;
    animation->delay = 0.25f;
    eng::Time::SetTimeScale(0.0f); // a paused game still slides its menus in
    auto* rect = animation->GetComponent<eng::RectTransform>();

    Frames(1);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, -100)) << "waits at the start through the delay";
    Frames(13);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, -100));
    Frames(32);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 100));

    // Played again it starts over; destroyed mid-way it stops with it.
    animation->DOPlay();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, -100));
    Frames(20);
    eng::Destroy(animation->gameObject());
    Frames(40);
    eng::Time::SetTimeScale(1.0f);
}

} // namespace
