#include "app/GameSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Solver.h"
#include "app/SolverSandbox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/SqliteAnalyticsStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Text.h"
#include "game/grid/InputController.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/BestSwipes.h"
#include "game/level/CoinData.h"
#include "game/level/FinishedLevels.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameLevelManger.h"
#include "game/level/LevelThemeDatabase.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/Room.h"
#include "game/objects/EntranceDoor.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/LevelCompleteCard.h"
#include "game/ui/RunSummary.h"
#include "tests/support/GameFolder.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kStart = "tap:Title/TitleScreen/Start";
constexpr const char* kHintButton = "tap:Hud/HintButton/Button";
constexpr const char* kRestart = "tap:Menu/GameMenu/TopBar/Restart";
constexpr const char* kHome = "tap:Menu/GameMenu/Home";
constexpr const char* kQuit = "tap:Menu/GameMenu/Quit";

// The swipes a hint walks: one per stop, the way from the last stop to it (y grows upwards). A
// pause (two equal stops) bumps a door, chest, block or the exit without moving: its direction is
// the one with which the hint replays as a solution. Empty, with `error`, for a hint that does not.
std::vector<std::string> HintSwipes(const game::LevelData& entry, std::string& error) {
    if (!entry.HintData || entry.HintData->HintPosition().size() < 2) {
        error = "no hint to play it by";
        return {};
    }
    constexpr game::Direction kAll[] = {game::Direction::Up, game::Direction::Down, game::Direction::Left,
                                        game::Direction::Right};
    const std::vector<glm::vec3>& path = entry.HintData->HintPosition();
    std::vector<game::Direction> swipes;
    std::vector<size_t> pauses;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec2 d = glm::vec2(path[i]) - glm::vec2(path[i - 1]);
        const bool across = std::abs(d.x) > 0.01f;
        const bool along = std::abs(d.y) > 0.01f;
        if (across && along) {
            error = "hint stop " + std::to_string(i) + " is no straight slide from the last";
            return {};
        }
        if (!across && !along) pauses.push_back(swipes.size());
        swipes.push_back(across ? (d.x > 0.0f ? game::Direction::Right : game::Direction::Left)
                                : (d.y > 0.0f ? game::Direction::Up : game::Direction::Down));
    }
    const std::string map = eng::Resources::Root().string() + "/" + entry.LevelTemplate + ".tmj";
    app::SolverSandbox sandbox;
    // Every choice of the pauses' directions, the first that replays.
    std::vector<size_t> pick(pauses.size(), 0);
    for (;;) {
        for (size_t p = 0; p < pauses.size(); ++p) swipes[pauses[p]] = kAll[pick[p]];
        if (app::Solver::Replay(map, swipes, &path, 0, nullptr, error)) break;
        size_t p = 0;
        while (p < pick.size() && ++pick[p] == std::size(kAll)) pick[p++] = 0;
        if (p == pick.size()) return {};
    }
    error.clear();
    std::vector<std::string> letters;
    for (game::Direction d : swipes)
        letters.push_back(d == game::Direction::Up     ? "U"
                          : d == game::Direction::Down ? "D"
                          : d == game::Direction::Left ? "L"
                                                       : "R");
    return letters;
}

class GameSessionTest : public testsupport::GameFolderTest {
protected:
    // Runs the steps, one report each; a step that fails ends the test.
    std::vector<ordered_json> Play(app::GameSession& session, const std::string& script) {
        std::vector<ordered_json> reports;
        std::stringstream in(script);
        std::string step;
        while (std::getline(in, step, ',')) {
            std::string error;
            EXPECT_TRUE(session.Step(step, error)) << step << ": " << error;
            if (!error.empty()) break;
            reports.push_back(session.Report(static_cast<int>(reports.size()) + 1, step));
        }
        return reports;
    }

    ordered_json Last(app::GameSession& session, const std::string& script) {
        auto reports = Play(session, script);
        return reports.empty() ? ordered_json() : reports.back();
    }

