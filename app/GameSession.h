#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "engine/core/Engine.h"

namespace eng {
class HeadlessPlatform;
}

namespace app {

// The whole game without a window, started at the title screen as the program starts it, and
// played by script steps: swipes, key presses, taps on interface objects, waits and the end of
// the advertisement that is showing. After every step the game is run until it is at rest: the
// figure may move, a menu waits for the player, an advertisement shows, or nothing is left to wait for.
class GameSession {
public:
    GameSession();
    ~GameSession();

    // False (with `error`) when the title scene cannot be built.
    bool Start(std::string& error);
    // One step: "U", "D", "L", "R", "key:NAME", "tap:PATH", "wait:SECONDS", "ad:finish|skip|fail".
    // False (with `error`) for a step that cannot be taken; the game is left as it was.
    bool Step(const std::string& input, std::string& error);
    // The state of the game as one line of the script's output.
    nlohmann::ordered_json Report(int step, const std::string& input) const;
    // Ends the game as quitting does: the scene goes and progress is saved.
    void Stop();

    eng::Engine& engine() { return *_engine; }
    eng::HeadlessPlatform& platform() { return *_platform; }

private:
    bool Tap(const std::string& path, std::string& error);
    bool EndAd(const std::string& how, std::string& error);
    void RunToRest();
    bool AtRest() const;

    eng::HeadlessPlatform* _platform = nullptr;
    std::unique_ptr<eng::Engine> _engine;
    EventRecorder _recorder;
};

} // namespace app
