#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/GameRegistration.h"
#include "game/objects/AnimationEffect.h"
#include "game/objects/ColorEffect.h"
#include "game/objects/DynamicTemplateMgr.h"
#include "game/objects/EffectData.h"
#include "game/objects/EffectManager.h"
#include "game/objects/Fader.h"
#include "game/objects/InvokeEffect.h"
#include "game/objects/ObjectPooler.h"
#include "game/objects/PlayEffectWhenDestroy.h"
#include "game/objects/ScaleTween.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

constexpr float kHalfSecond = 0.5f; // exact in binary: times below stay exact too

// A template made from JSON text, as Resources would make it from a file.
std::unique_ptr<eng::TemplateAsset> MakeTemplate(const std::string& name, const char* json) {
    std::string error;
    const std::string source = "templates/" + name + ".json";
    std::shared_ptr<eng::Blueprint> blueprint =
        eng::Blueprint::ParseTemplate(nlohmann::json::parse(json), source, error);
    EXPECT_TRUE(blueprint) << error;
    return std::make_unique<eng::TemplateAsset>(name, source, blueprint);
}

// The placement is deliberately not neutral, so that a missing reset would show. The bursts of 4
// and 2 tell the two systems apart, and playOnAwake is off so that particles can only come from
// the manager's play. In the particle list, an empty path before the colon means the object
// itself.
constexpr const char* kPuffJson = R"({
  "name": "Puff",
  "transform": {"position": [5, 5], "rotation": 45, "scale": 3},
  "components": [
    {"type": "EffectData", "fields": {"_destoryTime": 5, "_particles": [":ParticleSystem", "Inner:ParticleSystem"]}},
    {"type": "ParticleSystem", "fields": {"playOnAwake": false, "looping": false, "duration": 0.2, "startLifetime": 0.3,
                                          "burstCount": 4, "rateOverTime": 0}}],
  "children": [{"name": "Inner", "components": [
    {"type": "ParticleSystem", "fields": {"playOnAwake": false, "looping": false, "burstCount": 2, "rateOverTime": 0}}]}]
})";

class VisualEffectsTest : public testsupport::EngineTest {
protected:
    // The member is initialized before the body runs, so it holds the root from before this
    // fixture changed it.
    VisualEffectsTest() : _oldRoot(eng::Resources::Root()) {
        RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    ~VisualEffectsTest() override { eng::Resources::SetRoot(_oldRoot); }

    void HalfSeconds(int n) { engine->RunFrames(n, kHalfSecond); }
    // Rounded instead of cut off, because s * 60 may come out slightly below a whole number and
    // lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    std::unique_ptr<eng::TemplateAsset> puff = MakeTemplate("test/Puff", kPuffJson);

private:
    std::filesystem::path _oldRoot;
};

// ---- Effect manager and effect data ----

TEST_F(VisualEffectsTest, Effect_LivesUntilTheFirstFrameAfterItsLifetime) {
    HalfSeconds(20);
    ASSERT_EQ(eng::Time::time(), 10.0f);
    struct Case {
        float lifetime;
        int framesAlive; // half-second frames after the play that still find it alive
    };
    // Elapsed time must be strictly greater than the lifetime.
    const Case cases[] = {{5.0f, 10}, {0.5f, 1}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetime);
        EffectData* data = EffectManager::Instance()->PlayEffect({0, 0, 0}, puff.get());
        ASSERT_NE(data, nullptr);
        data->_destoryTime = c.lifetime;
        eng::Ref<eng::GameObject> copy = data->gameObject();
        HalfSeconds(c.framesAlive);
        EXPECT_TRUE(copy) << "still alive " << c.framesAlive * kHalfSecond << " s after the play";
        EXPECT_EQ(EffectManager::Instance()->effects().size(), 1u);
        HalfSeconds(1);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(EffectManager::Instance()->effects().empty());
    }
}

