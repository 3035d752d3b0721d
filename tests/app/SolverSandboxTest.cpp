#include "app/SolverSandbox.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app {
namespace {

// A process that has ended: its number names nobody (for a while).
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(SolverSandboxTest, AFolderLeftByAKilledSearch_IsRemovedByTheNext_ALiveSearchsIsNot) {
    const std::filesystem::path under =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path abandoned = under / ("tumbledown-solve-" + std::to_string(EndedProcess()) + "-test01");
    const std::filesystem::path live = under / ("tumbledown-solve-" + std::to_string(::getpid()) + "-test02");
    const std::filesystem::path other = under / "tumbledown-solve-notapid";
    for (const auto& folder : {abandoned, live, other}) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "SaveFile.json") << "{}";
    }
    {
        SolverSandbox sandbox;
        EXPECT_TRUE(
            sandbox.folder().filename().string().starts_with("tumbledown-solve-" + std::to_string(::getpid()) + "-"));
        EXPECT_TRUE(std::filesystem::is_directory(sandbox.folder()));
    }
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
    std::filesystem::remove_all(live);
    std::filesystem::remove_all(other);
}

} // namespace
} // namespace app