    void Start(app::GameSession& session) {
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
    }
};

TEST_F(GameSessionTest, ShippedCatalogue_PlaysFromTheTitleToTheEndScreen_ByItsHints) {
    const auto catalogue = game::LevelThemeDatabase::Load(game::LevelThemeDatabaseManager::DatabasePath);
    ASSERT_TRUE(catalogue);
    // The tourist list, then every theme, the last one too.
    std::vector<std::pair<int, const game::LevelDatabase*>> played = {{-1, &catalogue->TouristLevelDatabase()}};
    for (size_t t = 0; t < catalogue->LevelDatabase().size(); ++t)
        played.emplace_back(static_cast<int>(t), &catalogue->LevelDatabase()[t]);
    std::vector<std::string> steps = {kStart};
    std::vector<std::pair<int, int>> expected;
    std::map<std::pair<int, int>, int> announced;
    int atPar = 0;
    for (const auto& [theme, list] : played)
        for (const game::LevelData& entry : list->LevelData()) {
            std::string error;
            const std::vector<std::string> swipes = HintSwipes(entry, error);
            ASSERT_TRUE(error.empty()) << "theme " << theme << " level " << entry.Level << " (" << entry.LevelTemplate
                                       << "): " << error;
            steps.insert(steps.end(), swipes.begin(), swipes.end());
            expected.emplace_back(theme, entry.Level);
            announced[{theme, entry.Level}] = entry.CoinAmount;
            if (entry.Par > 0 && static_cast<int>(swipes.size()) <= entry.Par) ++atPar;
        }
    // The replays kept their progress in a scratch folder: back to this test's, as a new player.
    eng::DataFolder::Set(folder);
    DestroyManagers();
    ForgetProgress();

    app::GameSession session;
    Start(session);
    EXPECT_EQ(session.Report(0, "")["scene"], "GameStart");
    std::vector<ordered_json> reports;
    auto step = [&](const std::string& input) {
        std::string error;
        const bool taken = session.Step(input, error);
        EXPECT_TRUE(taken) << input << ": " << error;
        reports.push_back(session.Report(static_cast<int>(reports.size()) + 1, input));
        return taken;
    };
    for (const std::string& input : steps) {
        if (!step(input)) break;
        // A long play earns interstitials: the player watches each to the end.
        if (!reports.back()["ad"].is_null()) step("ad:finish");
    }
    std::vector<std::pair<int, int>> entered;
    std::map<std::pair<int, int>, int> gained; // by the level the swipe was made in
    int totalGained = 0;
    for (const ordered_json& r : reports) {
        const int coins = static_cast<int>(std::count(r["events"].begin(), r["events"].end(), "GainCoin"));
        if (!entered.empty()) gained[entered.back()] += coins;
        totalGained += coins;
        if (r["scene"] != "LevelScene") continue;
        const std::pair<int, int> at{r["theme"].get<int>(), r["level"].get<int>()};
        if (entered.empty() || entered.back() != at) entered.push_back(at);
    }
    EXPECT_EQ(entered, expected) << "every level of each list, in order";
    EXPECT_EQ(reports.back()["scene"], "EndScreen");
    // The end screen tells the run: every level, the coins taken, the hints' levels within par,
    // and the game time of the level scene, which is less than the whole and at least the slides.
    session.engine().RunFrames(2);
    const auto* summary = session.engine().FindObjectOfType<game::RunSummary>();
    ASSERT_TRUE(summary && summary->finishedText && summary->coinsText && summary->parText && summary->timeText);
    EXPECT_EQ(summary->finishedText->GetText(), "Levels finished: " + std::to_string(expected.size()));
    EXPECT_EQ(summary->coinsText->GetText(), "Coins: " + std::to_string(totalGained));
    EXPECT_EQ(summary->parText->GetText(), "Levels at par: " + std::to_string(atPar));
    EXPECT_GT(atPar, 0);
    const int playSeconds = eng::SaveFile::LoadInt(game::GameDataManager::PlaySecondsKey);
    EXPECT_EQ(summary->timeText->GetText(), "Time played: " + game::RunSummary::FormatTime(playSeconds));
    EXPECT_GE(playSeconds, 4 * static_cast<int>(expected.size())) << "each room slides in and out";
    EXPECT_LT(playSeconds, eng::Time::time());
    session.Stop();
    EXPECT_FALSE(eng::SaveFile::LoadBool(game::GameDataManager::TouristKey, true));
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::CurrentThemeKey), played.back().first);
    // The hints take the shortest way, not every coin: the save holds what was picked up, and no
    // room gives more than its entry announces.
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::TotalCoinsKey), totalGained);
    for (const auto& [at, coins] : gained)
        EXPECT_LE(coins, announced[at]) << "theme " << at.first << " level " << at.second;
    // Each level's coins are booked under its own list and number, and every level is finished.
    std::string problem;
    const auto coins =
        game::CoinData::FromJson(eng::SaveFile::LoadString(game::GameDataManager::CoinsInLevelKey), problem);
    ASSERT_TRUE(coins) << problem;
    std::map<std::pair<int, int>, int> booked;
    for (const game::CoinInLevelData& record : coins->CoinsInLevels)
        booked[{record.ThemeIndex, record.LevelIndex}] = record.Coins;
    std::erase_if(gained, [](const auto& entry) { return entry.second == 0; });
    EXPECT_EQ(booked, gained);
    const auto finished =
        game::FinishedLevels::FromJson(eng::SaveFile::LoadString(game::GameDataManager::FinishedLevelsKey), problem);
    ASSERT_TRUE(finished) << problem;
    for (const auto& [theme, level] : expected)
        EXPECT_TRUE(finished->Contains(theme, level)) << "theme " << theme << " level " << level;
}