TEST_F(VisualEffectsTest, PlayEffect_PlaysACopyUnderThePersistentManagerAtThePosition) {
    EffectManager* manager = EffectManager::Instance();
    EXPECT_EQ(manager->gameObject()->Name(), "EffectManager");
    EXPECT_EQ(manager->gameObject()->scene(), &engine->persistentScene());
    // A second call must return the same manager and not create another.
    EXPECT_EQ(EffectManager::Instance(), manager);

    EffectData* data = manager->PlayEffect({2.5f, -1.5f, 0.0f}, puff.get());
    ASSERT_NE(data, nullptr);
    eng::Transform* copy = data->transform();
    EXPECT_EQ(copy->parent(), manager->transform());
    // The template's own placement is reset before the position is set.
    EXPECT_EQ(copy->position(), glm::vec3(2.5f, -1.5f, 0.0f));
    // A quaternion is given with w first, so this is no rotation; the template's 45 degrees are
    // gone.
    EXPECT_EQ(copy->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->localScale(), glm::vec3(1.0f));
    // The field holds the moment of the play, not a running age.
    EXPECT_FLOAT_EQ(data->_currentTime, eng::Time::time());
    ASSERT_EQ(data->_particles.size(), 2u);
    // No frame has run since the play, so the bursts must have been emitted by the play call
    // itself.
    EXPECT_EQ(data->_particles[0]->particleCount(), 4);
    EXPECT_EQ(data->_particles[1]->particleCount(), 2);
    EXPECT_TRUE(data->_particles[1]->isPlaying());
}

TEST_F(VisualEffectsTest, Manager_SurvivesSceneChanges_AndDestroyAllClearsItWithItsEffects) {
    EffectManager* first = EffectManager::Instance();
    eng::Ref<eng::GameObject> a = first->PlayEffect({0, 0, 0}, puff.get())->gameObject();
    eng::Ref<eng::GameObject> b = first->PlayEffect({1, 0, 0}, puff.get())->gameObject();
    // An empty scene is enough: the point is what survives the change, not what the new scene
    // holds.
    engine->scenes().RegisterScene("Next", [](eng::Scene&) {});
    eng::SceneManager::LoadScene("Next");
    // The load is carried out by the frame, not by the call.
    Frames(1);
    ASSERT_EQ(engine->activeScene().name(), "Next");
    EXPECT_TRUE(a && b);

    // The level ends: everything goes; an effect played in the same frame belongs to the next
    // manager and stays.
    eng::Ref<EffectManager> old = first;
    first->DestroyAll();
    // Asked for in the same frame, while the old manager is still waiting to be destroyed.
    // Instance must already hand out a new one, or the next effect would vanish with the old.
    EffectManager* second = EffectManager::Instance();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->gameObject()->Name(), "EffectManager");
    eng::Ref<eng::GameObject> c = second->PlayEffect({0, 0, 0}, puff.get())->gameObject();
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    // The old manager has been destroyed by now, and its end must not clear the reference to its
    // successor.
    EXPECT_EQ(EffectManager::Instance(), second);
    EXPECT_EQ(second->effects().size(), 1u);
}

TEST_F(VisualEffectsTest, PlayEffect_RefusesWhatIsNoEffectAndDropsEffectsDestroyedElsewhere) {
    auto plain = MakeTemplate("test/Plain", R"({"name": "Plain", "components": [{"type": "ParticleSystem"}]})");
    EffectManager* manager = EffectManager::Instance();
    {
        eng::LogCapture log;
        // The template has a particle system, but without effect data the manager has no lifetime
        // to go by, so it refuses it.
        EXPECT_EQ(manager->PlayEffect({0, 0, 0}, plain.get()), nullptr);
        EXPECT_TRUE(log.Contains("'test/Plain' has no EffectData"));
        EXPECT_EQ(manager->PlayEffect({0, 0, 0}, nullptr), nullptr);
    }
    EffectData* kept = manager->PlayEffect({0, 0, 0}, puff.get());
    EffectData* lost = manager->PlayEffect({0, 0, 0}, puff.get());
    eng::Destroy(lost->gameObject());
    // The first frame carries out the destroy, and the second gives the manager a pass over its
    // list with the object gone. Both are far shorter than the 5 s lifetime, so the other effect
    // cannot have expired.
    Frames(2);
    ASSERT_EQ(manager->effects().size(), 1u);
    EXPECT_EQ(manager->effects()[0].Get(), kept);
    EXPECT_EQ(manager->transform()->childCount(), 1) << "the refused copy is not kept";
}

