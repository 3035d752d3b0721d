#include "game/model/RoomModel.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "game/model/Search.h"

namespace {

// A room of one floor drawn as text, the top row first: '#' wall, '.' ground, '~' lava,
// ' ' no ground, 'B' a block on ground, 'E' the exit, 'S' the figure's start.
struct Drawn {
    model::Room room;
    std::string error;
    bool built = false;
};

void Draw(Drawn& d, const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    d.room.SetBounds(-1, -1, w + 2, h + 2, 1);
    model::Work start;
    start.count = 0;
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - r;
            const char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            std::uint8_t bits = c == ' ' ? 0 : model::Room::kGround;
            if (c == '#') bits |= model::Room::kWall | model::Room::kWallOwn;
            if (c == '~') bits |= model::Room::kLava;
            d.room.SetCell(0, x, y, bits);
            if (c == 'S') {
                start.x = static_cast<std::int16_t>(x);
                start.y = static_cast<std::int16_t>(y);
            }
            if (c == 'B' || c == 'E') {
                model::ObjectInfo info;
                info.kind = c == 'B' ? model::Kind::Block : model::Kind::Exit;
                info.pushable = c == 'B';
                info.leavesPad = true;
                info.name = std::string(1, c);
                model::Object at;
                at.x = static_cast<std::int16_t>(x);
                at.y = static_cast<std::int16_t>(y);
                at.joined = 0;
                const int i = d.room.AddObject(info, at);
                start.objects[static_cast<size_t>(i)] = at;
                start.count = i + 1;
            }
        }
    d.built = d.room.Finish(start, d.error);
}

const std::vector<std::string> kTenByTen = {"############", "#S...#.....#", "#..#....#..#", "#....B.....#",
                                            "#.#.....#..#", "#....#..B..#", "#..#.......#", "#.....#..#.#",
                                            "#.B........#", "#...#...#..#", "#.........E#", "############"};

model::Work After(const model::Room& room, const model::State& s) {
    model::Work w;
    room.Unpack(s, w);
    return w;
}

TEST(RoomModelTest, ASwipeSlidesToTheWall_LavaKills_AndTwentyPassesEndAnyRun) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        model::Dir dir;
        model::Outcome outcome;
        int x; // where the figure rests
    };
    const std::string longRow = "#S" + std::string(30, '.') + "#";
    const Case cases[] = {
        {"to the wall", {"#####", "#S..#", "#####"}, model::Dir::Right, model::Outcome::Rest, 3},
        {"into lava", {"######", "#S.~.#", "######"}, model::Dir::Right, model::Outcome::Dead, 3},
        {"a bump", {"###", "#S#", "###"}, model::Dir::Right, model::Outcome::Rest, 1},
        // Twenty passes of one cell each, then the plan ends wherever it is.
        {"twenty passes",
         {std::string(longRow.size(), '#'), longRow, std::string(longRow.size(), '#')},
         model::Dir::Right,
         model::Outcome::Rest,
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d;
        Draw(d, c.rows);
        ASSERT_TRUE(d.built) << d.error;
        model::State to;
        EXPECT_EQ(d.room.Next(d.room.start(), c.dir, to), c.outcome);
        if (c.outcome == model::Outcome::Rest) {
            EXPECT_EQ(After(d.room, to).x, c.x);
        }
    }
}

TEST(RoomModelTest, APushedBlockSlidesOneCell_SinksIntoLava_AndStopsAtAWall) {
    Drawn d;
    Draw(d, {"#######", "#SB.~.#", "#######"});
    ASSERT_TRUE(d.built) << d.error;
    model::State s1, s2, s3;
    ASSERT_EQ(d.room.Next(d.room.start(), model::Dir::Right, s1), model::Outcome::Rest);
    EXPECT_EQ(After(d.room, s1).objects[0].x, 3); // one cell on; the figure stays
    EXPECT_EQ(After(d.room, s1).x, 1);
    ASSERT_EQ(d.room.Next(s1, model::Dir::Right, s2), model::Outcome::Rest);
    const model::Work sunk = After(d.room, s2);
    EXPECT_TRUE(sunk.objects[0].sunk) << "into the lava, leaving its pad";
    EXPECT_EQ(sunk.objects[0].x, 4);
    // Over the pad the figure crosses the lava safely, to the wall.
    ASSERT_EQ(d.room.Next(s2, model::Dir::Right, s3), model::Outcome::Rest);
    EXPECT_EQ(After(d.room, s3).x, 5);
}

TEST(RoomModelTest, TenByTenRoomWithThreeBlocks_IsSearchedExhaustivelyInSeconds_InSixtyFourBytesAState) {
    Drawn d;
    Draw(d, kTenByTen);
    ASSERT_TRUE(d.built) << d.error;
    EXPECT_LE(d.room.packedBytes(), model::State::kBytes);
    const auto began = std::chrono::steady_clock::now();
    const model::SearchResult all = model::Search(d.room, false, 10'000'000, std::size_t{1} << 30, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(all.outcome, model::SearchResult::Outcome::Unsolvable) << "exhaustive: no exit ends it";
    EXPECT_GT(all.states, 10000);
    EXPECT_LE(all.bytesPerState, 64u);
    EXPECT_LT(seconds, 30.0) << all.states << " states";
    const model::SearchResult solved = model::Search(d.room, false, 10'000'000, std::size_t{1} << 30);
    EXPECT_EQ(solved.outcome, model::SearchResult::Outcome::Solved);
    EXPECT_EQ(solved.swipes.size() + 1, solved.stops.size());
}

TEST(RoomModelTest, ASearchPastItsStateOrMemoryBudget_EndsAndSaysWhich) {
    Drawn d;
    Draw(d, kTenByTen);
    ASSERT_TRUE(d.built) << d.error;
    const model::SearchResult byStates = model::Search(d.room, false, 5, std::size_t{1} << 30, true);
    EXPECT_EQ(byStates.outcome, model::SearchResult::Outcome::StateLimit);
    EXPECT_LE(byStates.states, 5);
    const model::SearchResult byBytes = model::Search(d.room, false, 1'000'000, 4096, true);
    EXPECT_EQ(byBytes.outcome, model::SearchResult::Outcome::MemoryLimit);
    EXPECT_LE(byBytes.states * static_cast<std::int64_t>(byBytes.bytesPerState), 4096);
}

} // namespace
