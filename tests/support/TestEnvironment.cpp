// Every test runs on SDL's dummy drivers and keeps its files in the build folder, however it is
// started (CTest, by hand, under a debugger): set before main, so before any test or SDL call.
#include <cstdlib>

namespace {

const bool kPinned = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", TD_TEST_DATA_HOME, 1);
    return true;
}();

} // namespace