TEST_F(VisualEffectsTest, InvokeEffect_PlaysItsEffectWhereTheTargetStands) {
    eng::GameObject* coin = eng::GameObject::Create("Coin");
    coin->transform()->SetPosition({3.5f, 4.5f, 0.0f});
    auto* invoke = coin->AddComponent<InvokeEffect>();
    invoke->Invoke(); // nothing wired yet: nothing happens
    invoke->_effectTarget = coin->transform();
    invoke->_effect = puff.get();
    invoke->Invoke();
    ASSERT_EQ(EffectManager::Instance()->effects().size(), 1u);
    EXPECT_EQ(EffectManager::Instance()->effects()[0]->transform()->position(), glm::vec3(3.5f, 4.5f, 0.0f));
}

// Every effect template loads cleanly, plays every system it lists, blends two different
// colours of its list, and lives long enough for its last particle.
TEST_F(VisualEffectsTest, EffectTemplates_PlayTheirBlendAndOutliveTheirParticles) {
    for (const char* name : {"fx/Dust", "fx/LavaBurn", "fx/CoinSparkle", "fx/BlockSink"}) {
        SCOPED_TRACE(name);
        // Capturing starts before the load, so that complaints about the template's fields are
        // caught along with those of the play.
        eng::LogCapture log;
        auto* asset = eng::Resources::Load<eng::TemplateAsset>(name);
        ASSERT_NE(asset, nullptr);
        EffectData* data = EffectManager::Instance()->PlayEffect({0, 0, 0}, asset);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
        ASSERT_FALSE(data->_particles.empty());
        std::vector<eng::ParticleSystem*> all;
        data->gameObject()->GetComponentsInChildren(all);
        // A system missing from the list would never be started, because the manager plays the
        // listed ones.
        EXPECT_EQ(all.size(), data->_particles.size()) << "every system is played";
        for (const auto& ref : data->_particles) {
            eng::ParticleSystem* ps = ref.Get();
            ASSERT_NE(ps, nullptr);
            EXPECT_TRUE(ps->isPlaying());
            EXPECT_FALSE(ps->looping);
            // A particle born at the very end of the duration still lives for startLifetime, so
            // the effect must last longer than the sum of both.
            EXPECT_GT(data->_destoryTime, ps->duration + ps->startLifetime);
            auto* blend = ps->GetComponent<ColorEffect>();
            ASSERT_NE(blend, nullptr);
            EXPECT_TRUE(ps->randomBetweenTwoColors);
            EXPECT_NE(ps->startColor, ps->startColor2);
            // Both ends of the blend have to come from the template's own list, whichever entries
            // the random choice takes.
            EXPECT_NE(std::find(blend->colors.begin(), blend->colors.end(), ps->startColor), blend->colors.end());
            EXPECT_NE(std::find(blend->colors.begin(), blend->colors.end(), ps->startColor2), blend->colors.end());
        }
    }
}

// The figure's template wires its burn to the death: a death in lava plays it, another does not.
TEST_F(VisualEffectsTest, PlayEffectWhenDestroy_OnThePlayerTemplate_BurnsOnlyInLava) {
    for (DeathReason reason : {DeathReason::Normal, DeathReason::Lava}) {
        SCOPED_TRACE(static_cast<int>(reason));
        eng::LogCapture log;
        // Each reason gets a fresh figure, so a burn started for one cannot be mistaken for the
        // other's.
        eng::GameObject* figure = eng::Instantiate("player/Player");
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(log.Contains("PlayEffectWhenDestroy")) << log.Texts().front();
        auto* death = figure->GetComponent<PlayEffectWhenDestroy>();
        ASSERT_NE(death, nullptr);
        death->Death(reason);
        auto* burn = figure->transform()->Find("Burn")->gameObject()->GetComponent<eng::ParticleSystem>();
        // Read without running a frame: the death starts the burn at once.
        EXPECT_EQ(burn->isPlaying(), reason == DeathReason::Lava);
    }
}

