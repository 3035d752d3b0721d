/*
 * Instantiates well-formed templates and compares the live object trees with the files they came
 * from, then does the same for copies of live objects. Dumping is the reverse of loading, so a
 * dump equal to the file's JSON covers every field at once, and pointer checks then show which
 * tree each reference leads to. Witness components note what they see when they wake and add their
 * tag to one shared list, which is how the tests observe the order of building and waking.
 */
#include "engine/data/Template.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonFieldWriter.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::GameObject;
using nlohmann::json;

using TemplateTest = DataTest;

// Loads a template's file as plain data, for comparison with a dump. Here the folder and extension
// are spelled out: "AllKinds" becomes "templates/AllKinds.json", while Instantiate takes the bare
// name. The JSON is returned by value, so it does not depend on the asset staying loaded.
json TemplateFile(const std::string& name) {
    return eng::Resources::Load<eng::DataAsset>("templates/" + name + ".json")->json();
}

// A full circle from file to object and back to JSON. The capture is open during loading because a
// field that failed to load would log a line.
TEST_F(TemplateTest, Template_AllFieldKinds_RoundTripThroughInstantiateAndDump) {
    eng::LogCapture capture;
    GameObject* root = eng::Instantiate("AllKinds");
    ASSERT_NE(root, nullptr);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Texts().front();

    const json file = TemplateFile("AllKinds");
    auto* probe = root->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The second argument is the object that paths are written from. It has to be the template's
    // root, or the dumped references would not match the file's. The Probe must be the first
    // component in the file.
    EXPECT_EQ(eng::DumpFields(*probe, root->transform()), file["components"][0]["fields"]);

    // Spot checks that the dump matching is not two wrongs agreeing.
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->dir, Direction::Left);
    EXPECT_EQ(probe->tint, eng::Color(1.0f, 136.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(probe->curve.Evaluate(0.75f), 0.625f);
    EXPECT_EQ(probe->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(probe->path, (std::vector<Direction>{Direction::Up, Direction::Right, Direction::Right}));
    EXPECT_EQ(probe->icon->size(), glm::ivec2(3, 2));
    EXPECT_EQ(probe->fx->Name(), "Puff");
    EXPECT_EQ(probe->table->json()["primes"][3], 7);

    // The transform as written: [x, y] position, z degrees, per-axis scale.
    EXPECT_EQ(root->transform()->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    // glm gives Euler angles in radians, hence the conversion. The angle has been through a
    // quaternion, so it is compared with a tolerance where position and scale are compared
    // exactly.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(root->transform()->localRotation()).z), 90.0f, 1e-4f);
    EXPECT_EQ(root->transform()->localScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(Child(root, "Visual/Key")->transform()->localPosition(), glm::vec3(0.0f, 0.5f, -1.0f));
    EXPECT_FALSE(Child(root, "Shadow")->activeSelf());
}

// With a single instance, a reference into the wrong tree could go unnoticed. With two, every
// pointer in each must lead into its own tree.
TEST_F(TemplateTest, Template_References_ResolveInsideTheirOwnInstance) {
    GameObject* first = eng::Instantiate("AllKinds");
    GameObject* second = eng::Instantiate("AllKinds");
    ASSERT_TRUE(first && second);

    for (GameObject* root : {first, second}) {
        SCOPED_TRACE(root == first ? "first" : "second");
        GameObject* visual = Child(root, "Visual");
        GameObject* key = Child(root, "Visual/Key");
        auto* probe = root->GetComponent<Probe>();
        EXPECT_EQ(probe->visual.Get(), visual);
        EXPECT_EQ(probe->anchor.Get(), key->transform());
        EXPECT_EQ(probe->key.Get(), key->GetComponent<Witness>());
        ASSERT_EQ(probe->stops.size(), 3u);
        EXPECT_EQ(probe->stops[0].Get(), visual);
        EXPECT_EQ(probe->stops[1].Get(), key);
        EXPECT_EQ(probe->stops[2].Get(), root);
        ASSERT_EQ(probe->switchRefs.size(), 2u);
        EXPECT_EQ(probe->switchRefs[0].Get(), key->GetComponent<Switch>());
        EXPECT_EQ(probe->switchRefs[1].Get(), visual->GetComponent<Switch>());
        ASSERT_EQ(probe->onHit.entries().size(), 4u);
        EXPECT_EQ(probe->onHit.entries()[1].target.Get(), visual);
        // Paths start at the template's root wherever the field sits: ":Witness" is the root's.
        EXPECT_EQ(key->GetComponent<Witness>()->partner.Get(), root->GetComponent<Witness>());
    }
}

// Witness keeps what it saw at the moment of waking, so these checks still work after loading has
// ended. If each object woke as soon as it was built, the root would wake before Key existed and
// could not have seen its tag.
TEST_F(TemplateTest, Template_Awake_RunsDepthFirstAfterEveryFieldAndReferenceIsSet) {
    GameObject* root = eng::Instantiate("AllKinds");
    ASSERT_NE(root, nullptr);

    // Shadow is inactive: it wakes when activated, not before.
    EXPECT_EQ(Witness::AwakeOrder(), (std::vector<std::string>{"root", "visual", "key"}));
    auto* rootWitness = root->GetComponent<Witness>();
    EXPECT_EQ(rootWitness->tagAtAwake, "root");
    EXPECT_EQ(rootWitness->peerAtAwake, Child(root, "Visual/Key"));
    EXPECT_EQ(rootWitness->partnerTagAtAwake, "key") << "the partner's fields were set before the root woke";
    EXPECT_EQ(Child(root, "Visual")->GetComponent<Witness>()->peerAtAwake, root);

    GameObject* shadow = Child(root, "Shadow");
    EXPECT_EQ(shadow->GetComponent<Witness>()->tagAtAwake, "");
    shadow->SetActive(true);
    EXPECT_EQ(Witness::AwakeOrder().back(), "shadow");
    // The reference was already in place at the late wake-up, so inactive objects get their
    // references resolved as well.
    EXPECT_EQ(shadow->GetComponent<Witness>()->peerAtAwake, Child(root, "Visual"));
}

// Room holds two instances of one coin template. CoinA overrides some fields and CoinB leaves the
// same ones alone, so the pair shows both where an override's path starts and that it does not
// leak into the other instance.
TEST_F(TemplateTest, Template_NestedInstances_TakeOverridesResolvedInTheIncludingFile) {
    eng::LogCapture capture;
    GameObject* room = eng::Instantiate("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Texts().front();

    GameObject* coinA = Child(room, "CoinA");
    GameObject* coinB = Child(room, "CoinB");
    GameObject* door = Child(room, "Door");
    ASSERT_TRUE(coinA && coinB && door);
    EXPECT_EQ(coinA->transform()->localPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(coinB->activeSelf());

    auto* a = coinA->GetComponent<Witness>();
    EXPECT_EQ(a->tag, "coinA");
    EXPECT_EQ(a->peer.Get(), door) << "an override's path starts at the including template's root";
    EXPECT_EQ(a->partner.Get(), Child(coinA, "Sparkle")->GetComponent<Witness>()) << "not overridden: the coin's own";
    // An override can reach a child inside the nested template and point it at something outside,
    // here from CoinA's Sparkle to CoinB.
    EXPECT_EQ(Child(coinA, "Sparkle")->GetComponent<Witness>()->partner.Get(), coinB->GetComponent<Witness>());

    auto* b = coinB->GetComponent<Witness>();
    EXPECT_EQ(b->tag, "coin");
    EXPECT_EQ(b->peer.Get(), Child(coinB, "Sparkle")) << "the nested template's paths start at its own root";

    EXPECT_EQ(room->GetComponent<Witness>()->peer.Get(), Child(coinA, "Sparkle"));
    EXPECT_EQ(door->GetComponent<Witness>()->partner.Get(), a);
    // CoinB is inactive, so neither it nor its own Sparkle appears. The one "sparkle" is CoinA's,
    // woken before the search moves on to Door.
    EXPECT_EQ(Witness::AwakeOrder(), (std::vector<std::string>{"room", "coinA", "sparkle", "door"}));
}

// The holder stands at x = 10 and Puff at its local origin, so the world position is 10. Had the
// world position been kept on attaching, it would be 0.
TEST_F(TemplateTest, Template_UnderParent_KeepsLocalValuesAndWakesWithParent) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
    holder->SetActive(false);
    GameObject* root = eng::Instantiate("Puff", holder->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->parent(), holder->transform());
    EXPECT_EQ(root->transform()->position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Witness::AwakeOrder().empty()) << "under an inactive parent nothing wakes yet";
    holder->SetActive(true);
    EXPECT_EQ(Witness::AwakeOrder(), (std::vector<std::string>{"puff"}));
}

TEST_F(TemplateTest, Clone_CopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    GameObject* original = eng::Instantiate("AllKinds");
    GameObject* outside = GameObject::Create("Outside");
    ASSERT_NE(original, nullptr);
    // Two siblings under one name: a path would find the first, the copy must find the second.
    GameObject* twin1 = GameObject::Create("Twin", original->transform());
    GameObject* twin2 = GameObject::Create("Twin", original->transform());
    auto* probe = original->GetComponent<Probe>();
    // One reference inside the copied tree and one outside it, in the same list: the copy must
    // redirect the first and keep the second.
    probe->stops = {twin2, outside};
    probe->visual = twin1;
    probe->onHit.Add(outside, "SetActive", false);
    // The original has already woken and filled the list; emptied here, it shows only what the
    // copy does.
    Witness::AwakeOrder().clear();

    eng::LogCapture capture;
    GameObject* copy = eng::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Texts().front();
    EXPECT_NE(copy, original);
    // Equal dumps only prove equal text. The pointer checks below are what show that the
    // references lead into the copy and not back to the original.
    EXPECT_EQ(eng::DumpObject(*copy), eng::DumpObject(*original));

    auto* copied = copy->GetComponent<Probe>();
    ASSERT_EQ(copied->stops.size(), 2u);
    // Visual and Shadow are children 0 and 1, so the twins are 2 and 3. They are fetched by index
    // because a lookup by name would stop at the first Twin.
    EXPECT_EQ(copied->stops[0].Get(), copy->transform()->GetChild(3)->gameObject());
    EXPECT_EQ(copied->stops[1].Get(), outside);
    EXPECT_EQ(copied->visual.Get(), copy->transform()->GetChild(2)->gameObject());
    EXPECT_EQ(copied->key.Get(), Child(copy, "Visual/Key")->GetComponent<Witness>());
    EXPECT_EQ(copied->onHit.entries().back().target.Get(), outside);
    EXPECT_EQ(Witness::AwakeOrder(), (std::vector<std::string>{"root", "visual", "key"}));
    EXPECT_EQ(copy->GetComponent<Witness>()->partnerTagAtAwake, "key");
}

// The cast picks the overload that copies an object; a bare nullptr would not say which one is
// meant.
TEST_F(TemplateTest, Clone_OfNone_IsNoneAndLogged) {
    eng::LogCapture capture;
    EXPECT_EQ(eng::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// The Probe's own object is passed as the root, so Target lies outside it. Its path then starts
// with a slash and runs from the top of the scene, and an empty reference is written as JSON null.
TEST_F(TemplateTest, DumpFields_ReferencesOutsideTheRoot_AreScenePaths) {
    GameObject* scene = GameObject::Create("Level");
    GameObject* target = GameObject::Create("Target", scene->transform());
    auto* probe = GameObject::Create("Holder")->AddComponent<Probe>();
    probe->visual = target;
    probe->key = nullptr;
    const json fields = eng::DumpFields(*probe, probe->transform());
    EXPECT_EQ(fields["visual"], "/Level/Target");
    EXPECT_TRUE(fields["key"].is_null());
}

} // namespace