// Two tourist rooms and two themes, then the end screen: tourist 1 in its par of 2, tourist 2 one
// swipe over its par (its coin taken), Meadow's room in its par of 4 with both coins, Caves' room
// not measured (one of its coins on the way).
TEST_F(GameSessionTest, EndScreen_TellsLevelsCoinsParsAndTimeOfTheRun) {
    UseCatalogue({{"levels/test/down_right", "levels/test/coin_pocket"}, {0, 1}, {}, "", "", {2, 2}},
                 {{{"levels/test/two_coins"}, {2}, {}, "Meadow", "", {4}},
                  {{"levels/test/lava_corner"}, {2}, {}, "Caves"}});
    app::GameSession session;
    Start(session);
    const double started = eng::Time::timeAsDouble();
    const ordered_json end = Last(session, std::string(kStart) + ",D,R,R,D,L,D,R,U,D,R,D,wait:4");
    const double played = eng::Time::timeAsDouble() - started - 4.0; // less the end screen's wait
    ASSERT_EQ(end["scene"], "EndScreen") << end.dump();
    session.engine().RunFrames(2);
    const auto* summary = session.engine().FindObjectOfType<game::RunSummary>();
    ASSERT_TRUE(summary && summary->finishedText && summary->coinsText && summary->parText && summary->timeText);
    EXPECT_EQ(summary->finishedText->GetText(), "Levels finished: 4");
    EXPECT_EQ(summary->coinsText->GetText(), "Coins: 4");
    EXPECT_EQ(summary->parText->GetText(), "Levels at par: 2");
    // Game time of the level scene only (the title's tap takes a frame), in whole seconds.
    const int playSeconds = eng::SaveFile::LoadInt(game::GameDataManager::PlaySecondsKey);
    EXPECT_EQ(summary->timeText->GetText(), "Time played: " + game::RunSummary::FormatTime(playSeconds));
    EXPECT_GE(playSeconds, static_cast<int>(played) - 2);
    EXPECT_LE(playSeconds, played);
    std::string problem;
    const auto best =
        game::BestSwipes::FromJson(eng::SaveFile::LoadString(game::GameDataManager::BestSwipesKey), problem);
    ASSERT_TRUE(best) << problem;
    EXPECT_EQ(best->Records, (std::map<std::pair<int, int>, int>{{{-1, 1}, 2}, {{-1, 2}, 3}, {{0, 1}, 4}, {{1, 1}, 2}}))
        << "the swipe into the exit counts";
}

