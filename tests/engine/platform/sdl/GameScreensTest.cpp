#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/OffscreenRenderer.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GridManager.h"
#include "game/level/PixelCamera.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/level/RoomFraming.h"
#include "tests/engine/platform/sdl/RenderTestSupport.h"
#include "tests/support/GameFolder.h"

namespace {

using namespace render_test;

constexpr const char* kStart = "tap:Title/TitleScreen/Start";

class GameScreensTest : public testsupport::GameFolderTest {
protected:
    // The ASSERT leaves only this helper: a failed step marks the test as failed and prints the
    // step with its error, but the calling test carries on with its next line.
    void Step(app::GameSession& session, const std::string& step) {
        std::string error;
        ASSERT_TRUE(session.Step(step, error)) << step << ": " << error;
    }

    // Draws the session as it stands, without running a frame, so whatever should be visible must
    // already have been brought about by a step. The renderer lives for one picture only.
    static eng::Picture Shot(app::GameSession& session, glm::ivec2 size) {
        eng::OffscreenRenderer renderer(size);
        EXPECT_TRUE(renderer.ok());
        renderer.Draw(session.engine());
        return renderer.Read();
    }

    // Pixels of the object's rect that differ from the colour just outside its top-left corner.
    static int Ink(app::GameSession& session, const eng::Picture& picture, const std::string& root,
                   const std::string& path) {
        eng::GameObject* object = Find(session, root, path);
        if (!object) return -1;
        const eng::Rect rect = object->GetComponent<eng::RectTransform>()->ScreenRect();
        const int x0 = static_cast<int>(rect.min.x), x1 = static_cast<int>(rect.max.x);
        const int y0 = picture.size.y - static_cast<int>(rect.max.y),
                  y1 = picture.size.y - static_cast<int>(rect.min.y);
        const uint8_t* background = picture.At(std::max(x0 - 2, 0), std::max(y0 - 2, 0));
        return PixelsUnlike(picture, x0, y0, x1, y1, background);
    }

    // Looks under each root of the given name in turn, so a second root with the same name is
    // still tried when the path is not found under the first. The path is relative to the root and
    // does not repeat its name.
    static eng::GameObject* Find(app::GameSession& session, const std::string& root, const std::string& path) {
        for (const auto& r : session.engine().activeScene().roots())
            if (r->Name() == root)
                if (eng::Transform* found = r->transform()->Find(path)) return found->gameObject();
        return nullptr;
    }

    // The object's rect in screen pixels; the test fails when it is missing.
    static eng::Rect RectOf(app::GameSession& session, const std::string& root, const std::string& path) {
        eng::GameObject* object = Find(session, root, path);
        EXPECT_NE(object, nullptr) << root << "/" << path;
        const auto* rect = object ? object->GetComponent<eng::RectTransform>() : nullptr;
        // A missing object yields a default rect instead of stopping, so the remaining pieces of
        // the screen are still checked and reported.
        return rect ? rect->ScreenRect() : eng::Rect{};
    }

