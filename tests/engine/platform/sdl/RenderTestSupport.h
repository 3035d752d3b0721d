#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/OffscreenRenderer.h"
#include "engine/platform/sdl/Picture.h"
#include "engine/services/Services.h"

namespace render_test {

namespace fs = std::filesystem;

// The tolerance of a reference picture: a pixel differs when a channel is off by more than
// kChannelTolerance, and at most kDifferingShare of the pixels may differ.
constexpr int kChannelTolerance = 8;
// For a 780x360 picture this allows 1404 of the 280800 pixels to differ.
constexpr double kDifferingShare = 0.005;

// The folder is shared by all tests that compare pictures, so two pictures with the same name
// would use one reference.
inline fs::path ReferenceFolder() { return fs::path(TD_TEST_DATA_DIR) / "reference"; }
// Failed comparisons leave their pictures beside the build, where the tests run.
inline fs::path FailureFolder() { return fs::current_path() / "reference-failures"; }

// Compares `actual` with tests/data/reference/<name>.png. With TD_UPDATE_REFERENCES=1 in the
// environment the reference is written instead. On a mismatch the picture and a difference
// image (differing pixels red over a faded copy) are written to FailureFolder().
inline ::testing::AssertionResult MatchesReference(const eng::Picture& actual, const std::string& name) {
    const fs::path reference = ReferenceFolder() / (name + ".png");
    std::string error;
    if (const char* update = std::getenv("TD_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        if (!actual.Save(reference.string(), error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    eng::Picture expected;
    const bool loaded = eng::Picture::Load(reference.string(), expected, error);
    int differing = 0;
    eng::Picture diff = actual;
    if (loaded && expected.size == actual.size) {
        for (int y = 0; y < actual.size.y; ++y)
            for (int x = 0; x < actual.size.x; ++x) {
                const uint8_t* a = actual.At(x, y);
                const uint8_t* e = expected.At(x, y);
                int worst = 0;
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
                uint8_t* d = diff.At(x, y);
                if (worst > kChannelTolerance) {
                    ++differing;
                    d[0] = 255, d[1] = 0, d[2] = 0;
                } else {
                    d[0] = uint8_t(a[0] / 4 + 160), d[1] = uint8_t(a[1] / 4 + 160), d[2] = uint8_t(a[2] / 4 + 160);
                }
                d[3] = 255;
            }
        const double share = double(differing) / (double(actual.size.x) * actual.size.y);
        if (share <= kDifferingShare) return ::testing::AssertionSuccess();
    }
    fs::create_directories(FailureFolder());
    const fs::path actualFile = FailureFolder() / (name + ".actual.png");
    const fs::path diffFile = FailureFolder() / (name + ".diff.png");
    actual.Save(actualFile.string(), error);
    auto failure = ::testing::AssertionFailure();
    if (!loaded)
        failure << error << "; ";
    else if (expected.size != actual.size)
        failure << "the reference is " << expected.size.x << "x" << expected.size.y << ", the picture " << actual.size.x
                << "x" << actual.size.y << "; ";
    else {
        diff.Save(diffFile.string(), error);
        failure << differing << " pixels differ from " << reference << " (difference in " << diffFile << "); ";
    }
    return failure << "the picture is " << actualFile
                   << " (run with TD_UPDATE_REFERENCES=1 to accept it as the new reference)";
}

inline bool SameColor(const uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, int tolerance = 2) {
    // The bytes are promoted to int before subtracting, so the difference can be negative and does
    // not wrap round. Alpha is not compared, and a tolerance of 0 asks for exact equality.
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

inline bool IsBlack(const uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

// Pixels in the rect (SDL rows, top down) that are not `background`.
inline int PixelsUnlike(const eng::Picture& picture, int x0, int y0, int x1, int y1, const uint8_t* background) {
    int n = 0;
    // The end row and column are excluded and the rect is cut to the picture, so one lying wholly
    // outside gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, picture.size.y); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, picture.size.x); ++x)
            if (!SameColor(picture.At(x, y), background[0], background[1], background[2], 8)) ++n;
    return n;
}

// A headless engine over an asset folder of the test's own: the project's sorting layers, the
// shipped font, and pictures a test writes with Sprite().
class RenderTest : public ::testing::Test {
protected:
    fs::path assets;
    // Does not own the platform: the pointer is taken before ownership moves into the engine, so
    // it must not be used once the engine is gone.
    eng::HeadlessPlatform* headless = nullptr;
    std::unique_ptr<eng::Engine> engine;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tumbledown-render-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why it needs a writable string and
        // why `pattern` afterwards holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        assets = pattern;
        fs::create_directories(assets / "fonts");
        fs::create_directories(assets / "sprites");
        for (const char* font : {"spleen-8x16.otf", "spleen-16x32.otf"})
            fs::copy_file(fs::path(TD_ASSET_DIR) / "fonts" / font, assets / "fonts" / font);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine can read it. Later sorting layers are drawn over earlier ones, so the order
        // of the list matters.
        std::ofstream(assets / "project.json")
            << R"({"services": {}, "sortingLayers": ["Default", "Floor0", "Interactions0", "Floor1", "Interactions1"]})";
        eng::Resources::SetRoot(assets);
        eng::Services::Reset();
    }

    void TearDown() override {
        // The engine goes first, while its services and asset folder still exist.
        engine.reset();
        eng::Services::Reset();
        // Gives later tests in the same process the shipped assets again instead of a deleted
        // folder.
        eng::Resources::SetRoot(TD_ASSET_DIR);
        std::error_code ec;
        // With an error code given, a failed removal does not throw and so does not fail the test.
        fs::remove_all(assets, ec);
    }

    void StartEngine(glm::ivec2 screen) {
        auto platform = std::make_unique<eng::HeadlessPlatform>(screen);
        headless = platform.get();
        engine = std::make_unique<eng::Engine>(std::move(platform));
    }

    // Writes sprites/<name>.png; `paint(x, y, rgba)` colours each pixel.
    template <class Paint>
    void Sprite(const std::string& name, glm::ivec2 size, Paint paint) {
        eng::Picture picture;
        picture.size = size;
        // Starts fully transparent, so a painter may leave pixels untouched.
        picture.rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) paint(x, y, picture.At(x, y));
        // A name may contain folders, as "tiles/stone" does, and these have to exist before
        // saving.
        fs::create_directories((assets / "sprites" / name).parent_path());
        std::string error;
        ASSERT_TRUE(picture.Save((assets / "sprites" / (name + ".png")).string(), error)) << error;
    }

    eng::GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                            eng::Transform* parent = nullptr) {
        eng::GameObject* object = eng::GameObject::Create(name, parent);
        object->transform()->SetLocalPosition(position);
        return object;
    }

    // Draws the current state without advancing time, so tests run their frames beforehand. The
    // size should be the one given to StartEngine().
    eng::Picture Render(glm::ivec2 size) {
        eng::OffscreenRenderer renderer(size);
        EXPECT_TRUE(renderer.ok());
        renderer.Draw(*engine);
        return renderer.Read();
    }
};

} // namespace render_test