// ---- Animation and colour effects ----

TEST_F(VisualEffectsTest, AnimationEffect_DrawsByItsHeightAndGoesAfterItsDuration) {
    // The orders follow 5 - 10 * y with y cut towards zero: 2.7 becomes 2 and gives -15, and -1.5
    // becomes -1 and gives 15. Rounding down instead would turn -0.5 into -1 and give 15, where 5
    // is expected.
    const struct {
        float y;
        int order;
    } cases[] = {{2.7f, -15}, {-0.5f, 5}, {3.2f, -25}, {0.0f, 5}, {-1.5f, 15}};
    std::vector<eng::Ref<eng::GameObject>> effects;
    std::vector<eng::SpriteRenderer*> sprites;
    for (const auto& c : cases) {
        eng::GameObject* go = eng::GameObject::Create("Splash");
        go->transform()->SetPosition({1.5f, c.y, 0.0f});
        auto* effect = go->AddComponent<AnimationEffect>();
        // Assigned after the component was added, which is early enough because the order is set
        // by the first frame.
        effect->sprite = go->AddComponent<eng::SpriteRenderer>();
        sprites.push_back(effect->sprite.Get());
        effects.emplace_back(go);
    }
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sprites[i]->sortingOrder, cases[i].order) << cases[i].y;
    // One frame and 1.9 s make 115 frames, still under the 120 of the 2 s default; 0.2 s more
    // brings it to 127.
    Seconds(1.9f);
    EXPECT_TRUE(effects[0]);
    Seconds(0.2f);
    for (const auto& e : effects) EXPECT_FALSE(e) << "gone after the default 2 s";
}

TEST_F(VisualEffectsTest, ColorEffect_BlendsTwoDifferentEntriesOrLeavesTheSystemAlone) {
    const eng::Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    auto make = [](std::vector<eng::Color> colors) {
        eng::GameObject* go = eng::GameObject::Create("Sparks");
        go->SetActive(false); // fields first, then the waking
        auto* ps = go->AddComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        auto* effect = go->AddComponent<ColorEffect>();
        effect->effect = ps;
        effect->colors = std::move(colors);
        go->SetActive(true);
        return ps;
    };
    for (const auto& colors : {std::vector<eng::Color>{}, std::vector<eng::Color>{red}}) {
        eng::ParticleSystem* ps = make(colors);
        EXPECT_FALSE(ps->randomBetweenTwoColors) << colors.size() << " colours";
        EXPECT_EQ(ps->startColor, eng::Color());
    }
    bool redFirst = false, greenFirst = false;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        eng::Random::InitState(seed);
        eng::ParticleSystem* ps = make({red, green});
        ASSERT_TRUE(ps->randomBetweenTwoColors);
        const bool rg = ps->startColor == red && ps->startColor2 == green;
        const bool gr = ps->startColor == green && ps->startColor2 == red;
        ASSERT_TRUE(rg || gr) << "seed " << seed;
        redFirst |= rg;
        greenFirst |= gr;

        ps = make({red, green, blue});
        EXPECT_NE(ps->startColor, ps->startColor2) << "seed " << seed;
    }
    EXPECT_TRUE(redFirst && greenFirst) << "both orders turn up";
}

// ---- Object pools ----

class ObjectPoolerTest : public VisualEffectsTest {
protected:
    // The rotation lets a test see whether spawning keeps the template's own or takes the one
    // passed in.
    std::unique_ptr<eng::TemplateAsset> spark =
        MakeTemplate("test/Spark", R"({"name": "Spark", "transform": {"rotation": 90}})");
    std::unique_ptr<eng::TemplateAsset> smoke = MakeTemplate("test/Smoke", R"({"name": "Smoke"})");