// Tourist 3 holds three coins. Taking one, undoing and taking it again is one coin; so is playing
// the level again: a level's record is the most one finished attempt took.
TEST_F(GameSessionTest, Coins_AreBookedOnce_ThroughUndoAndReplays) {
    app::GameSession session;
    Start(session);
    const std::string tourist3 = "D,U,L,D,L"; // every coin, then the exit
    ASSERT_EQ(Last(session, std::string(kStart) + ",R,D,R,D,R,D,key:Z,D,key:Z,D,key:Z," + tourist3)["level"], 4);
    const auto booked = [] {
        std::string problem;
        const auto coins =
            game::CoinData::FromJson(eng::SaveFile::LoadString(game::GameDataManager::CoinsInLevelKey), problem);
        return coins ? coins->CoinsInLevels : std::vector<game::CoinInLevelData>{};
    };
    EXPECT_EQ(booked(), (std::vector<game::CoinInLevelData>{{-1, 3, 3}})) << "under the tourist list, level 3";
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::TotalCoinsKey), 3);

    ASSERT_EQ(Last(session, "tap:Menu/GameMenu/TopBar/Pause,tap:SelectLevelPage/Panel/Content/3," + tourist3)["level"],
              4);
    EXPECT_EQ(booked(), (std::vector<game::CoinInLevelData>{{-1, 3, 3}}));
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::TotalCoinsKey), 3);
}

// The card over a room sliding out after its exit: Tourist 2 finished at its par of 3, without
// coins to speak of; Tourist 3 with all three coins, two swipes above its par of 3.
TEST_F(GameSessionTest, LevelCompleteCard_TellsSwipesAgainstParAndCoins_WhileTheRoomLeaves) {
    app::GameSession session;
    Start(session);
    ASSERT_EQ(Last(session, std::string(kStart) + ",R,D")["level"], 2);
    auto* hud = session.engine().FindObjectOfType<game::GameInfoPage>(true);
    ASSERT_TRUE(hud && hud->levelCard);
    const game::LevelCompleteCard* card = hud->levelCard.Get();
    EXPECT_FALSE(card->IsShown());

    struct Case {
        std::string swipes;
        eng::KeyCode last;
        std::string swipesLine;
        bool coinsShown;
        std::string coinsLine;
        bool atPar;
    };
    const Case cases[] = {{"R,D", eng::KeyCode::RightArrow, "3 swipes, par 3", false, "", true},
                          {"D,U,L,D", eng::KeyCode::LeftArrow, "5 swipes, par 3", true, "3 / 3 coins", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipesLine);
        const int level = Last(session, c.swipes)["level"].get<int>();
        ASSERT_FALSE(card->IsShown());
        session.platform().PressKey(c.last);
        // Through the swipe into the exit and a second of the slide-out.
        session.engine().RunFrames(120);
        ASSERT_TRUE(card->IsShown());
        EXPECT_EQ(card->swipesText->GetText(), c.swipesLine);
        EXPECT_EQ(card->coinsText->gameObject()->activeSelf(), c.coinsShown);
        if (c.coinsShown) {
            EXPECT_EQ(card->coinsText->GetText(), c.coinsLine);
        }
        EXPECT_EQ(card->parMark->activeSelf(), c.atPar);
        // The next room arrives, and the card goes.
        const ordered_json next = Last(session, "wait:1.5");
        EXPECT_EQ(next["level"], level + 1);
        EXPECT_FALSE(card->IsShown());
        session.engine().RunFrames(240); // the slide-in and walk-in of the next room
    }
}

