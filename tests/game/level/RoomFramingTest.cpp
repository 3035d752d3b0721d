#include "game/level/RoomFraming.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using game::RoomFraming;

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct FitCase {
    const char* what;
    glm::ivec2 screen;
    std::vector<eng::Rect> keepClear;
    eng::Rect room;
    int scale;
    glm::vec2 roomCentre; // where the room's centre lands on the screen, in pixels
    bool fits = true;
};

// The factor is the largest whole one at which the room fits a free hole; the reference height
// gives the pixel camera exactly that factor, and the room lands as near the middle as it can.
TEST(RoomFramingTest, Fit_PicksTheLargestWholeFactorAndKeepsTheRoomClear) {
    const eng::Rect room{{0, 0}, {10, 12}}; // the largest shipped room; 10.5 x 12.5 with its margin
    const FitCase cases[] = {
        {"a bare screen", {1920, 1080}, {}, room, 2, {960, 540}},
        {"a top bar pushes the room down", {1920, 1080}, {{{0, 880}, {1920, 1080}}}, room, 2, {960, 480}},
        {"a bar and side buttons",
         {1080, 1920},
         {{{0, 1700}, {1080, 1920}}, {{900, 800}, {1080, 1100}}, {{0, 0}, {1080, 150}}},
         room,
         2,
         {540, 960}},
        {"a side panel pushes the room aside", {1920, 1080}, {{{0, 0}, {800, 1080}}}, room, 2, {1136, 540}},
        {"too small for 1x", {320, 240}, {}, room, 1, {160, 120}, false},
        {"a room off the origin", {1280, 720}, {}, {{-3, 2}, {1, 4}}, 8, {640, 360}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RoomFraming::Framing f = RoomFraming::Fit(c.screen, c.keepClear, c.room, 32, 0.25f);
        EXPECT_EQ(f.scale, c.scale);
        EXPECT_EQ(c.screen.y / f.referenceHeight, f.scale) << "the pixel camera's own factor";
        const float unit = 32.0f * static_cast<float>(f.scale);
        const glm::vec2 middle = glm::vec2(c.screen) * 0.5f;
        const eng::Rect shown{middle + (c.room.min - f.cameraPosition) * unit,
                              middle + (c.room.max - f.cameraPosition) * unit};
        EXPECT_NEAR(shown.center().x, c.roomCentre.x, unit / 32.0f);
        EXPECT_NEAR(shown.center().y, c.roomCentre.y, unit / 32.0f);
        if (!c.fits) continue; // shown at 1x, cropped
        EXPECT_TRUE(shown.min.x >= 0 && shown.min.y >= 0 && shown.max.x <= c.screen.x && shown.max.y <= c.screen.y);
        for (const eng::Rect& piece : c.keepClear) EXPECT_FALSE(Overlap(shown, piece));
    }
}

} // namespace