    ObjectPooler* Pooler(std::vector<ObjectPooler::Pool> pools) {
        auto* pooler = eng::GameObject::Create("Pools")->AddComponent<ObjectPooler>();
        // The list is filled after creation, which works because the pools are built by the first
        // frame and not when the component is added.
        pooler->pools = std::move(pools);
        return pooler;
    }
    int RootsNamed(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for each match. Copies count only while they are roots of the
        // active scene.
        for (const auto& root : engine->activeScene().roots()) n += root->Name() == name;
        return n;
    }
};

TEST_F(ObjectPoolerTest, SpawnFromPool_HandsOutTheCopiesInRotation) {
    ObjectPooler* pooler = Pooler({{"spark", spark.get(), 2}});
    EXPECT_EQ(ObjectPooler::Instance.Get(), pooler) << "stored when created";
    EXPECT_TRUE(pooler->poolDictionary.empty()) << "built before the first frame, not at creation";
    Frames(1);
    ASSERT_EQ(pooler->poolDictionary.at("spark").size(), 2u);
    for (const auto& copy : pooler->poolDictionary.at("spark")) EXPECT_FALSE(copy->activeSelf());

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    eng::GameObject* a = pooler->SpawnFromPool("spark", {1, 2, 0}, glm::quat(1, 0, 0, 0));
    eng::GameObject* b = pooler->SpawnFromPool("spark", {3, 4, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 0));
    EXPECT_GT(std::abs(glm::dot(a->transform()->rotation(), turned)), 0.99999f) << "the rotation stays";
    EXPECT_EQ(pooler->SpawnFromPool("spark", {5, 6, 0}, glm::quat(1, 0, 0, 0)), a)
        << "the third request reuses the first";
    EXPECT_EQ(a->transform()->position(), glm::vec3(5, 6, 0));
    EXPECT_EQ(RootsNamed("Spark"), 2) << "nothing new is made";

    // A copy someone destroyed drops out of the rotation instead of coming back as none.
    eng::Destroy(b);
    Frames(1);
    EXPECT_EQ(pooler->SpawnFromPool("spark", {0, 0, 0}, glm::quat(1, 0, 0, 0)), a);
    EXPECT_EQ(pooler->SpawnFromPool("spark", {0, 0, 0}, glm::quat(1, 0, 0, 0)), a);
}

TEST_F(ObjectPoolerTest, UnknownTagAndRepeatedTag_AreLoggedAndHandOutNothing) {
    ObjectPooler* pooler = Pooler({{"spark", spark.get(), 2}, {"spark", spark.get(), 3}, {"smoke", smoke.get(), 1}});
    eng::LogCapture log;
    // Building happens in this frame, after the capture has begun.
    Frames(1);
    EXPECT_TRUE(log.Contains("'spark' is used by two pools"));
    // The first pool is complete with its two copies, the second repeats the tag and ends the
    // building, and so the third is never reached although its tag is new.
    EXPECT_EQ(pooler->poolDictionary.size(), 1u) << "building stops at the repeated pool";
    EXPECT_EQ(RootsNamed("Spark"), 2) << "the repeated pool leaves no copies behind";
    EXPECT_EQ(RootsNamed("Smoke"), 0);

    // Its pool was configured but not built, so to the caller the tag is as unknown as any other.
    EXPECT_EQ(pooler->SpawnFromPool("smoke", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("Pool with tag smokedoesn't exist!"));
}

TEST_F(ObjectPoolerTest, PoolsFromData_AreParallelListsOfTagTemplateAndSize) {
    auto pools = MakeTemplate("test/Pools", R"({"name": "Pools", "components": [{"type": "ObjectPooler", "fields": {
      "poolTags": ["sparkle", "dust"], "poolTemplates": ["template:fx/CoinSparkle", "template:fx/Dust"],
      "poolSizes": [3, 1]}}]})");
    eng::LogCapture log;
    auto* pooler = eng::Instantiate(*pools)->GetComponent<ObjectPooler>();
    Frames(1);
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    // Entries with the same index belong together: index 0 is sparkle with 3 copies, index 1 is
    // dust with 1.
    ASSERT_EQ(pooler->pools.size(), 2u);
    EXPECT_EQ(pooler->pools[1].tag, "dust");
    EXPECT_EQ(pooler->pools[1].poolTemplate->Name(), "fx/Dust");
    EXPECT_EQ(pooler->poolDictionary.at("sparkle").size(), 3u);
    EXPECT_EQ(pooler->poolDictionary.at("dust").size(), 1u);
}

