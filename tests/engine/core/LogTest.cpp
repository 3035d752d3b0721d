// The log file keeps the last few runs, each bounded, and a quiet terminal shows only notices.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TextFile.h"

#include "engine/core/Log.h"

namespace {

using testsupport::ReadText;

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) / ("log-test-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        eng::Log::CloseFile();
        eng::Log::SetLevel(eng::LogLevel::Info);
        fs::remove_all(_dir);
    }
    void Run(int number, int lines = 1) {
        std::string error;
        ASSERT_TRUE(eng::Log::OpenFile((_dir / "tumbledown.log").string(), eng::LogLevel::Info, error)) << error;
        for (int i = 0; i < lines; ++i) ENG_LOG_INFO("run {} line {} {}", number, i, std::string(100, 'x'));
        ENG_LOG_DEBUG("run {} detail", number);
        eng::Log::CloseFile();
    }
    fs::path _dir;
};

TEST_F(LogTest, TheFileKeepsTheLastThreeRuns_NewestInTheMainFile) {
    eng::Log::SetLevel(eng::LogLevel::Off);
    for (int run = 1; run <= 6; ++run) Run(run);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(_dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 3);
    EXPECT_NE(ReadText(_dir / "tumbledown.log").find("[info] run 6 line 0"), std::string::npos);
    EXPECT_NE(ReadText(_dir / "tumbledown.1.log").find("run 5 line 0"), std::string::npos);
    EXPECT_NE(ReadText(_dir / "tumbledown.2.log").find("run 4 line 0"), std::string::npos);
    EXPECT_EQ(ReadText(_dir / "tumbledown.log").find("detail"), std::string::npos) << "below the file's level";
}

TEST_F(LogTest, AChattyRunStaysBounded) {
    eng::Log::SetLevel(eng::LogLevel::Off);
    Run(1, 20000); // about 2.5 MB of lines
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(_dir)) total += entry.file_size();
    EXPECT_LE(total, 3u * 512u * 1024u);
    EXPECT_NE(ReadText(_dir / "tumbledown.log").find("line 19999"), std::string::npos) << "the latest lines are kept";
}

TEST_F(LogTest, AQuietTerminalShowsNoticesOnly_AsBareLines) {
    eng::Log::NoticesOnly();
    eng::LogCapture capture;
    std::string error;
    ASSERT_TRUE(eng::Log::OpenFile((_dir / "tumbledown.log").string(), eng::LogLevel::Info, error)) << error;
    ::testing::internal::CaptureStderr();
    ENG_LOG_WARN("a warning for the file");
    ENG_NOTICE(eng::LogLevel::Warn, "No sound: {}", "no card");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "No sound: no card\n");
    EXPECT_TRUE(capture.Contains("a warning for the file"));
    eng::Log::CloseFile();
    const std::string file = ReadText(_dir / "tumbledown.log");
    EXPECT_NE(file.find("[warning] a warning for the file"), std::string::npos) << file;
    EXPECT_NE(file.find("[warning] No sound: no card"), std::string::npos) << file;
}

TEST_F(LogTest, OffSilencesNoticesToo_AShownLevelShowsThemAsLogLines) {
    eng::Log::SetLevel(eng::LogLevel::Off);
    ::testing::internal::CaptureStderr();
    eng::Log::Notice(eng::LogLevel::Warn, "No display");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    eng::Log::SetLevel(eng::LogLevel::Warn);
    eng::LogCapture capture;
    eng::Log::Notice(eng::LogLevel::Warn, "No display");
    EXPECT_EQ(capture.Count("No display"), 1);
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
    fs::create_directories(_dir / "tumbledown.log");
    std::string error;
    EXPECT_FALSE(eng::Log::OpenFile((_dir / "tumbledown.log").string(), eng::LogLevel::Info, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
