#pragma once

namespace app {

// Loads the demo scene, runs `frames` fixed frames without a window and prints what happened.
int RunHeadlessDemo(int frames);

} // namespace app
