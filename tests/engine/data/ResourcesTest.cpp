#include "engine/data/Resources.h"

#include "tests/engine/data/DataTestSupport.h"

namespace {

using namespace data_test;
using eng::AssetKind;
using eng::Resources;

using ResourcesTest = DataTest;

TEST_F(ResourcesTest, Resources_NamesLeavingTheRoot_AreRefusedForEveryKind) {
    const char* names[] = {"/etc/passwd", "../x", "a/../../b",          "a\\..\\b",
                           "..",          "",     "C:/Windows/win.ini", "sprite:/etc/passwd"};
    for (AssetKind kind : {AssetKind::Sprite, AssetKind::AudioClip, AssetKind::Template, AssetKind::Data}) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(eng::AssetKindPrefix(kind)) + " '" + name + "'");
            Resources::UnloadAll(); // each name's one line, not a cached silence
            eng::LogCapture capture;
            EXPECT_EQ(Resources::Load(kind, name), nullptr) << "no placeholder either";
            EXPECT_EQ(capture.Texts().size(), 1u);
            const bool otherKindsPrefix = kind != AssetKind::Sprite && std::string(name) == "sprite:/etc/passwd";
            EXPECT_EQ(capture.Count(otherKindsPrefix ? "is not a" : "refused"), 1)
                << ::testing::PrintToString(capture.Texts());
        }
    }
    EXPECT_TRUE(Resources::IsSafeName("player/idle"));
    EXPECT_TRUE(Resources::IsSafeName("a/..b/c..")) << "only a whole '..' segment climbs";
}

TEST_F(ResourcesTest, Resources_Load_FindsEachKindUnderItsFolderAndCachesIt) {
    eng::LogCapture capture;
    auto* sprite = Resources::Load<eng::Sprite>("dot");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->path(), "sprites/dot.png");
    EXPECT_EQ(sprite->size(), glm::ivec2(3, 2));
    EXPECT_FALSE(sprite->missing());
    EXPECT_EQ(sprite->Reference(), "sprite:dot");
    // Comparing pointers shows that both spellings share one cache entry.
    EXPECT_EQ(Resources::Load<eng::Sprite>("sprite:dot"), sprite) << "the prefix is optional";

    auto* clip = Resources::Load<eng::AudioClip>("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path(), "sounds/beep.wav");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    auto* data = Resources::Load<eng::DataAsset>("tables/numbers");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->json()["primes"].size(), 4u);

    auto* puff = Resources::Load<eng::TemplateAsset>("template:Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->blueprint()->source(), "templates/Puff.json");
    EXPECT_EQ(Resources::Load<eng::TemplateAsset>("Puff"), puff);
    // Covers all the loads above: a successful load logs nothing.
    EXPECT_TRUE(capture.Lines().empty());

    // This reference does not keep the asset alive; it only notices when the asset has gone.
    eng::Ref<eng::Sprite> ref(sprite);
    Resources::UnloadAll();
    EXPECT_FALSE(ref) << "unloading ends the asset's life";
}

TEST_F(ResourcesTest, Resources_MissingFiles_LogOnceAndGivePlaceholdersForPicturesAndSounds) {
    eng::LogCapture capture;
    auto* sprite = Resources::Load<eng::Sprite>("ghost");
    // Code that draws or plays can use the result without a null check, and missing() tells a
    // placeholder from a real asset.
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->missing());
    EXPECT_EQ(sprite->size(), glm::ivec2(0));
    auto* clip = Resources::Load<eng::AudioClip>("ghost");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->missing());
    EXPECT_EQ(Resources::Load<eng::DataAsset>("ghost"), nullptr);
    EXPECT_EQ(Resources::Load<eng::TemplateAsset>("ghost"), nullptr);
    // The paths show the mapping by kind: sprites, sounds and templates have folders of their own,
    // but data is looked up straight from the root.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"sprite 'ghost' not found (sprites/ghost.png)",
                                                         "clip 'ghost' not found (sounds/ghost.wav)",
                                                         "data 'ghost' not found (ghost.json)",
                                                         "template 'ghost' not found (templates/ghost.json)"}));

    capture.Clear();
    // The second request returns the very same placeholder, and the null for the template is
    // remembered as well, so neither is reported again.
    EXPECT_EQ(Resources::Load<eng::Sprite>("ghost"), sprite);
    EXPECT_EQ(Resources::Load<eng::TemplateAsset>("ghost"), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "a name asked for every frame must not flood the log";
}

TEST_F(ResourcesTest, Resources_WrongKindPrefix_IsRefusedByName) {
    eng::LogCapture capture;
    // A wrong prefix is a mistake in the name and not an absent file, so even a sprite request
    // gets null here and no placeholder.
    EXPECT_EQ(Resources::Load<eng::Sprite>("template:Puff"), nullptr);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"'template:Puff' is not a sprite"}));
}

TEST_F(ResourcesTest, Resources_SetRoot_ToAnotherFolderUnloadsTheOldAssets) {
    eng::Ref<eng::DataAsset> numbers(Resources::Load<eng::DataAsset>("tables/numbers"));
    ASSERT_TRUE(numbers);
    Resources::SetRoot(TD_TEST_DATA_DIR);
    EXPECT_TRUE(numbers) << "same root, same assets";
    // Moving the root changes which file a name means, so cached assets from the old root cannot
    // be kept.
    Resources::SetRoot(std::string(TD_TEST_DATA_DIR) + "/tables");
    EXPECT_FALSE(numbers);
    // The same file is now reached by a shorter name, because names are relative to the new root.
    EXPECT_NE(Resources::Load<eng::DataAsset>("numbers"), nullptr);
    Resources::SetRoot(TD_TEST_DATA_DIR);
}

} // namespace
