#include "app/GameSession.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "app/PlayerReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/OffscreenRenderer.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GameEnums.h"
#include "game/grid/InputController.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameLevelManger.h"
#include "game/level/GameSetttingsPage.h"
#include "game/level/HintButton.h"
#include "game/level/LevelThemeDatabase.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/Room.h"
#include "game/objects/EntranceDoor.h"
#include "game/ui/GameInfoPage.h"
#include "game/ui/SelectLevelPage.h"
#include "game/ui/UiCoin.h"

namespace app {

namespace {

constexpr const char* kFirstScene = "GameStart";
constexpr std::uint32_t kSeed = 1;
// Longer than anything the game waits for on its own: a level change takes 5 s, a death 3 s.
constexpr float kMaxSecondsToRest = 60.0f;

std::optional<eng::KeyCode> KeyNamed(std::string_view name) {
    static const std::pair<std::string_view, eng::KeyCode> keys[] = {{"Up", eng::KeyCode::UpArrow},
                                                                     {"Down", eng::KeyCode::DownArrow},
                                                                     {"Left", eng::KeyCode::LeftArrow},
                                                                     {"Right", eng::KeyCode::RightArrow},
                                                                     {"Space", eng::KeyCode::Space},
                                                                     {"Return", eng::KeyCode::Return},
                                                                     {"Escape", eng::KeyCode::Escape},
                                                                     {"Backquote", eng::KeyCode::Backquote},
                                                                     {"R", eng::KeyCode::R},
                                                                     {"W", eng::KeyCode::W},
                                                                     {"A", eng::KeyCode::A},
                                                                     {"S", eng::KeyCode::S},
                                                                     {"D", eng::KeyCode::D},
                                                                     {"Tab", eng::KeyCode::Tab},
                                                                     {"F11", eng::KeyCode::F11},
                                                                     {"Z", eng::KeyCode::Z},
                                                                     {"Backspace", eng::KeyCode::Backspace}};
    for (const auto& [n, key] : keys)
        if (n == name) return key;
    return std::nullopt;
}

// Only the bare letter is a swipe. "R" presses the right arrow, while "key:R" does not match here
// and goes to KeyNamed, which gives the R key.
std::optional<eng::KeyCode> SwipeKey(std::string_view input) {
    if (input == "U") return eng::KeyCode::UpArrow;
    if (input == "D") return eng::KeyCode::DownArrow;
    if (input == "L") return eng::KeyCode::LeftArrow;
    if (input == "R") return eng::KeyCode::RightArrow;
    return std::nullopt;
}

// Shown on screen: active, under a canvas that is on.
bool Shown(const eng::Component& component) {
    if (!component.gameObject()->activeInHierarchy()) return false;
    // Every canvas from the object itself up to the root must be on; one that is off hides all
    // below it. With no canvas on the way the answer is still true.
    for (const eng::Transform* t = component.transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject()->GetComponent<eng::Canvas>(); canvas && !canvas->isActiveAndEnabled())
            return false;
    return true;
}

// Null when no advertisement service is in use or when it is another kind, so callers test the
// result before asking it anything.
eng::LocalAdsService* LocalAds() { return dynamic_cast<eng::LocalAdsService*>(eng::Services::AdsInUse()); }

// "Root/Child/Grandchild": the first segment names a root of the game or the kept objects.
eng::GameObject* FindByPath(eng::Engine& engine, const std::string& path) {
    // For "Menu/Restart" the slash is at 4, the root is "Menu" and "Restart" is looked up below
    // it. Without a slash, substr takes the whole path as the root's name.
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (const auto& root : scene->roots()) {
            if (!root->IsAlive() || root->Name() != rootName) continue;
            if (slash == std::string::npos) return root.get();
            // A miss does not end the search: another root of the same name, or one in the
            // persistent scene, may hold the rest of the path.
            if (eng::Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
        }
    return nullptr;
}

} // namespace

GameSession::GameSession(glm::ivec2 screenSize) {
    auto platform = std::make_unique<eng::HeadlessPlatform>(screenSize);
    // The engine takes ownership on the next line, so the plain pointer is taken before the move;
    // it is valid only as long as the engine keeps the platform.
    _platform = platform.get();
    _engine = std::make_unique<eng::Engine>(std::move(platform));
    eng::InstallSceneLoader();
}

// Members are destroyed in reverse order, which would end the recorder before the engine. Stop
// ends the engine first, while the recorder can still take events.
GameSession::~GameSession() { Stop(); }

bool GameSession::Shot(const std::string& path, std::string& error) {
    if (!path.ends_with(".png")) {
        error = "a screenshot is a .png file, not '" + path + "'";
        return false;
    }
    if (!_pictures) _pictures = std::make_unique<eng::OffscreenRenderer>(_platform->ScreenSize());
    if (!_pictures->ok()) {
        error = "no software renderer to draw the screenshot with";
        return false;
    }
    _pictures->Draw(*_engine);
    if (!_pictures->SavePng(path)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

bool GameSession::Start(std::string& error) {
    // Without a level to play there is nothing to script; the loader has said why.
    const auto catalogue = game::LevelThemeDatabase::Load(game::LevelThemeDatabaseManager::DatabasePath);
    if (!catalogue || catalogue->TouristLevelDatabase().LevelData().empty()) {
        error = "the catalogue '" + game::LevelThemeDatabaseManager::DatabasePath + "' has no tourist levels to play";
        return false;
    }
    // A script plays the same every time, its pictures too (the effects' particles are random).
    eng::Random::InitState(kSeed);
    eng::SceneManager::LoadScene(kFirstScene);
    _engine->Frame(eng::Engine::kFixedStep);
    if (!SceneBuilt(error)) return false;
    RunToRest();
    return true;
}

void GameSession::Stop() {
    _pictures.reset();
    // Leaving the scene disposes the level manager, which saves the progress.
    _engine.reset();
}

bool GameSession::Step(const std::string& input, std::string& error) {
    if (Quit()) {
        error = "the game has quit";
        return false;
    }
    _recorder.Clear();
    _refused.clear();
    // While an advertisement is up its panel takes every press; one that does not end it is lost.
    const eng::LocalAdsService* ads = LocalAds();
    const bool adUp = ads && ads->IsShowing();
    bool press = true;
    if (auto key = SwipeKey(input)) {
        _platform->PressKey(*key);
    } else if (input.starts_with("key:")) {
        auto named = KeyNamed(input.substr(4));
        if (!named) {
            error = "unknown key '" + input.substr(4) +
                    "': use Up, Down, Left, Right, W, A, S, D, Space, Return, Escape, Tab, Backquote, F11, R, Z or "
                    "Backspace";
            return false;
        }
        _platform->PressKey(*named);
    } else if (input.starts_with("tap:")) {
        if (!Tap(input.substr(4), error)) return false;
    } else if (input.starts_with("wait:")) {
        char* end = nullptr;
        const std::string number = input.substr(5);
        const double seconds = std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > 3600.0) {
            error = "bad wait '" + number + "': give seconds from 0 to 3600";
            return false;
        }
        _engine->RunFrames(static_cast<int>(std::lround(seconds / eng::Engine::kFixedStep)));
        return SceneBuilt(error);
    } else if (input.starts_with("ad:")) {
        if (!EndAd(input.substr(3), error)) return false;
        press = false;
    } else if (input.starts_with("shot:")) {
        // A picture of what is on screen now: the game does not move on for it.
        return Shot(input.substr(5), error);
    } else {
        error = "unknown step '" + input +
                "': use U, D, L, R, key:NAME, tap:PATH, wait:SECONDS, ad:finish|skip|fail or shot:FILE.png";
        return false;
    }
    // The press lands in the next frame; the game then runs on until it waits for the player.
    _engine->Frame(eng::Engine::kFixedStep);
    if (press && adUp && LocalAds()->IsShowing()) _refused = "an advertisement is showing";
    RunToRest();
    return SceneBuilt(error);
}

bool GameSession::SceneBuilt(std::string& error) const {
    // Every scene of the game has a root of its own: none means its file could not be built.
    if (_engine->activeScene().rootCount() > 0) return true;
    error = "the scene '" + _engine->activeScene().name() + "' could not be built";
    return false;
}

bool GameSession::Tap(const std::string& path, std::string& error) {
    eng::GameObject* target = FindByPath(*_engine, path);
    if (!target) {
        error = "no object at '" + path + "' in scene '" + _engine->activeScene().name() + "'";
        return false;
    }
    const auto* rect = target->GetComponent<eng::RectTransform>();
    if (!rect || !rect->canvas()) {
        error = "'" + path + "' is not an interface object on a canvas";
        return false;
    }
    // A press and a release where the object is: whatever is on top there gets them.
    const glm::vec2 at = rect->ScreenRect().center();
    _platform->PointerDown(at, 0);
    _platform->PointerUp(at, 1);
    // This frame comes on top of the one Step runs after Tap, so rest is first tested two frames
    // after the press.
    _engine->Frame(eng::Engine::kFixedStep);
    return true;
}

bool GameSession::EndAd(const std::string& how, std::string& error) {
    eng::LocalAdsService* ads = LocalAds();
    if (!ads || !ads->IsShowing()) {
        error = "no advertisement is showing";
        return false;
    }
    if (how == "finish")
        ads->End(eng::ShowResult::Finished);
    else if (how == "skip")
        ads->End(eng::ShowResult::Skipped);
    else if (how == "fail")
        ads->End(eng::ShowResult::Failed);
    else {
        error = "unknown ad ending '" + how + "': use finish, skip or fail";
        return false;
    }
    return true;
}

bool GameSession::AtRest() const {
    if (Quit()) return true;
    if (_engine->scenes().HasPendingLoad()) return false;
    if (eng::LocalAdsService* ads = LocalAds(); ads && ads->IsShowing()) return true;
    auto* levels = _engine->FindObjectOfType<game::GameLevelManger>();
    if (!levels) return true;
    if (auto* page = _engine->FindObjectOfType<game::SelectLevelPage>(true); page && Shown(*page)) return true;
    // The settings page holds the figure too; the game's clock must not run on while it waits.
    if (auto* page = _engine->FindObjectOfType<game::GameSetttingsPage>(true); page && Shown(*page)) return true;
    const game::Room* room = levels->currentRoom();
    if (!room) return true;
    // A figure offered a hint may move before its walk-in ends: the step waits for it anyway.
    if (room->entrance && room->entrance->IsWalkingIn()) return false;
    const eng::GameObject* figure = room->player();
    const auto* player = figure ? figure->GetComponent<game::PlayerMovement>() : nullptr;
    // The room's own rest as well: a swipe taken before it would be a move undo cannot take back.
    return player && player->CanMove && !player->IsDead() && figure->activeInHierarchy() &&
           game::InputController::CanMove && player->playerMoveSteps().empty() && room->IsAtRest();
}

void GameSession::RunToRest() {
    // At 1/60 s this is about 3600 frames. Reaching the limit is no error: the step ends and the
    // report shows the state as it stands.
    const int maxFrames = static_cast<int>(kMaxSecondsToRest / eng::Engine::kFixedStep);
    for (int frame = 0; frame < maxFrames && !AtRest(); ++frame) _engine->Frame(eng::Engine::kFixedStep);
}

nlohmann::ordered_json GameSession::Report(int step, const std::string& input) const {
    nlohmann::ordered_json line;
    line["step"] = step;
    line["input"] = input;
    line["scene"] = _engine->activeScene().name();
    line["quit"] = Quit();
    auto* levels = _engine->FindObjectOfType<game::GameLevelManger>();
    const game::Room* room = levels ? levels->currentRoom() : nullptr;
    line["theme"] = levels ? nlohmann::ordered_json(levels->themeIndex()) : nullptr;
    line["level"] = room ? nlohmann::ordered_json(room->level()) : nullptr;

    line["hud"] = nullptr;
    if (auto* hud = _engine->FindObjectOfType<game::GameInfoPage>(true))
        line["hud"] = {{"level", hud->levelText ? hud->levelText->text : ""},
                       {"coins", hud->uiCoin ? hud->uiCoin->CurrentAmount() : 0},
                       {"par", hud->parText ? hud->parText->text : ""}};

    nlohmann::ordered_json pages = nlohmann::ordered_json::array();
    if (auto* page = _engine->FindObjectOfType<game::SelectLevelPage>(true); page && Shown(*page))
        pages.push_back("SelectLevelPage");
    if (auto* page = _engine->FindObjectOfType<game::GameSetttingsPage>(true); page && Shown(*page))
        pages.push_back("GameSetttingsPage");
    line["pages"] = std::move(pages);

    auto* hint = _engine->FindObjectOfType<game::HintButton>(true);
    line["hintButton"] = hint && hint->_hintButton && hint->_hintButton->activeInHierarchy();

    line["ad"] = nullptr;
    if (eng::LocalAdsService* ads = LocalAds(); ads && ads->IsShowing())
        line["ad"] = {
            {"placement", ads->Showing()}, {"secondsLeft", Round(ads->SecondsLeft())}, {"canSkip", ads->CanSkip()}};

    const eng::GameObject* figure = room ? room->player() : nullptr;
    line["player"] = PlayerReport(figure ? figure->GetComponent<game::PlayerMovement>() : nullptr);
    line["events"] = _recorder.events();
    line["refused"] = _refused.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(_refused);
    return line;
}

} // namespace app
