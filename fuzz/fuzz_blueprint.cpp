// A template or scene file: read with the game's bounds, parsed, and built into a scene.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/data/Blueprint.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/TreeBuilder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json json;
    std::string error;
    if (!eng::ParseJson(text, json, error, "fuzz.json")) return 0;

    eng::Engine engine(std::make_unique<eng::HeadlessPlatform>());
    // Even inputs are scenes, odd ones templates, so both readers see every shape.
    const bool asScene = !text.empty() && (static_cast<unsigned char>(text.back()) & 1u) == 0;
    std::shared_ptr<eng::Blueprint> blueprint = asScene ? eng::Blueprint::ParseScene(json, "fuzz.json", error)
                                                        : eng::Blueprint::ParseTemplate(json, "fuzz.json", error);
    if (!blueprint) return 0;
    {
        eng::Engine::DeferAwake defer;
        for (eng::GameObject* root : eng::TreeBuilder().Build(*blueprint, nullptr)) engine.ActivateTree(*root);
    }
    engine.RunFrames(1);
    return 0;
}