    static int NonBlack(const eng::Picture& picture) {
        int n = 0;
        for (int y = 0; y < picture.size.y; ++y)
            for (int x = 0; x < picture.size.x; ++x) n += !IsBlack(picture.At(x, y));
        return n;
    }
};

// The title, a level with its HUD, the level selection and the settings, as a 1920x1080 screen
// held the way the game is played shows them.
TEST_F(GameScreensTest, EveryScreenRendersReadably) {
    const glm::ivec2 size{1920, 1080};
    app::GameSession session(size);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;

    const eng::Picture title = Shot(session, size);
    EXPECT_GT(NonBlack(title), size.x * size.y / 4);
    EXPECT_GT(Ink(session, title, "Title", "TitleScreen/Title"), 2000) << "the game's name";
    EXPECT_TRUE(MatchesReference(title, "screen_title"));

    Step(session, kStart);
    const eng::Picture level = Shot(session, size);
    EXPECT_GT(NonBlack(level), size.x * size.y / 10);
    EXPECT_GT(Ink(session, level, "Hud", "Hud/Level"), 500) << "the HUD's level text";
    EXPECT_TRUE(MatchesReference(level, "screen_level"));

    Step(session, "tap:Menu/GameMenu/TopBar/Pause");
    const eng::Picture selection = Shot(session, size);
    EXPECT_GT(Ink(session, selection, "SelectLevelPage", "Panel/Title"), 500);
    EXPECT_TRUE(MatchesReference(selection, "screen_select_level"));

    Step(session, "tap:SelectLevelPage/Panel/Close");
    Step(session, "tap:Menu/GameMenu/TopBar/Settings");
    const eng::Picture settings = Shot(session, size);
    EXPECT_GT(Ink(session, settings, "Menu", "GameMenu/Pages/SettingsPage/Panel/Sound/Label"), 500);
    EXPECT_GT(Ink(session, settings, "Menu", "GameMenu/Pages/SettingsPage/Panel/Speed/Label"), 500);
    EXPECT_TRUE(MatchesReference(settings, "screen_settings"));
    session.Stop();
}

// Held upright, the title's screen is taller than its picture: the rows above and below it
// take the picture's background, not black.
TEST_F(GameScreensTest, TitleInPortrait_FillsItsBarsWithItsBackground) {
    const glm::ivec2 size{720, 1280};
    app::GameSession session(size);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    const eng::Picture title = Shot(session, size);
    int black = 0;
    for (const int y : {0, 20, size.y - 20, size.y - 1})
        for (int x = 0; x < size.x; ++x) black += IsBlack(title.At(x, y));
    EXPECT_EQ(black, 0);
    EXPECT_TRUE(SameColor(title.At(4, 4), 0x1a, 0x14, 0x23, 0));
    session.Stop();
}

struct Piece {
    const char* root;
    const char* path;
};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    // The comparisons are strict, so rects that merely share an edge do not overlap: x ranges 0 to
    // 100 and 100 to 200 count as apart.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool OnScreen(const eng::Rect& r, glm::ivec2 screen) {
    // Half a pixel of tolerance absorbs rounding in the layout: a left edge at -0.4 passes, one at
    // -0.6 does not.
    constexpr float slack = 0.5f;
    return r.min.x >= -slack && r.min.y >= -slack && r.max.x <= static_cast<float>(screen.x) + slack &&
           r.max.y <= static_cast<float>(screen.y) + slack;
}

// Every plate and control of a screen lies on the screen and clear of the others: on the
// landscape screens the game is played on, the smallest usual window, and a phone held upright.
TEST_F(GameScreensTest, EveryScreen_LaysOutOnScreen_WithoutOverlaps) {
    const std::vector<Piece> title = {{"Title", "TitleScreen/Title"},
                                      {"Title", "TitleScreen/Tagline"},
                                      {"Title", "TitleScreen/Room"},
                                      {"Title", "TitleScreen/Start"},
                                      {"Title", "TitleScreen/WebLink"}};
    const std::vector<Piece> hud = {{"Menu", "GameMenu/TopBar"},
                                    {"Hud", "Hud/Plate"},
                                    {"Hud", "Hud/CoinPlate"},
                                    {"Hud", "Hud/Undo"},
                                    {"Hud", "HintButton/Button"}};
    const std::vector<Piece> bar = {
        {"Menu", "GameMenu/TopBar/Restart"}, {"Menu", "GameMenu/TopBar/Pause"}, {"Menu", "GameMenu/TopBar/Settings"}};
    const std::vector<Piece> pages = {{"SelectLevelPage", "Panel"},
                                      {"SelectLevelPage", "Panel/Close"},
                                      {"Menu", "GameMenu/Pages/SettingsPage/Panel"},
                                      {"Menu", "GameMenu/Pages/SettingsPage/Panel/Close"}};
    const std::vector<Piece> bars = {
        {"Menu", "GameMenu/TopBar"}, {"Hud", "Hud/Plate"}, {"Hud", "Hud/CoinPlate"}, {"Hud", "Hud/BottomBar"}};
    for (const glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2340, 1080), glm::ivec2(1280, 720),
                                    glm::ivec2(1080, 1920), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        app::GameSession session(screen);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        const auto check = [&](const std::vector<Piece>& pieces, bool apart) {
            for (size_t i = 0; i < pieces.size(); ++i) {
                const eng::Rect a = RectOf(session, pieces[i].root, pieces[i].path);
                EXPECT_TRUE(OnScreen(a, screen)) << pieces[i].path;
                for (size_t j = i + 1; apart && j < pieces.size(); ++j)
                    EXPECT_FALSE(Overlap(a, RectOf(session, pieces[j].root, pieces[j].path)))
                        << pieces[i].path << " and " << pieces[j].path;
            }
        };
        check(title, true);
        Step(session, kStart);
        check(hud, true);
        check(bar, true);
        Step(session, "tap:Menu/GameMenu/TopBar/Settings");
        check(pages, false);
        // Held upright, the pages open between the bars.
        for (const Piece& page : pages)
            for (const Piece& edge : bars)
                EXPECT_TRUE(screen.x > screen.y ||
                            !Overlap(RectOf(session, page.root, page.path), RectOf(session, edge.root, edge.path)))
                    << page.path << " and " << edge.path;
        session.Stop();
    }
}

