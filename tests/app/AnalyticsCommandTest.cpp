#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AnalyticsCommand.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using namespace storage_test;

// Wall-clock time since the epoch, so that it can be compared with the recorded times in the
// output.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Output {
    int code = 0;
    std::string out;
    std::string err;
};

// Both streams are captured around the call, so a test can require that one of them stayed empty.
Output RunCommand(const app::AnalyticsCommandOptions& options) {
    Output o;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    o.code = app::RunAnalytics(options);
    o.err = ::testing::internal::GetCapturedStderr();
    o.out = ::testing::internal::GetCapturedStdout();
    return o;
}

// Splits at newlines without keeping them. A final newline adds no empty line: "a\nb\n" and "a\nb"
// both give "a" and "b", and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class AnalyticsCommandTest : public StorageTest {
protected:
    // The time of recording is the clock's: checked against the test's own, then blanked so
    // the rest of each line can be compared as text.
    std::vector<std::string> Blanked(const std::string& out, std::int64_t from, std::int64_t to) {
        static const std::regex time(R"("recordedAtMs":(\d+))");
        std::vector<std::string> lines = Lines(out);
        for (std::string& line : lines) {
            std::smatch m;
            // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning
            // void. The line without a time is then skipped and stays as it was.
            EXPECT_TRUE(std::regex_search(line, m, time)) << line;
            if (m.empty()) continue;
            const std::int64_t at = std::stoll(m[1].str());
            // The bounds are inclusive, since an event can be recorded in the same millisecond as
            // either reading of the clock.
            EXPECT_GE(at, from) << line;
            EXPECT_LE(at, to) << line;
            line = std::regex_replace(line, time, R"("recordedAtMs":0)");
        }
        return lines;
    }
};

TEST_F(AnalyticsCommandTest, RecordedEvents_PrintAsJsonLinesOldestFirstExactlyAsStored) {
    const std::int64_t before = NowMs();
    {
        eng::SqliteAnalyticsStore store;
        store.Initialize("KEY", {});
        store.LogEvent("Platform", {{"Platform", "LinuxPlayer"}});
        store.LogEvent(" LevelData", {{"Coins", "-1"}, {"DeathInLevel", "2"}, {"Swipes", "say \"hi\"\\"}});
        store.LogEvent("x'); DROP TABLE events;--", {{"x'); DROP TABLE events;--", "'; DELETE FROM event_parameters"}});
        store.LogEvent("Quiet");
        store.LogEvent(" LevelProgression", {{"LevelsCompleted", "Ünï\ttab"}});
    }
    const std::int64_t after = NowMs();

    // No folder given: the game's data folder, which the fixture points at its own.
    const Output o = RunCommand({});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(
        Blanked(o.out, before, after),
        (std::vector<std::string>{
            R"({"id":1,"recordedAtMs":0,"name":"Platform","parameters":{"Platform":"LinuxPlayer"}})",
            R"({"id":2,"recordedAtMs":0,"name":" LevelData","parameters":{"Coins":"-1","DeathInLevel":"2","Swipes":"say \"hi\"\\"}})",
            R"({"id":3,"recordedAtMs":0,"name":"x'); DROP TABLE events;--","parameters":{"x'); DROP TABLE events;--":"'; DELETE FROM event_parameters"}})",
            R"({"id":4,"recordedAtMs":0,"name":"Quiet","parameters":{}})",
            R"({"id":5,"recordedAtMs":0,"name":" LevelProgression","parameters":{"LevelsCompleted":"Ünï\ttab"}})",
        }));
}

TEST_F(AnalyticsCommandTest, NoDatabase_SaysSoOnStderrAndCreatesNothing) {
    struct Case {
        const char* what;
        fs::path dir;
    };
    const Case cases[] = {
        {"an empty data folder", folder},
        {"a folder that does not exist", folder / "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output o = RunCommand({c.dir.string()});
        // Having no events yet is not a failure: the exit code is 0 and stdout stays empty, so
        // only stderr tells the user.
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "analytics: no events recorded in " + c.dir.string() + "\n");
        EXPECT_FALSE(fs::exists(c.dir / eng::SqliteAnalyticsStore::kFileName));
    }
    // The loop looked for the database file; this makes sure the folder itself was not created
    // either.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST_F(AnalyticsCommandTest, CorruptDatabase_ExitsTwoNamingTheFileAndLeavesItAlone) {
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // A subfolder keeps the file out of the default data folder, so the command finds it only by
    // following its argument.
    const fs::path file = folder / "elsewhere" / eng::SqliteAnalyticsStore::kFileName;
    fs::create_directories(file.parent_path());
    WriteBytes(file, bytes);

    const Output o = RunCommand({file.parent_path().string()});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "");
    const std::vector<std::string> lines = Lines(o.err);
    // Fatal, because the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u) << o.err;
    EXPECT_NE(lines[0].find(file.string() + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not a database"), std::string::npos) << lines[0];
    // Only read: the writer's habit of setting a broken file aside is not the reader's.
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt")));
}

// SQLite would wait on a FIFO for a writer that never comes.
TEST_F(AnalyticsCommandTest, ADatabaseThatIsNoRegularFile_ExitsTwoNamingIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = folder / c.what;
        fs::create_directories(dir);
        const fs::path file = dir / eng::SqliteAnalyticsStore::kFileName;
        c.make(file);
        const Output o = RunCommand({dir.string()});
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "analytics: " + file.string() + ": not a regular file\n");
    }
}

TEST_F(AnalyticsCommandTest, RelativeFolderNamedLikeAUri_IsStillAFolder) {
    // SQLite would read "file:...?mode=memory" as a URI and keep the events in memory.
    const std::string dir = "file:events?mode=memory";
    const fs::path cwd = fs::current_path();
    // The name has to reach the command as a relative path, since an absolute one would no longer
    // begin with "file:".
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    fs::create_directory(dir);
    {
        eng::SqliteAnalyticsStore store(fs::path(dir) / eng::SqliteAnalyticsStore::kFileName);
        store.Initialize("KEY", {});
        store.LogEvent("Platform", {{"Platform", "LinuxPlayer"}});
    }
    // Both results are taken while the relative path still resolves. They are checked only after
    // the working directory is restored, so a failed expectation cannot leave later tests in the
    // wrong folder.
    const bool written = fs::exists(fs::path(dir) / eng::SqliteAnalyticsStore::kFileName);
    const Output o = RunCommand({dir});
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(Lines(o.out).size(), 1u) << o.out;
}

} // namespace
