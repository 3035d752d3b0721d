#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/storage/StorageTestFolder.h"
#include "tests/tools/SaveChurnContent.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ChurnRun {
    std::optional<int> lastDone; // the last round the churn finished, if any
};

// Starts the churn on folder and kills it after delay, counted from its start or, with
// afterFirstRound, from the end of its first round; says which rounds it finished.
ChurnRun KillChurnAfter(const fs::path& folder, std::chrono::microseconds delay, bool afterFirstRound) {
    int fds[2];
    if (::pipe(fds) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string folderText = folder.string();
    char* const argv[] = {const_cast<char*>("save_churn"), const_cast<char*>(folderText.c_str()), nullptr};
    pid_t pid = 0;
    // Spawned, not forked: copying this (sanitized) test program each time would cost more
    // than the whole run of the churn.
    EXPECT_EQ(::posix_spawn(&pid, TD_SAVE_CHURN, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    if (afterFirstRound) {
        for (ssize_t n; out.find('\n') == std::string::npos && (n = ::read(fds[0], buffer, sizeof buffer)) != 0;)
            if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    ::usleep(static_cast<useconds_t>(delay.count()));
    ::kill(pid, SIGKILL);
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the churn ended by itself: " << status;

    ChurnRun run;
    const auto end = out.rfind('\n');
    if (end != std::string::npos) {
        const auto start = out.rfind('\n', end - 1);
        run.lastDone = std::stoi(out.substr(start == std::string::npos ? 0 : start + 1));
    }
    return run;
}

// The round whose whole content the file holds; 0 for no file; nothing for any other bytes.
std::optional<int> RoundIn(const fs::path& file, json (*content)(int), const char* roundKey) {
    if (!fs::exists(file)) return 0;
    const json parsed = json::parse(storage_test::ReadBytes(file), nullptr, false);
    if (!parsed.is_object() || !parsed.contains(roundKey) || !parsed[roundKey].is_number_integer()) return std::nullopt;
    const int n = parsed[roundKey].get<int>();
    if (parsed != content(n)) return std::nullopt;
    return n;
}

class SaveCrashTest : public storage_test::StorageTest {};

// Kills a program that saves progress and preferences in a loop, a few hundred times at random
// moments: each file always holds the whole content of its last round or of the round in
// progress, and is never missing once written.
TEST_F(SaveCrashTest, KilledAtRandomMoments_EveryFileHoldsTheOldOrTheNewContent) {
    const fs::path save = folder / "SaveFile.json";
    const fs::path prefs = folder / "prefs.json";
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int savedBefore = 0;
    int prefsBefore = 0;
    int finishedRounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int runs = 0;
    for (; runs < 300 && std::chrono::steady_clock::now() < deadline; ++runs) {
        SCOPED_TRACE("run " + std::to_string(runs));
        // Mostly while it saves; now and then while it starts, before its first round ends.
        const bool afterFirstRound = runs % 4 != 0;
        const ChurnRun run = KillChurnAfter(
            folder, std::chrono::microseconds(delayUs(random) * (afterFirstRound ? 1 : 5)), afterFirstRound);
        const std::optional<int> savedRound = RoundIn(save, save_churn::SaveContent, "CurrentLevel");
        const std::optional<int> prefsRound = RoundIn(prefs, save_churn::PrefsContent, "Churn");
        ASSERT_TRUE(savedRound) << storage_test::ReadBytes(save);
        ASSERT_TRUE(prefsRound) << storage_test::ReadBytes(prefs);
        // Round r writes the save file, then the preferences.
        const int saveOld = run.lastDone ? *run.lastDone : savedBefore;
        const int prefsOld = run.lastDone ? *run.lastDone : prefsBefore;
        const int next = (run.lastDone ? *run.lastDone : savedBefore) + 1;
        EXPECT_TRUE(*savedRound == saveOld || *savedRound == next) << *savedRound << " after " << saveOld;
        EXPECT_TRUE(*prefsRound == prefsOld || *prefsRound == next) << *prefsRound << " after " << prefsOld;
        if (run.lastDone) finishedRounds += *run.lastDone - savedBefore;
        savedBefore = *savedRound;
        prefsBefore = *prefsRound;
        // The backup is a whole earlier round too.
        EXPECT_TRUE(RoundIn(storage_test::WithSuffix(save, ".bak"), save_churn::SaveContent, "CurrentLevel"));
        EXPECT_TRUE(RoundIn(storage_test::WithSuffix(prefs, ".bak"), save_churn::PrefsContent, "Churn"));
    }
    EXPECT_GE(runs, 100) << "too slow to kill often enough";
    EXPECT_GT(finishedRounds, 0) << "the churn never got to save";
    EXPECT_GT(savedBefore, 0);
    EXPECT_FALSE(fs::exists(storage_test::WithSuffix(save, ".corrupt"))) << "no load ever met a bad file";
    EXPECT_FALSE(fs::exists(storage_test::WithSuffix(prefs, ".corrupt")));
    std::printf("%d runs killed, %d rounds finished\n", runs, finishedRounds);
}

} // namespace