// ---- Template loader ----

TEST_F(VisualEffectsTest, DynamicTemplateMgr_KeepsOneNamedInstanceUnderTheContainer) {
    // The loader finds its container by this name, so one must exist before the first request.
    eng::GameObject* container = eng::GameObject::Create(std::string(DynamicTemplateMgr::kContainerName));
    DynamicTemplateMgr& loader = DynamicTemplateMgr::instance();

    auto* sparkle = loader.GetDynamicTemplate<EffectData>("fx/CoinSparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->transform()->parent(), container->transform());
    EXPECT_EQ(sparkle->gameObject()->Name(), "CoinSparkle");
    // The prefixed and the plain path must lead to the same entry, or the effect would be created
    // twice.
    EXPECT_EQ(loader.GetDynamicTemplate<EffectData>("template:fx/CoinSparkle"), sparkle);
    // The flag sets the active state of the instance: false leaves it switched off, true switches
    // it on, and neither creates another.
    EXPECT_EQ(loader.GetDynamicTemplateObj("fx/CoinSparkle", false), sparkle->gameObject());
    EXPECT_FALSE(sparkle->gameObject()->activeSelf());
    EXPECT_EQ(loader.GetDynamicTemplateObj("fx/CoinSparkle", true), sparkle->gameObject());
    EXPECT_TRUE(sparkle->gameObject()->activeSelf());
    EXPECT_EQ(container->transform()->childCount(), 1);

    eng::GameObject* elsewhere = eng::GameObject::Create("Hud");
    // Given a parent, the call makes an instance there and needs no container.
    auto* dust = loader.GetTemplate<eng::Transform>("fx/Dust", elsewhere->transform());
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->parent(), elsewhere->transform());

    // A new instance each time, at the given local position.
    auto* asset = eng::Resources::Load<eng::TemplateAsset>("fx/Dust");
    auto* one = loader.InstantiateTemplate<EffectData>(asset, elsewhere->transform(), {1, 2, 0});
    auto* two = loader.InstantiateTemplate<EffectData>(asset, elsewhere->transform(), {0, 0, 0});
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->transform()->localPosition(), glm::vec3(1, 2, 0));
    // A null asset gives none back instead of failing.
    EXPECT_EQ(loader.InstantiateTemplate<EffectData>(nullptr, elsewhere->transform(), {0, 0, 0}), nullptr);
}

