// SDL works out the CPU's features on first use, unguarded. Pictures decoded side by side once
// raced there and left SDL believing the CPU had none, and every sound of that session then
// failed to convert. Each launch of the helper is a fresh process that decodes every sprite sheet
// side by side through a texture cache and checks what SDL believes; the race hit about one
// launch in a hundred, so there are many.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace {

pid_t Launch() {
    char* argv[] = {const_cast<char*>(TD_DECODE_SIDE_BY_SIDE), const_cast<char*>(TD_ASSET_DIR), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, TD_DECODE_SIDE_BY_SIDE, &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(TextureCacheTest, PicturesDecodedSideBySide_LeaveSdlSeeingTheCpu) {
    constexpr int kLaunches = 500;
    constexpr int kSideBySide = 4;
    int blind = 0, failed = 0;
    for (int first = 0; first < kLaunches; first += kSideBySide) {
        std::vector<pid_t> running;
        for (int i = 0; i < kSideBySide; ++i) running.push_back(Launch());
        for (pid_t pid : running) {
            int status = 0;
            if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
                ++failed;
                continue;
            }
            blind += WEXITSTATUS(status) == 1;
            failed += WEXITSTATUS(status) > 1;
        }
    }
    EXPECT_EQ(failed, 0) << "launches that did not run through";
    EXPECT_EQ(blind, 0) << "launches after which SDL saw no SSE2 on this x86-64 CPU";
}

} // namespace
