#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/JsonUtil.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace data_test;
using eng::AssetKind;
using eng::Resources;

// A scratch asset root holding the hostile files each case makes.
class HostileFilesTest : public DataTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder. The
    // base constructor has already set the usual root, so this call replaces it.
    HostileFilesTest() {
        root = fs::temp_directory_path() / ("tumbledown-hostile-data-" + std::to_string(::getpid()));
        fs::create_directories(root / "templates");
        Resources::SetRoot(root);
    }
    ~HostileFilesTest() override {
        // Moves the root away before the folder is deleted, so no later test is left with a root
        // that does not exist.
        Resources::SetRoot(TD_TEST_DATA_DIR);
        fs::remove_all(root);
    }
    fs::path root;
};

// A template whose objects nest `depth` deep.
std::string DeepTemplate(int depth) {
    std::string text;
    // Each level opens an object and an array, so depth 1 gives {"name": "a", "children":
    // [{"name": "leaf"}]}, and JSON nesting grows twice as fast as depth.
    for (int i = 0; i < depth; ++i) text += R"({"name": "a", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST_F(HostileFilesTest, HostileTemplateAndDataFiles_GiveNoAssetAndOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        std::string linePart;
    };
    const std::vector<Case> cases = {
        {"directory", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
        {"big",
         [](const fs::path& f) {
             std::ofstream(f) << "{}";
             fs::resize_file(f, eng::kMaxDataBytes + 1); // sparse: nothing to write
         },
         "above the limit"},
        {"huge_number",
         [](const fs::path& f) { fs::copy_file(fs::path(TD_TEST_DATA_DIR) / "hostile" / "huge_number.json", f); },
         "number overflow"},
        {"deep", [](const fs::path& f) { std::ofstream(f) << DeepTemplate(10000); }, "nested more than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rel = std::string("templates/") + c.name + ".json";
        c.make(root / rel);
        // As a template, and as a data asset (the catalogue's kind).
        for (AssetKind kind : {AssetKind::Template, AssetKind::Data}) {
            eng::LogCapture capture;
            EXPECT_EQ(Resources::Load(kind, kind == AssetKind::Data ? "templates/" + std::string(c.name) : c.name),
                      nullptr);
            const std::vector<std::string> lines = capture.Texts();
            ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_EQ(lines[0].rfind(rel + ": ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
        }
    }
}

TEST_F(HostileFilesTest, ReadJson_LimitIsPerKindAndDepthUpToTheLimitReads) {
    const std::string rel = "templates/wide.json";
    {
        // The inner scope closes the stream, so the whole text is on disk before it is read.
        std::ofstream out(root / rel);
        // The padding alone fills the limit and the brackets take the file two bytes over. It is
        // still valid JSON, so only its size can be the reason for refusal.
        out << "[" << std::string(eng::kMaxDataBytes, ' ') << "]";
    }
    nlohmann::json json;
    std::string error;
    EXPECT_FALSE(Resources::ReadJson(rel, json, error));
    EXPECT_NE(error.find("above the limit"), std::string::npos) << error;
    error.clear();
    // The same file reads once the caller passes the larger map limit, so the limit belongs to the
    // call and not to the file.
    EXPECT_TRUE(Resources::ReadJson(rel, json, error, nullptr, eng::kMaxMapBytes)) << error;

    std::string nested(eng::kMaxJsonDepth, '[');
    nested += std::string(eng::kMaxJsonDepth, ']');
    EXPECT_TRUE(eng::ParseJson(nested, json, error, "ok.json")) << error;
    // One more pair of brackets around text that just parsed is enough to cross the depth limit.
    EXPECT_FALSE(eng::ParseJson("[" + nested + "]", json, error, "deep.json"));
}

} // namespace
