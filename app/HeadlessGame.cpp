/*
 * Starts a GameSession, runs it for some frames and prints one line, with a picture written first
 * for RunScreenshot. Both commands go through StartAndRun and return 2 on failure.
 */
#include "app/HeadlessGame.h"

#include <cstdio>

#include "app/GameSession.h"

namespace app {

namespace {

bool StartAndRun(GameSession& session, int frames) {
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "tumbledown: %s\n", error.c_str());
        return false;
    }
    // Counted from the moment Start returns, so the frames Start itself ran come on top.
    session.engine().RunFrames(frames);
    return true;
}

} // namespace

int RunHeadless(int frames) {
    GameSession session;
    if (!StartAndRun(session, frames)) return 2;
    std::printf("Played %d frames headless: scene '%s'\n", frames, session.engine().activeScene().name().c_str());
    return 0;
}

int RunScreenshot(const std::string& file, int frames, glm::ivec2 size) {
    GameSession session(size);
    if (!StartAndRun(session, frames)) return 2;
    std::string error;
    if (!session.Shot(file, error)) {
        std::fprintf(stderr, "tumbledown: %s\n", error.c_str());
        return 2;
    }
    std::printf("Wrote %s (%dx%d, scene '%s')\n", file.c_str(), size.x, size.y,
                session.engine().activeScene().name().c_str());
    return 0;
}

} // namespace app
