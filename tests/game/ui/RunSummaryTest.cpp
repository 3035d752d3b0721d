#include "game/ui/RunSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(RunSummaryTest, FormatTime_SecondsThenMinutesThenHours) {
    const std::pair<int, const char*> cases[] = {
        {0, "0 s"}, {42, "42 s"}, {60, "1:00"}, {725, "12:05"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {-3, "0 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(game::RunSummary::FormatTime(seconds), text) << seconds;
}

} // namespace
