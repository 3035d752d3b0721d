#include "engine/render/Animator.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/data/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Animator;
using eng::Sprite;
using eng::SpriteRenderer;

// The tests recognise these sprites by address, so the path just has to be well formed.
std::unique_ptr<Sprite> MakeSprite(const std::string& name) {
    return std::make_unique<Sprite>(name, "sprites/" + name + ".png", glm::ivec2(16), false);
}

// An animator on an object whose sprite renderer sits on a child, configured before it wakes.
class AnimatorTest : public testsupport::EngineTest {
protected:
    // Returns a running animator. May be called several times in a test; renderer then points at
    // the child of the latest one, so earlier objects should be destroyed first.
    Animator* Build(std::vector<std::string> parameters, std::vector<std::string> states,
                    std::vector<std::string> transitions) {
        eng::GameObject* go = eng::GameObject::Create("Player");
        // Adding a component to an active object would wake it with empty lists. The object stays
        // inactive until the lists are filled, and SetActive(true) then lets the animator read
        // them.
        go->SetActive(false);
        renderer = eng::GameObject::Create("Visual", go->transform())->AddComponent<SpriteRenderer>();
        auto* animator = go->AddComponent<Animator>();
        animator->parameters = std::move(parameters);
        animator->states = std::move(states);
        // Sprites pair with states by position: idle, walk, hurt. Three are added even when a test
        // names fewer states, and the surplus is never shown.
        for (Sprite* sprite : {idle.get(), walk.get(), hurt.get()}) animator->stateSprites.emplace_back(sprite);
        animator->transitions = std::move(transitions);
        go->SetActive(true);
        return animator;
    }