TEST_F(GameSessionTest, ReturningPlayers_ResumeWhereTheyStopped) {
    UseFlowCatalogue();
    {
        app::GameSession first;
        Start(first);
        EXPECT_EQ(Last(first, std::string(kStart) + ",D,R")["level"], 2);
    }
    DestroyManagers();
    {
        app::GameSession second;
        Start(second);
        const ordered_json resumed = Last(second, kStart);
        EXPECT_EQ(resumed["theme"], -1);
        EXPECT_EQ(resumed["level"], 2);
        EXPECT_EQ(resumed["hud"]["level"], "Level - 2");
    }
    DestroyManagers();
    // A regular player resumes in the saved theme, whatever its index: the last one too.
    WriteProgress(1, 3, false, 1);
    app::GameSession third;
    Start(third);
    const ordered_json regular = Last(third, kStart);
    EXPECT_EQ(regular["theme"], 3);
    EXPECT_EQ(regular["level"], 1);
    EXPECT_EQ(regular["hud"]["level"], "Level - 1");
}

TEST_F(GameSessionTest, Death_RebuildsTheLevelInPlace_AndOffersTheHint_BoughtOnlyByAFinishedVideo) {
    UseFlowCatalogue();
    app::GameSession session;
    Start(session);
    const ordered_json entered = Last(session, std::string(kStart) + ",D,R,R,D,L");
    ASSERT_EQ(entered["level"], 3);
    EXPECT_FALSE(entered["hintButton"].get<bool>()) << "no hint on the first try";

    const ordered_json died = Last(session, "D"); // straight into the lava
    EXPECT_EQ(died["level"], 3);
    EXPECT_TRUE(died["hintButton"].get<bool>());
    EXPECT_EQ(died["player"]["cell"], (ordered_json{1, 4}));

    const ordered_json asked = Last(session, kHintButton);
    ASSERT_FALSE(asked["ad"].is_null());
    EXPECT_EQ(asked["ad"]["placement"], "rewardedVideo");
    const ordered_json skipped = Last(session, "ad:skip");
    EXPECT_TRUE(skipped["hintButton"].get<bool>()) << "a video not watched to the end buys nothing";
    EXPECT_TRUE(skipped["player"]["visible"].get<bool>());

    Last(session, kHintButton);
    const ordered_json bought = Last(session, "ad:finish");
    EXPECT_FALSE(bought["hintButton"].get<bool>());
    const auto& events = bought["events"];
    EXPECT_NE(std::find(events.begin(), events.end(), "ShowHintPlayerMove"), events.end());
    // The step runs until the hint walk is over: the figure is back and may move.
    EXPECT_TRUE(bought["player"]["visible"].get<bool>());
    EXPECT_TRUE(bought["player"]["canMove"].get<bool>());
    EXPECT_EQ(Last(session, "R")["player"]["cell"], (ordered_json{6, 4}));
}

TEST_F(GameSessionTest, Interstitials_FollowDeathsAndPlayTime) {
    UseFlowCatalogue();
    app::GameSession session;
    Start(session);
    Play(session, std::string(kStart) + ",D,R,R,D,L");
    // The third death in a row shows the video.
    EXPECT_TRUE(Last(session, "D")["ad"].is_null());
    EXPECT_TRUE(Last(session, "D")["ad"].is_null());
    const ordered_json third = Last(session, "D");
    ASSERT_FALSE(third["ad"].is_null());
    EXPECT_EQ(third["ad"]["placement"], "video");
    // The game root runs the services' clock: the video ends by itself.
    EXPECT_TRUE(Last(session, "wait:6")["ad"].is_null());

    // A restart after three minutes of play shows it too; one before does not.
    EXPECT_TRUE(Last(session, std::string("wait:60,") + kRestart)["ad"].is_null());
    const ordered_json late = Last(session, std::string("wait:130,") + kRestart);
    ASSERT_FALSE(late["ad"].is_null());
    EXPECT_EQ(late["ad"]["placement"], "video");
}