// The screens a player brings: three landscape, two held upright.
const glm::ivec2 kPlayedScreens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1080, 1920}, {720, 1280}};

// The opaque pieces of the interface around a room.
const std::vector<Piece> kAroundTheRoom = {{"Menu", "GameMenu/TopBar"},  {"Menu", "GameMenu/Home"},
                                           {"Menu", "GameMenu/Quit"},    {"Hud", "Hud/Plate"},
                                           {"Hud", "Hud/CoinPlate"},     {"Hud", "Hud/Undo"},
                                           {"Hud", "HintButton/Button"}, {"Hud", "Hud/BottomBar"}};

// Every shipped room, framed at rest, shows each cell of its map whole on the screen and clear
// of every bar, plate and button, as one window is resized from screen to screen.
TEST_F(GameScreensTest, EveryRoom_OnEveryScreen_ShowsAllItsCellsClearOfTheInterface) {
    std::vector<std::pair<std::string, glm::ivec2>> rooms; // template, map size in cells
    for (const auto& list : std::filesystem::directory_iterator(assets / "levels")) {
        if (list.path().filename() == "test") continue;
        for (const auto& map : std::filesystem::directory_iterator(list.path())) {
            if (map.path().extension() != ".tmj") continue;
            const nlohmann::json json = nlohmann::json::parse(std::ifstream(map.path()));
            rooms.emplace_back("levels/" + list.path().filename().string() + "/" + map.path().stem().string(),
                               glm::ivec2(json["width"].get<int>(), json["height"].get<int>()));
        }
    }
    ASSERT_GT(rooms.size(), 40u);

    app::GameSession session(kPlayedScreens[0]);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    Step(session, kStart);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* framing = camera->gameObject()->GetComponent<game::RoomFraming>();
    auto* pixel = camera->gameObject()->GetComponent<game::PixelCamera>();
    ASSERT_TRUE(framing && pixel);
    for (const auto& [name, cells] : rooms) {
        game::Room* room = game::RoomBuilder::Build(name, nullptr, error);
        ASSERT_NE(room, nullptr) << error;
        framing->Frame(*room);
        // The window is resized under the room: the camera reframes it by itself.
        for (const glm::ivec2 screen : kPlayedScreens) {
            SCOPED_TRACE(::testing::Message() << name << " at " << screen.x << "x" << screen.y);
            session.platform().SetScreenSize(screen);
            Step(session, "wait:0.1");
            const int scale = camera->pixelTargetScale;
            EXPECT_GE(scale, 1);
            EXPECT_EQ(camera->pixelTargetSize.y * scale, screen.y / scale * scale);
            const float unit = static_cast<float>(pixel->pixelsPerUnit * scale);
            const glm::vec2 eye(camera->transform()->position());
            const auto toScreen = [&](glm::vec3 world) {
                return glm::vec2(screen) * 0.5f + (glm::vec2(world) - eye) * unit;
            };
            int outside = 0;
            for (const eng::Ref<eng::Tilemap>& layer : room->gridManager->floors)
                for (int y = 0; y < cells.y; ++y)
                    for (int x = 0; x < cells.x; ++x) {
                        const eng::Rect cell{toScreen(layer->CellToWorld({x, y, 0})),
                                             toScreen(layer->CellToWorld({x + 1, y + 1, 0}))};
                        bool clear = OnScreen(cell, screen);
                        for (const Piece& piece : kAroundTheRoom)
                            clear = clear && !Overlap(cell, RectOf(session, piece.root, piece.path));
                        outside += !clear;
                    }
            EXPECT_EQ(outside, 0) << "cells off screen or under the interface";
        }
        eng::Destroy(room->gameObject());
    }
    session.Stop();
}