    // The fixture owns the sprites; the animator is handed plain pointers to them.
    std::unique_ptr<Sprite> idle = MakeSprite("idle");
    std::unique_ptr<Sprite> walk = MakeSprite("walk");
    std::unique_ptr<Sprite> hurt = MakeSprite("hurt");
    SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimatorTest, Parameters_KeepTheirValuesAndDefaults) {
    Animator* a = Build(
        {"isMoving:bool", "xMovement:float", "lit:bool=true", "speed:float=1.5", "hits:int=2", "hurt:trigger"}, {}, {});
    EXPECT_FALSE(a->GetBool("isMoving"));
    EXPECT_TRUE(a->GetBool("lit"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.5f);
    EXPECT_EQ(a->GetInteger("hits"), 2);

    a->SetBool("isMoving", true);
    a->SetFloat("xMovement", -0.7f);
    a->SetInteger("hits", 5);
    EXPECT_TRUE(a->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(a->GetFloat("xMovement"), -0.7f);
    EXPECT_EQ(a->GetInteger("hits"), 5);
    EXPECT_TRUE(a->HasParameter("hurt"));
    EXPECT_FALSE(a->HasParameter("yMovement"));
    Frames(3);
    EXPECT_TRUE(a->GetBool("isMoving")) << "values stay from frame to frame";
}

TEST_F(AnimatorTest, Parameters_UndeclaredOrOfAnotherType_AreLoggedAndLeftAlone) {
    Animator* a = Build({"isMoving:bool", "xMovement:float"}, {}, {});
    // Captures from here on, after the animator has woken, so the messages come from the setters.
    eng::LogCapture log;
    a->SetFloat("yMovement", 1.0f);
    EXPECT_TRUE(log.Contains("parameter 'yMovement' does not exist"));
    a->SetFloat("isMoving", 1.0f);
    EXPECT_TRUE(log.Contains("parameter 'isMoving' is a bool, not a float"));
    EXPECT_FALSE(a->GetBool("isMoving"));
    // Reading an undeclared parameter gives zero, also after the failed attempt to set it.
    EXPECT_FLOAT_EQ(a->GetFloat("yMovement"), 0.0f);
    a->SetTrigger("xMovement");
    EXPECT_FLOAT_EQ(a->GetFloat("xMovement"), 0.0f);
}

TEST_F(AnimatorTest, Transition_OnBool_SwapsTheSpriteEachWay) {
    Animator* a = Build({"isMoving:bool"}, {"Idle", "Walk"}, {"Idle -> Walk: isMoving", "Walk -> Idle: !isMoving"});
    EXPECT_EQ(a->currentState(), "Idle");
    // Checked before a frame has run: waking alone must already show the first state's sprite.
    EXPECT_EQ(renderer->sprite.Get(), idle.get()) << "the first state's sprite at once";
    Frames(2);
    EXPECT_EQ(a->currentState(), "Idle");

    a->SetBool("isMoving", true);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_EQ(renderer->sprite.Get(), walk.get());

    a->SetBool("isMoving", false);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(renderer->sprite.Get(), idle.get());
}

TEST_F(AnimatorTest, Transition_Conditions_TestTheirParameterAsWritten) {
    const struct {
        const char* condition;
        bool taken;
    } cases[] = {
        {"x > 0.5", true},       {"x > 0.8", false},   {"x < 0.8", true},        {"x < -1", false},
        {"n == 3", true},        {"n != 3", false},    {"n > 2", true},          {"n < 3", false},
        {"on && x > 0.5", true}, {"on && !on", false}, {"!off && n == 3", true}, {"on && n == 4", false},
    };
    for (const auto& c : cases) {
        Animator* a = Build({"x:float=0.7", "n:int=3", "on:bool=true", "off:bool"}, {"Idle", "Walk"},
                            {std::string("Idle -> Walk: ") + c.condition});
        Frames(1);
        EXPECT_EQ(a->currentState(), c.taken ? "Walk" : "Idle") << c.condition;
        eng::Destroy(a->gameObject());
    }
}

TEST_F(AnimatorTest, Trigger_IsUsedUpByTheTransitionThatTestsIt) {
    Animator* a = Build({"isMoving:bool", "hurt:trigger"}, {"Idle", "Walk", "Hurt"},
                        {"Any -> Hurt: hurt", "Hurt -> Idle: !isMoving", "Idle -> Walk: isMoving"});
    // One transition is taken per frame. The first leads to Hurt and stops there, although
    // !isMoving already holds; the second leads back to Idle.
    a->SetTrigger("hurt");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Hurt");
    EXPECT_EQ(renderer->sprite.Get(), hurt.get());
    Frames(1);
    EXPECT_EQ(a->currentState(), "Idle") << "the trigger was used up: no way back into Hurt";
    Frames(3);
    EXPECT_EQ(a->currentState(), "Idle");

    a->SetTrigger("hurt");
    // A reset trigger must leave no trace, so the next frame finds nothing to react to.
    a->ResetTrigger("hurt");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, Transition_AfterIdleFrames_EachKindOfParameterStillWakesIt) {
    const struct {
        const char* condition;
        void (*set)(Animator&);
    } cases[] = {
        {"on", [](Animator& a) { a.SetBool("on", true); }},
        {"x > 0.5", [](Animator& a) { a.SetFloat("x", 0.7f); }},
        {"n == 3", [](Animator& a) { a.SetInteger("n", 3); }},
        {"hit", [](Animator& a) { a.SetTrigger("hit"); }},
    };
    for (const auto& c : cases) {
        Animator* a = Build({"on:bool", "x:float", "n:int", "hit:trigger"}, {"Idle", "Walk"},
                            {std::string("Idle -> Walk: ") + c.condition});
        // Lets the animator settle with no condition met. Should it stop testing while nothing
        // changes, each setter has to make it test again.
        Frames(3);
        ASSERT_EQ(a->currentState(), "Idle") << c.condition;
        c.set(*a);
        Frames(1);
        EXPECT_EQ(a->currentState(), "Walk") << c.condition;
        eng::Destroy(a->gameObject());
    }
}

TEST_F(AnimatorTest, Transition_AnyStateWinsOverTheCurrentStatesOwn) {
    Animator* a =
        Build({"go:bool", "hurt:trigger"}, {"Idle", "Walk", "Hurt"}, {"Idle -> Walk: go", "Any -> Hurt: hurt"});
    a->SetBool("go", true);
    a->SetTrigger("hurt");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Hurt");
}

TEST_F(AnimatorTest, FaultyEntries_AreLoggedAndSkipped_TheRestStillWorks) {
    eng::LogCapture log;
    Animator* a = Build({"isMoving:bool", "speed:number", "broken", "isMoving:float"}, {"Idle", "Walk"},
                        {"Idle -> Run: isMoving", "Idle -> Walk: speed > 1", "Idle -> Walk: isMoving > 1", "Idle Walk",
                         "Idle -> Walk: isMoving &&", "Idle -> Walk: isMoving"});
    EXPECT_EQ(log.Count("Animator on 'Player'"), 8) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("no state called 'Run'"));
    EXPECT_TRUE(log.Contains("no parameter called 'speed'"));
    EXPECT_TRUE(log.Contains("declared twice"));
    a->SetBool("isMoving", true);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Walk");
}

TEST_F(AnimatorTest, FromTemplate_ListsAndSpriteReferencesAreRead) {
    // The resource root is shared by the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::filesystem::path oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(TD_TEST_DATA_DIR);
    // Registers the component types before parsing, so that the names in the JSON can be resolved.
    eng::RegisterRenderComponents();
    const auto json = nlohmann::json::parse(R"({
        "name": "Torch",
        "components": [
            {"type": "SpriteRenderer", "fields": {"sortingLayerName": "Interactions1", "sortingOrder": -15, "flipX": true}},
            {"type": "Animator", "fields": {
                "parameters": ["isOn:bool"],
                "states": ["Off", "On"],
                "stateSprites": [null, "sprite:dot"],
                "transitions": ["Off -> On: isOn", "On -> Off: !isOn"]}}
        ]})");
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(json, "templates/Torch.json", error);
    ASSERT_NE(blueprint, nullptr) << error;
    // Opened after parsing: what must stay silent is the instantiation, including the null sprite
    // entry.
    eng::LogCapture log;
    eng::GameObject* torch = eng::Instantiate(*blueprint);
    ASSERT_NE(torch, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());

    // Here renderer and animator share one object, unlike in Build, where the renderer sits on a
    // child. The animator has to find it in both places.
    auto* sprite = torch->GetComponent<SpriteRenderer>();
    auto* animator = torch->GetComponent<Animator>();
    EXPECT_EQ(sprite->sortingLayerName, "Interactions1");
    EXPECT_EQ(sprite->sortingOrder, -15);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(sprite->sprite.Get(), nullptr) << "the first state has no sprite of its own";
    animator->SetBool("isOn", true);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "On");
    ASSERT_NE(sprite->sprite.Get(), nullptr);
    EXPECT_EQ(sprite->sprite->Name(), "dot");
    eng::Resources::SetRoot(oldRoot);
}

} // namespace