TEST_F(VisualEffectsTest, DynamicTemplateMgr_TheTemplateItselfIsAnInertStandIn) {
    DynamicTemplateMgr& loader = DynamicTemplateMgr::instance();
    auto* dust = loader.GetTemplate<EffectData>("fx/Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_FLOAT_EQ(dust->_destoryTime, 1.0f);
    // Without a parent the loader returns one shared object, so a change made to it would be seen
    // by the next caller.
    EXPECT_EQ(loader.GetTemplate<EffectData>("fx/Dust"), dust);
    EXPECT_FALSE(dust->gameObject()->activeInHierarchy());
    // A few frames give the object the chance to wake, which it must not take.
    Frames(3);
    EXPECT_FALSE(dust->_particles[0]->isPlaying()) << "it never wakes";
    EXPECT_EQ(eng::FindObjectOfType<EffectData>(), nullptr) << "nothing active in the scene";
}

TEST_F(VisualEffectsTest, DynamicTemplateMgr_MissingTemplatesComponentsAndContainer_AreLogged) {
    DynamicTemplateMgr& loader = DynamicTemplateMgr::instance();
    eng::GameObject* hud = eng::GameObject::Create("Hud");
    const struct {
        const char* name;
        std::function<bool()> call; // true when the call returned none
        const char* line;
    } cases[] = {
        {"template without the component", [&] { return !loader.GetTemplate<Fader>("fx/Dust"); },
         "fx/Dust is not find"},
        {"missing template", [&] { return !loader.GetTemplate<EffectData>("fx/Nowhere"); }, "fx/Nowhere is not find"},
        {"instance without the component", [&] { return !loader.GetTemplate<Fader>("fx/Dust", hud->transform()); },
         "no template found at 'fx/Dust'"},
        {"missing template under a parent",
         [&] { return !loader.GetTemplate<EffectData>("fx/Nowhere", hud->transform()); },
         "no template found at 'fx/Nowhere'"},
        {"no container", [&] { return !loader.GetDynamicTemplate<EffectData>("fx/Dust"); }, "no active object named"},
        {"no container for the object", [&] { return !loader.GetDynamicTemplateObj("fx/Dust", true); },
         "no active object named 'DynamicTemplates'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        EXPECT_TRUE(c.call());
        EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "" : log.Texts().front());
    }
}

// ---- Fader ----

class FaderTest : public VisualEffectsTest {
protected:
    FaderTest() {
        eng::GameObject* screen = eng::GameObject::Create("Screen");
        image = screen->AddComponent<eng::Image>();
        fader = screen->AddComponent<Fader>();
        // The image is handed over by hand after the fader was added, so no fade may be started
        // before this point.
        fader->faderImage = image;
    }
    eng::Image* image = nullptr;
    Fader* fader = nullptr;
};

TEST_F(FaderTest, FadeInAndOut_EaseToTheirAlphaInTheirTimeThenCallBack) {
    EXPECT_EQ(Fader::Instance(), fader) << "the scene's fader registered itself";
    // At 60 frames per second the fade in takes 48 frames or 0.8 s, and the fade out 600 frames or
    // 10 s.
    const struct {
        const char* name;
        bool in;
        float from, to;
        int frames;
    } cases[] = {{"in", true, 0.0f, 1.0f, 48}, {"out", false, 1.0f, 0.0f, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from white, so that the black seen halfway must come from the fade.
        image->color = eng::Color(1, 1, 1, c.from);
        std::vector<std::string> calls;
        fader->OnFadeInComplete = [&] { calls.push_back("in"); };
        fader->OnFadeOutComplete = [&] { calls.push_back("out"); };
        auto given = [&] { calls.push_back("given"); };
        c.in ? fader->FadeIn(given) : fader->FadeOut(given);

        Frames(c.frames / 2);
        EXPECT_EQ(image->color.r, 0.0f) << "black";
        // Sine-out at half time is sin(pi / 4), about 0.707. The fade in therefore stands at
        // 0.707, and the fade out at 1 - 0.707 = 0.293.
        EXPECT_NEAR(image->color.a, c.from + (c.to - c.from) * std::sin(glm::quarter_pi<float>()), 1e-3f) << "sine-out";
        // Stops one frame short of the end, so a callback that came early would be caught.
        Frames(c.frames / 2 - 1);
        EXPECT_TRUE(calls.empty());
        Frames(1);
        EXPECT_EQ(image->color, eng::Color(0, 0, 0, c.to));
        // The callback passed to the call runs before the fader's own handler, and the handler of
        // the other direction stays silent.
        EXPECT_EQ(calls, (std::vector<std::string>{"given", c.in ? "in" : "out"}));
    }
}

TEST_F(FaderTest, KilledFade_JumpsToItsAlphaWithoutCallingBack) {
    bool called = false;
    fader->FadeIn([&] { called = true; });
    Frames(10);
    // Killing takes the image to the end value, so it is never left half covered, but those
    // waiting for completion are not told.
    fader->currentFadeTween.Kill();
    EXPECT_EQ(image->color, eng::Color(0, 0, 0, 1));
    // More than the 48 frames of a whole fade in, so a callback merely delayed would have come by
    // now.
    Frames(60);
    EXPECT_FALSE(called);
}

TEST_F(FaderTest, OlderFadeEnding_LeavesANewerFadeRunning) {
    image->color = eng::Color(0, 0, 0, 0);
    bool outDone = false;
    fader->FadeIn();
    Frames(24);
    fader->FadeOut([&] { outDone = true; });
    Frames(30); // the fade in has ended meanwhile
    EXPECT_TRUE(fader->currentFadeTween.IsActive());
    EXPECT_FALSE(outDone) << "the fade out is not cut short";
    Frames(600);
    EXPECT_TRUE(outDone);
    EXPECT_EQ(image->color.a, 0.0f) << "the last fade asked for wins";
}

TEST_F(FaderTest, FaderDestroyedMidFade_LeavesTheImageAlone) {
    eng::GameObject* overlay = eng::GameObject::Create("Overlay");
    fader->faderImage = overlay->AddComponent<eng::Image>();
    bool called = false;
    fader->FadeIn([&] { called = true; });
    Frames(10);
    eng::Destroy(fader->gameObject());
    Frames(1); // gone at the end of this frame
    const float alpha = overlay->GetComponent<eng::Image>()->color.a;
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(overlay->GetComponent<eng::Image>()->color.a, alpha);
}

// ---- Scale tween ----

TEST_F(VisualEffectsTest, ScaleTween_ScalesFromStartToEnd_AndStopsWithItsComponent) {
    eng::GameObject* go = eng::GameObject::Create("Button");
    eng::GameObject* icon = eng::GameObject::Create("Icon", go->transform());
    auto* tween = go->AddComponent<ScaleTween>();
    tween->_target = icon->transform();
    tween->_duration = 1.0f;
    tween->_startScale = glm::vec3(0.5f);
    tween->_endScale = glm::vec3(2.0f);

    tween->InvokeAnimation();
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(0.5f));
    Seconds(1.0f);
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(2.0f));

    tween->InvokeAnimation();
    Seconds(0.5f);
    eng::Destroy(tween);
    Frames(1); // gone at the end of this frame
    const glm::vec3 halfway = icon->transform()->localScale();
    EXPECT_GT(halfway.x, 0.5f);
    EXPECT_LT(halfway.x, 2.0f);
    Seconds(1.0f);
    EXPECT_EQ(icon->transform()->localScale(), halfway) << "the tween went with its component";
}