TEST_F(GameSessionTest, MenuRestartsTheLevel_OpensTheLevelSelection_AndStoresSettings) {
    UseFlowCatalogue();
    app::GameSession session;
    Start(session);
    Play(session, std::string(kStart) + ",D,R,R");
    const ordered_json restarted = Last(session, kRestart);
    EXPECT_EQ(restarted["level"], 2);
    EXPECT_EQ(restarted["player"]["cell"], (ordered_json{1, 3})) << "back at the start of the same level";
    EXPECT_EQ(restarted["hud"]["coins"], 0);

    const ordered_json selecting = Last(session, "tap:Menu/GameMenu/TopBar/Pause");
    EXPECT_EQ(selecting["pages"], (ordered_json{"SelectLevelPage"}));
    // The page holds the figure where it is.
    EXPECT_EQ(Last(session, "R")["player"]["cell"], (ordered_json{1, 3}));
    const ordered_json chosen = Last(session, "tap:SelectLevelPage/Panel/Content/1");
    EXPECT_EQ(chosen["pages"], ordered_json::array());
    EXPECT_EQ(chosen["level"], 1);

    const ordered_json settings = Last(session, "tap:Menu/GameMenu/TopBar/Settings");
    EXPECT_EQ(settings["pages"], (ordered_json{"GameSetttingsPage"}));
    Last(session, "tap:Menu/GameMenu/Pages/SettingsPage/Panel/Shake");
    EXPECT_EQ(eng::PlayerPrefs::GetString("Shake"), "False");
    // The figure waits while the settings are up, and moves once they are closed.
    const ordered_json held = Last(session, "D");
    EXPECT_EQ(held["player"]["cell"], chosen["player"]["cell"]);
    Last(session, "tap:Menu/GameMenu/Pages/SettingsPage/Panel/Close");
    EXPECT_NE(Last(session, "D")["player"]["cell"], chosen["player"]["cell"]);
}

// A script played from a fresh installation at one speed: every step's report and game seconds.
struct TimedRun {
    std::vector<ordered_json> reports;
    std::vector<double> seconds;
};

class SpeedTest : public GameSessionTest {
protected:
    TimedRun PlayAt(const char* speed, const std::string& script) {
        DestroyManagers();
        ForgetProgress();
        eng::PlayerPrefs::SetString("Speed", speed);
        app::GameSession session;
        Start(session);
        TimedRun run;
        std::stringstream in(script);
        std::string step;
        while (std::getline(in, step, ',')) {
            const double before = eng::Time::timeAsDouble();
            std::string error;
            EXPECT_TRUE(session.Step(step, error)) << speed << " " << step << ": " << error;
            run.seconds.push_back(eng::Time::timeAsDouble() - before);
            run.reports.push_back(session.Report(static_cast<int>(run.reports.size()) + 1, step));
        }
        session.Stop();
        return run;
    }

    // Game seconds from the figure reaching the exit, with `swipe`, to the next room starting to
    // slide in and to the first frame at which its figure takes a swipe; -1 for what does not
    // come within a minute.
    struct ExitTimes {
        double nextRoom = -1.0;
        double nextMove = -1.0;
    };
    static ExitTimes ExitToNextMove(app::GameSession& session, eng::KeyCode swipe) {
        const auto* levels = session.engine().FindObjectOfType<game::GameLevelManger>();
        const game::Room* exited = levels->currentRoom();
        session.platform().PressKey(swipe);
        double reached = -1.0;
        ExitTimes times;
        for (int frame = 0; frame < 3600; ++frame) {
            session.engine().Frame(eng::Engine::kFixedStep);
            const game::Room* room = levels->currentRoom();
            if (reached < 0.0) {
                if (room == exited && room->hasReachedExit()) reached = eng::Time::timeAsDouble();
                continue;
            }
            if (!room || room == exited) continue;
            if (times.nextRoom < 0.0) times.nextRoom = eng::Time::timeAsDouble() - reached;
            if (!room->player() || (room->entrance && room->entrance->IsWalkingIn())) continue;
            const auto* figure = room->player()->GetComponent<game::PlayerMovement>();
            if (figure->CanMove && game::InputController::CanMove) {
                times.nextMove = eng::Time::timeAsDouble() - reached;
                return times;
            }
        }
        return times;
    }
};

