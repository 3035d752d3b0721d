/*
 * Checks that a button's play-once sprite begins at the moment of the state change, for both kinds
 * of button. Each case builds a button with a renderer, initializes it, lets time pass, hits it,
 * and then reads the frame the renderer would show after set delays. The two sprites belong to the
 * fixture and are shared by the cases.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventManager.h"
#include "game/objects/FloorButton.h"
#include "game/objects/SwitchButton.h"
#include "tests/support/EngineFixture.h"

namespace {

// Four frames at 8 fps, played once.
std::unique_ptr<eng::Sprite> OnceSprite(const std::string& name) {
    eng::Sprite::Animation animation;
    for (int i = 0; i < 4; ++i) animation.frames.push_back({i * 16, 0, 16, 16});
    animation.loop = false;
    return std::make_unique<eng::Sprite>(name, "sprites/" + name + ".png", animation);
}

class StateSpriteTest : public testsupport::EngineTest {
protected:
    // The engine goes first, so its objects are torn down while the event manager still exists.
    // The sprites are members and are freed later still, when nothing draws them.
    void TearDown() override {
        engine.reset();
        game::EventManager::DestroyInstance();
    }

    std::unique_ptr<eng::Sprite> on = OnceSprite("on");
    std::unique_ptr<eng::Sprite> off = OnceSprite("off");
};

// A state's sprite that plays once starts when the state changes, not when it is first drawn.
TEST_F(StateSpriteTest, SwitchingState_StartsTheNewSpriteThen) {
    const struct {
        const char* kind;
        std::function<game::InteractableObject*(eng::GameObject&)> make;
    } cases[] = {
        {"FloorButton",
         [this](eng::GameObject& o) {
             auto* button = o.AddComponent<game::FloorButton>();
             button->switchOn = on.get(), button->switchOff = off.get();
             return button;
         }},
        {"SwitchButton",
         [this](eng::GameObject& o) {
             auto* button = o.AddComponent<game::SwitchButton>();
             button->switchOn = on.get(), button->switchOff = off.get();
             return button;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::GameObject* go = eng::GameObject::Create(c.kind);
        auto* look = go->AddComponent<eng::SpriteRenderer>();
        game::InteractableObject* object = c.make(*go);
        object->Initialize();
        const eng::Sprite* before = look->sprite.Get();
        // Half a second is the whole length of the animation. A sprite timed from the start of the
        // scene would be on its last frame already when the hit comes.
        Frames(30);
        object->Interact({1.0f, 0.0f}, nullptr);
        // Without a changed sprite the frame numbers below would describe the old one.
        ASSERT_NE(look->sprite.Get(), before);
        // A quarter of a second later, unseen in between: two frames in.
        Frames(15);
        // 15 frames at 60 per second are 0.25 s, and 0.25 * 8 = 2.
        EXPECT_EQ(look->CurrentFrame(), 2);
        // 75 frames in all are 1.25 s, or 10 sprite frames. A looping sprite would show 10 % 4 =
        // 2, so 3 proves that it stopped at the end.
        Frames(60);
        EXPECT_EQ(look->CurrentFrame(), 3) << "and it stays on its last frame";
    }
}

} // namespace