// ---- The figure's dust ----

class FigureDustTest : public testsupport::PlayerTest {
protected:
    // This fixture builds on the player's one, so it registers the components and swaps the
    // resource root for itself.
    FigureDustTest() : _oldRoot(eng::Resources::Root()) {
        RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    ~FigureDustTest() override { eng::Resources::SetRoot(_oldRoot); }

private:
    std::filesystem::path _oldRoot;
};

TEST_F(FigureDustTest, EachArrivalPuffsDustThatExpires) {
    room.Floor({"#...#"}).Build();
    Spawn(1, 0);
    player->fxDustHit = eng::Resources::Load<eng::TemplateAsset>("fx/Dust");
    ASSERT_TRUE(player->fxDustHit);

    for (game::Direction swipe : {game::Direction::Right, game::Direction::Left}) {
        Swipe(swipe);
        for (int frame = 0; frame < 600 && !player->CanMove; ++frame) engine->RunFrames(1);
        ASSERT_TRUE(player->CanMove);
        const auto& effects = EffectManager::Instance()->effects();
        ASSERT_EQ(effects.size(), 1u);
        const float side = swipe == game::Direction::Right ? 0.5f : -0.5f;
        eng::Transform* puff = effects[0]->transform();
        EXPECT_EQ(puff->position(), glm::vec3(Position().x + side, Position().y, 0.0f))
            << "half a cell toward the stop";
        const glm::vec3 forward = puff->rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.x, side * 2.0f, 1e-5f) << "turned toward the stop";
        eng::Ref<eng::GameObject> kept = puff->gameObject();
        Seconds(1.1f);
        EXPECT_FALSE(kept) << "gone once its lifetime is up";
        EXPECT_TRUE(EffectManager::Instance()->effects().empty());
    }
}

} // namespace