// Fast changes only how long the figure's steps, the room's slides and the death pause take:
// every step ends in the same state with the same events.
TEST_F(SpeedTest, FastPlaysTheSameScript_ToTheSameStatesAndEvents_InHalfTheTimeForItsParts) {
    UseFlowCatalogue();
    // Level 1, level 2 (its coin on the way), then straight into the lava of level 3.
    const std::string script = std::string(kStart) + ",D,R,R,D,L,D";
    const TimedRun normal = PlayAt("Normal", script);
    const TimedRun fast = PlayAt("Fast", script);
    ASSERT_EQ(fast.reports.size(), normal.reports.size());
    for (size_t i = 0; i < normal.reports.size(); ++i)
        EXPECT_EQ(fast.reports[i], normal.reports[i]) << "step " << i + 1;

    // What each step waits for besides the parts that run twice as fast (the figure's steps,
    // the rooms' slides, the death pause): the entrance's wait and walk-in of 1 s each.
    const struct {
        const char* step;
        double others;
    } steps[] = {
        {"title (first room)", 2.0}, {"D", 0.0},        {"R (exit)", 2.0}, {"R", 0.0}, {"D", 0.0},
        {"L (exit)", 2.0},           {"D (lava)", 2.0},
    };
    ASSERT_EQ(std::size(steps), normal.seconds.size());
    for (size_t i = 0; i < normal.seconds.size(); ++i)
        EXPECT_NEAR(fast.seconds[i], steps[i].others + (normal.seconds[i] - steps[i].others) / 2.0,
                    2.0 * eng::Engine::kFixedStep)
            << steps[i].step << ": Normal " << normal.seconds[i] << " s, Fast " << fast.seconds[i] << " s";
}

// After the exit: the slide-out (2 s), the slide-in (2 s), the entrance's wait (1 s) and the
// walk-in (1 s). Fast halves the two slides: the next room moves in 1 s after the exit.
TEST_F(SpeedTest, FromTheExitToMovingInTheNextRoom_FastSavesHalfOfBothSlides) {
    UseFlowCatalogue();
    ExitTimes seconds[2] = {};
    const char* speeds[] = {"Normal", "Fast"};
    for (int i = 0; i < 2; ++i) {
        DestroyManagers();
        ForgetProgress();
        eng::PlayerPrefs::SetString("Speed", speeds[i]);
        app::GameSession session;
        Start(session);
        Play(session, std::string(kStart) + ",D");
        seconds[i] = ExitToNextMove(session, eng::KeyCode::RightArrow);
        session.Stop();
    }
    std::printf("exit to the next room moving in: Normal %.3f s, Fast %.3f s; to the next move: %.3f s, %.3f s\n",
                seconds[0].nextRoom, seconds[1].nextRoom, seconds[0].nextMove, seconds[1].nextMove);
    EXPECT_NEAR(seconds[0].nextRoom, 2.0, 2.0 * eng::Engine::kFixedStep);
    EXPECT_NEAR(seconds[1].nextRoom, 1.0, 2.0 * eng::Engine::kFixedStep);
    EXPECT_NEAR(seconds[0].nextMove, 6.0, 2.0 * eng::Engine::kFixedStep);
    EXPECT_NEAR(seconds[1].nextMove, 4.0, 2.0 * eng::Engine::kFixedStep);
}

