#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace testsupport {

// A headless engine for one test: fixed 1/60 s frames and scripted input.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        auto platform = std::make_unique<eng::HeadlessPlatform>();
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
    }

    void Frames(int n) { engine->RunFrames(n); }

    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;
};

} // namespace testsupport
