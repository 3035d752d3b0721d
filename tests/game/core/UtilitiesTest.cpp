#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/DataFolder.h"
#include "game/core/DeviceCheckHelper.h"
#include "game/core/PlatformTools.h"
#include "game/core/StringHelper.h"

using game::StringHelper;

namespace {

class StringHelperTest : public ::testing::Test {
protected:
    void SetUp() override { StringHelper::DestroyInstance(); }
    void TearDown() override { StringHelper::DestroyInstance(); }
};

TEST_F(StringHelperTest, CachedRange_SharesOneTextPerNumber_OthersAreMadeFresh) {
    StringHelper& strings = StringHelper::instance();
    EXPECT_EQ(StringHelper::maxNum, 4096);
    // The cache covers 0 up to maxNum - 1, so 4095 is the last shared text and 4096 the first one
    // made fresh.
    const std::string* cached = strings.Cached(4095);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(*cached, "4095");
    EXPECT_EQ(strings.Cached(4095), cached) << "the same text object at every call";
    EXPECT_EQ(strings.IntToString(4095), "4095");

    struct Case {
        int num;
        const char* text;
        bool cached;
    };
    // Negative numbers have no cached text either. INT32_MIN is included because its absolute
    // value does not fit in an int.
    for (const Case& c : {Case{0, "0", true}, Case{7, "7", true}, Case{4096, "4096", false}, Case{-1, "-1", false},
                          Case{INT32_MIN, "-2147483648", false}}) {
        EXPECT_EQ(strings.IntToString(c.num), c.text);
        EXPECT_EQ(strings.Cached(c.num) != nullptr, c.cached) << c.num;
    }
    EXPECT_EQ(strings.StringToSpecilString("Level 3"), "Level 3");
    strings.ClearBuilder();
}

TEST(DeviceCheckHelper, IsPhone_OnlyWhenWiderThanThreeToTwo) {
    struct Case {
        int width, height;
        bool phone;
    };
    const Case cases[] = {{1920, 1080, true},  {1024, 768, false}, {1500, 1000, false},
                          {1080, 1920, false}, {1501, 1000, true}, {800, 0, false}};
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(game::DeviceCheckHelper::IsPhone(), c.phone) << c.width << " x " << c.height;
    }
    eng::Screen::SetSize(1080, 1920);
    EXPECT_FALSE(game::DeviceCheckHelper::IsiPhoneX());
}

TEST(PlatformTools, FileRealPath_IsTheDataFolder) {
    // The process id keeps test runs at the same time from sharing a folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("td-platformtools-" + std::to_string(::getpid()));
    eng::DataFolder::Set(folder);
    EXPECT_EQ(game::PlatformTools::m_FileRealPath(), eng::DataFolder::Path().string());
    EXPECT_EQ(std::filesystem::path(game::PlatformTools::m_FileRealPath()), folder);
    // Resets the global setting before the folder is removed, so it does not go on naming a
    // deleted directory.
    eng::DataFolder::Set({});
    std::filesystem::remove_all(folder);
}

TEST(PlatformTools, TouchPosition_IsThePointerWithZeroDepth) {
    auto platform = std::make_unique<eng::HeadlessPlatform>();
    // Taken before the move, because the engine then owns the platform. The pointer stays valid as
    // long as the engine does.
    eng::HeadlessPlatform* script = platform.get();
    eng::Engine engine(std::move(platform));
    script->PointerDown({120.0f, 300.0f});
    engine.RunFrames(1);
    EXPECT_EQ(game::PlatformTools::m_TouchPosition(), glm::vec3(120.0f, 300.0f, 0.0f));
}

} // namespace