TEST_F(GameSessionTest, MenuLeadsBackToTheTitle_SavingTheProgress_AndStartResumesThere) {
    UseFlowCatalogue();
    app::GameSession session;
    Start(session);
    Last(session, std::string(kStart) + ",D");
    // Into the exit, and the house button while the room slides out: the finished level is
    // not left unrecorded, the menu waits for the next one to stand.
    session.platform().PressKey(eng::KeyCode::RightArrow);
    const auto leaving = [&] {
        auto* levels = session.engine().FindObjectOfType<game::GameLevelManger>();
        return levels && levels->currentRoom() && levels->currentRoom()->isLeaving();
    };
    for (int frame = 0; frame < 600 && !leaving(); ++frame) session.engine().Frame(eng::Engine::kFixedStep);
    ASSERT_TRUE(leaving());
    const ordered_json second = Last(session, kHome);
    EXPECT_EQ(second["scene"], "LevelScene");
    ASSERT_EQ(second["level"], 2);
    Last(session, "R");
    ForgetProgress(); // what follows on disk was written by leaving

    const ordered_json home = Last(session, kHome);
    EXPECT_EQ(home["scene"], "GameStart");
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::CurrentLevelKey), 2);
    EXPECT_EQ(eng::SaveFile::LoadInt(game::GameDataManager::MaxReachedLevelKey), 2);

    const ordered_json resumed = Last(session, "key:Return");
    EXPECT_EQ(resumed["scene"], "LevelScene");
    EXPECT_EQ(resumed["level"], 2);
    EXPECT_EQ(resumed["hud"]["level"], "Level - 2");
    EXPECT_EQ(resumed["player"]["cell"], second["player"]["cell"]) << "at the start of the level";
    // The new scene plays as the first did: one room per level, the next one after the exit.
    const ordered_json third = Last(session, "R,D,L");
    EXPECT_EQ(third["level"], 3);
    EXPECT_EQ(std::count(third["events"].begin(), third["events"].end(), "LoadGameByLevel"), 1);
    eng::GameObject* game = nullptr;
    for (const auto& root : session.engine().activeScene().roots())
        if (root->Name() == "Game") game = root.get();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->transform()->Find("LevelRoot")->childCount(), 1);
}

// A desktop offers to quit; a phone or a browser, which close the game their own way, does not.
TEST_F(GameSessionTest, QuitButton_EndsTheGame_OnlyWhereThePlatformLetsIt) {
    for (const bool canQuit : {true, false}) {
        DestroyManagers();
        app::GameSession session;
        session.platform().SetCanQuit(canQuit);
        Start(session);
        Last(session, kStart);
        const eng::Transform* menu = nullptr;
        for (const auto& root : session.engine().activeScene().roots())
            if (root->Name() == "Menu") menu = root->transform();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Find("GameMenu/Quit")->gameObject()->activeInHierarchy(), canQuit);

        const ordered_json tapped = Last(session, kQuit);
        EXPECT_EQ(tapped["quit"], canQuit);
        std::string error;
        EXPECT_EQ(session.Step("D", error), !canQuit) << "a game that quit takes no more steps";
    }
}

TEST_F(GameSessionTest, TheTitleScreenStartsTheAnalyticsSession) {
    app::GameSession session;
    Start(session);
    std::vector<eng::SqliteAnalyticsStore::StoredEvent> events;
    std::string error;
    ASSERT_TRUE(eng::SqliteAnalyticsStore::ReadEvents(folder / eng::SqliteAnalyticsStore::kFileName, events, error))
        << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Platform");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SessionCountKey"), 1);
}

TEST_F(GameSessionTest, BadSteps_AreRefusedWithAReason) {
    app::GameSession session;
    Start(session);
    for (const char* step : {"X", "key:Banana", "wait:-1", "wait:soon", "tap:Nowhere/Button", "ad:finish"}) {
        std::string error;
        EXPECT_FALSE(session.Step(step, error)) << step;
        EXPECT_FALSE(error.empty()) << step;
    }
    EXPECT_EQ(session.Report(1, "")["scene"], "GameStart");
}

} // namespace
