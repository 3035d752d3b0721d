#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Blueprint.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TreeBuilder.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/tilemap/TiledImporter.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/level/RoomMap.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Returns sorted paths relative to the asset root with forward slashes, such as
// "templates/ui/Button.json", the form the resource calls below take. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    const fs::path root = fs::path(TD_ASSET_DIR);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file() && it->path().extension() == extension)
            out.push_back(it->path().lexically_relative(root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// What the engine says when a reference names nothing, or something of another kind.
bool AboutAReference(const std::string& line) {
    // These fragments have to follow the wording of the engine's messages: a line matching none of
    // them is not counted as a reference problem.
    for (const char* part : {"sprite '", "clip '", "template '", "' is not a sprite", "' is not a clip",
                             "' is not a template", "expected a resource name"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Every resource name written anywhere in a data file ("clip:music/title"), fields or not.
void NamedIn(const nlohmann::json& j, const std::string& file, std::set<std::string>& problems) {
    // Objects and arrays are both walked by value, so the keys of an object are not examined.
    if (j.is_structured()) {
        for (const auto& item : j) NamedIn(item, file, problems);
        return;
    }
    if (!j.is_string()) return;
    const std::string& text = j.get_ref<const std::string&>();
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    const auto kind = eng::AssetKindFromPrefix(text.substr(0, colon));
    // Ordinary text may hold a colon too. "clip:music/title" has the prefix "clip" and is loaded
    // under its full text, while a prefix that names no asset kind is passed over.
    if (!kind) return;
    std::string error;
    eng::Resources::Load(*kind, text, error);
    if (!error.empty()) problems.insert(file + ": " + error);
}

class AssetReferencesTest : public testsupport::EngineTest {
protected:
    // Component types must be registered before a template or scene is built from them. Unloading
    // everything makes the test read assets from the root set here.
    void SetUp() override {
        game::RegisterGameComponents();
        eng::RegisterTilemapComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
        eng::Resources::UnloadAll();
    }
};

// Built under an inactive holder: every field is read, no component wakes.
TEST_F(AssetReferencesTest, EveryTemplateSceneAndMap_NamesOnlyAssetsThatExistAndFit) {
    std::set<std::string> problems;
    eng::LogCapture capture;
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    holder->SetActive(false);

    const std::vector<std::string> templates = FilesUnder("templates", ".json");
    ASSERT_FALSE(templates.empty());
    for (const std::string& file : templates) {
        const std::string name =
            fs::path(file.substr(std::string("templates/").size())).replace_extension().generic_string();
        if (!eng::Instantiate(name, holder->transform())) problems.insert(file + ": does not load");
    }
    for (const std::string& file : FilesUnder("scenes", ".json")) {
        nlohmann::json json;
        std::string error;
        std::shared_ptr<eng::Blueprint> scene;
        if (eng::Resources::ReadJson(file, json, error)) scene = eng::Blueprint::ParseScene(json, file, error);
        if (!scene) {
            problems.insert(error);
            continue;
        }
        eng::Engine::DeferAwake defer;
        eng::TreeBuilder().Build(*scene, holder->transform());
    }
    const eng::TiledImporter importer(game::RoomMap::Rules());
    for (const std::string& file : FilesUnder("levels", ".tmj")) {
        const std::optional<eng::TiledRoom> room = importer.Load(file);
        if (!room) {
            problems.insert(file + ": does not load");
            continue;
        }
        for (const std::string& line : room->problems)
            if (AboutAReference(line)) problems.insert(line);
        for (const eng::TiledRoom::LayerTiles& layer : room->layers)
            for (const auto& [cell, tile] : layer.tiles) {
                std::string error;
                if (tile.sprite.empty())
                    problems.insert(fmt::format("{}: {}: tile {} names no sprite", file, layer.path, tile.id));
                else if (eng::Resources::Load(eng::AssetKind::Sprite, tile.sprite, error); !error.empty())
                    problems.insert(fmt::format("{}: {}: tile {}: {}", file, layer.path, tile.id, error));
            }
    }
    // Data files (the theme list and its music, hints...) name assets outside any field.
    for (const std::string& file : FilesUnder("", ".json")) {
        if (file.starts_with("templates/") || file.starts_with("scenes/") || file.starts_with("sprites/")) continue;
        nlohmann::json json;
        std::string error;
        if (eng::Resources::ReadJson(file, json, error)) NamedIn(json, file, problems);
    }
    for (const char* font : {eng::TextRenderer::kSmallFontFile, eng::TextRenderer::kLargeFontFile})
        if (!fs::is_regular_file(fs::path(TD_ASSET_DIR) / font)) problems.insert(std::string(font) + ": missing");

    for (const auto& line : capture.Lines())
        if (AboutAReference(line.text)) problems.insert(line.text);
    std::string report;
    for (const std::string& p : problems) report += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " missing or mistyped asset references:" << report;
}

} // namespace
