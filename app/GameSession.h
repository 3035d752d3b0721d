#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "engine/core/Engine.h"

namespace eng {
class HeadlessPlatform;
class OffscreenRenderer;
} // namespace eng

namespace app {

// The whole game without a window, started at the title screen as the program starts it, and
// played by script steps: swipes, key presses, taps on interface objects, waits and the end of
// the advertisement that is showing. After every step the game is run until it is at rest: the
// figure may move, a menu waits for the player, an advertisement shows, or nothing is left to wait for.
class GameSession {
public:
    // `screenSize`: the screen the interface lays out on and screenshots are taken of.
    explicit GameSession(glm::ivec2 screenSize = {1920, 1080});
    ~GameSession();

    // False (with `error`) when the title scene cannot be built.
    bool Start(std::string& error);
    // One step: "U", "D", "L", "R", "key:NAME", "tap:PATH", "wait:SECONDS", "ad:finish|skip|fail",
    // "shot:FILE.png".
    // False (with `error`) for a step that cannot be taken, the game left as it was, or for one
    // after which the scene it loaded could not be built.
    bool Step(const std::string& input, std::string& error);
    // The state of the game as one line of the script's output; "refused" says why the game did
    // not take the last step's press (an advertisement had it), null when it did.
    nlohmann::ordered_json Report(int step, const std::string& input) const;
    // Draws the game as it is now into a PNG file, with no display needed.
    bool Shot(const std::string& path, std::string& error);
    // Ends the game as quitting does: the scene goes and progress is saved.
    void Stop();
    // The game asked to quit (its quit button): it takes no more steps.
    bool Quit() const { return _engine && _engine->quitRequested(); }

    eng::Engine& engine() { return *_engine; }
    eng::HeadlessPlatform& platform() { return *_platform; }

private:
    bool Tap(const std::string& path, std::string& error);
    bool EndAd(const std::string& how, std::string& error);
    void RunToRest();
    bool AtRest() const;
    bool SceneBuilt(std::string& error) const;

    eng::HeadlessPlatform* _platform = nullptr;
    std::unique_ptr<eng::Engine> _engine;
    EventRecorder _recorder;
    std::string _refused;
    std::unique_ptr<eng::OffscreenRenderer> _pictures; // made at the first shot
};

} // namespace app
