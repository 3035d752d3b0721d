#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class OpenUrlTest : public testsupport::EngineTest {};

TEST_F(OpenUrlTest, Headless_RecordsAndLogsTheAddressWithoutOpeningIt) {
    eng::LogCapture log;
    EXPECT_TRUE(eng::Application::OpenURL("https://example.org/a?b=1&c=2"));
    EXPECT_TRUE(eng::Application::OpenURL("https://example.org/b"));
    EXPECT_EQ(headless->openedUrls(),
              (std::vector<std::string>{"https://example.org/a?b=1&c=2", "https://example.org/b"}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "open url: https://example.org/a?b=1&c=2");
}

TEST(OpenUrl, APlatformThatCannotOpenPagesSaysSo) {
    // Overrides only these two functions, so opening a page falls to the default in eng::Platform,
    // which must report failure.
    struct Bare : eng::Platform {
        void Poll(eng::InputEvents&) override {}
        glm::ivec2 ScreenSize() const override { return {1, 1}; }
    };
    eng::Engine engine(std::make_unique<Bare>());
    EXPECT_FALSE(eng::Application::OpenURL("https://example.org"));
}

} // namespace