// The largest room as each screen shows it.
TEST_F(GameScreensTest, LargestRoom_OnEveryScreen_MatchesItsPicture) {
    WriteProgress(12, 2, false, 12);
    for (const glm::ivec2 screen : kPlayedScreens) {
        const std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        SCOPED_TRACE(size);
        app::GameSession session(screen);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        Step(session, kStart);
        Step(session, "wait:5");
        EXPECT_EQ(Find(session, "Hud", "Hud/Level")->GetComponent<eng::Text>()->text, "Level - 12");
        EXPECT_TRUE(MatchesReference(Shot(session, screen), "screen_largest_room_" + size));
        session.Stop();
    }
}

struct ScreenCase {
    glm::ivec2 screen;
    int scale;
    glm::ivec2 image;
    int left;         // the first column of the enlarged image
    glm::ivec4 probe; // x0, y0, x1, y1: a region clear of the interface
};

// The pixel camera's edge cases as they reach the screen: the 390x180 image fills a 2340x1080
// screen six times over; on 1080x2340 the 83x180 image is enlarged 13 times to 1079 columns,
// leaving the first column black.
TEST_F(GameScreensTest, PixelCamera_EnlargesByItsWholeFactor_Centred) {
    const ScreenCase cases[] = {
        {{2340, 1080}, 6, {390, 180}, 0, {600, 300, 1800, 1000}},
        {{1080, 2340}, 13, {83, 180}, 1, {1, 500, 700, 2000}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        app::GameSession session(c.screen);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        Step(session, kStart);
        const eng::Camera* camera = eng::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The shipped camera shows more of the room; the arithmetic is checked on the default 180.
        auto* pixelCamera = camera->gameObject()->GetComponent<game::PixelCamera>();
        ASSERT_NE(pixelCamera, nullptr);
        pixelCamera->referenceHeight = 180;
        session.Step("wait:0.1", error);
        EXPECT_EQ(camera->pixelTargetScale, c.scale);
        EXPECT_EQ(camera->pixelTargetSize, c.image);
        const eng::Picture picture = Shot(session, c.screen);

        int unlike = 0;
        for (int y = c.probe.y; y < c.probe.w; ++y)
            for (int x = c.probe.x; x < c.probe.z; ++x) {
                const int bx = c.left + (x - c.left) / c.scale * c.scale;
                const int by = (y / c.scale) * c.scale;
                if (!SameColor(picture.At(x, y), picture.At(bx, by)[0], picture.At(bx, by)[1], picture.At(bx, by)[2],
                               0))
                    ++unlike;
            }
        EXPECT_EQ(unlike, 0) << "every " << c.scale << "x" << c.scale << " block is one image pixel";
        const int right = c.left + c.image.x * c.scale;
        for (int y = c.probe.y; y < c.probe.w; ++y) {
            for (int x = 0; x < c.left; ++x) EXPECT_TRUE(IsBlack(picture.At(x, y))) << x << "," << y;
            for (int x = right; x < c.screen.x; ++x) EXPECT_TRUE(IsBlack(picture.At(x, y))) << x << "," << y;
        }
        int lit = 0;
        for (int y = c.probe.y; y < c.probe.w; ++y)
            lit += !IsBlack(picture.At(c.left, y)) + !IsBlack(picture.At(right - 1, y));
        EXPECT_GT(lit, c.probe.w - c.probe.y) << "the image reaches its first and last column";
        EXPECT_TRUE(
            MatchesReference(picture, "screen_level_" + std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y)));
        session.Stop();
    }
}

} // namespace
