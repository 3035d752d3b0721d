/*
 * Builds an engine on a headless platform, loads the scene "Demo", runs the given number of frames
 * and prints counts read from the engine afterwards.
 */
#include "app/HeadlessDemo.h"

#include <cstdio>
#include <memory>

#include "app/demo/DemoBeacon.h"
#include "app/demo/DemoMover.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace app {

int RunHeadlessDemo(int frames) {
    // Registered before the load, so that both types are known when the scene's components are
    // built.
    eng::ComponentFactory::Register<demo::DemoBeacon>();
    eng::ComponentFactory::Register<demo::DemoMover>();

    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    eng::InstallSceneLoader();
    eng::SceneManager::LoadScene("Demo");
    std::printf("Headless demo: scene 'Demo', %d frames of 1/60 s\n", frames);
    engine.RunFrames(frames);

    const eng::Scene& scene = engine.activeScene();
    std::printf("Done after %d frames (%.2f s of game time): scene '%s' has %d root objects, %d routines "
                "still running\n",
                eng::Time::frameCount(), eng::Time::time(), scene.name().c_str(), scene.rootCount(),
                engine.routines().Count());
    // A scene without root objects counts as not loaded; that is the one failure the exit code
    // tells, as 1.
    return scene.rootCount() > 0 ? 0 : 1;
}

} // namespace app
