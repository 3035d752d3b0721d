#include "engine/services/FileRemoteConfig.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonUtil.h"
#include "tests/engine/storage/StorageTestFolder.h"

namespace {

using eng::ConfigOrigin;
using eng::FileRemoteConfig;
using namespace storage_test;

class FileRemoteConfigTest : public StorageTest {
protected:
    fs::path server;
    std::vector<ConfigOrigin> told;

    void SetUp() override {
        // The base set-up comes first because the server path is built on its folder.
        StorageTest::SetUp();
        server = folder / "server" / "remote.json";
        fs::create_directories(server.parent_path());
    }

    std::unique_ptr<FileRemoteConfig> Make() {
        auto config = std::make_unique<FileRemoteConfig>(server, nlohmann::json{{"Death", 3}, {"Time", 180}});
        // The callback writes into the fixture's told list, which lets a test check both how often
        // a fetch reported and what it reported.
        config->SubscribeFetchCompleted([this](const eng::ConfigResponse& r) { told.push_back(r.requestOrigin); });
        return config;
    }
};

TEST_F(FileRemoteConfigTest, Origin_FollowsWhatCouldBeRead_RemoteThenCachedThenDefault) {
    struct Step {
        const char* what;
        const char* serverText; // null: no server file
        bool breakCache;
        ConfigOrigin origin;
        int death;
        int time;
    };
    const Step steps[] = {
        {"nothing yet: the defaults", nullptr, false, ConfigOrigin::Default, 3, 180},
        {"server answers, over the defaults", R"({"Death": 5})", false, ConfigOrigin::Remote, 5, 180},
        {"server gone: the copy", nullptr, false, ConfigOrigin::Cached, 5, 180},
        {"server broken: the copy", "{not json", false, ConfigOrigin::Cached, 5, 180},
        {"server holds no object: the copy", "[1]", false, ConfigOrigin::Cached, 5, 180},
        {"server gone, copy broken", nullptr, true, ConfigOrigin::Default, 3, 180},
        {"server answers again", R"({"Death": 0, "Time": 60})", false, ConfigOrigin::Remote, 0, 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::error_code ec;
        fs::remove(server, ec);
        if (s.serverText) WriteBytes(server, s.serverText);
        if (s.breakCache) WriteBytes(FileRemoteConfig::CacheFile(), "\x01garbage");
        told.clear();
        const auto config = Make();
        EXPECT_EQ(config->Fetch(), s.origin);
        EXPECT_EQ(told, std::vector<ConfigOrigin>{s.origin});
        EXPECT_EQ(config->GetInt("Death", -1), s.death);
        EXPECT_EQ(config->GetInt("Time", -1), s.time);
    }
}

TEST_F(FileRemoteConfigTest, GetInt_AbsentOrNotAnInteger_GivesTheCallersDefault_ReportedOnce) {
    // Huge is 2 to the power 32, which is too large for a 32-bit integer. Negative does fit and
    // has to come through unchanged.
    WriteBytes(server, R"({"Text": "5", "Fraction": 2.5, "Huge": 4294967296, "Negative": -7})");
    const auto config = Make();
    config->Fetch();
    eng::LogCapture capture;
    EXPECT_EQ(config->GetInt("Absent"), 0);
    EXPECT_FALSE(config->HasKey("Absent"));
    EXPECT_EQ(config->GetInt("Text", 9), 9);
    EXPECT_EQ(config->GetInt("Text", 9), 9);
    EXPECT_EQ(config->GetInt("Fraction", 9), 9);
    EXPECT_EQ(config->GetInt("Huge", 9), 9);
    EXPECT_EQ(config->GetInt("Negative", 9), -7);
    EXPECT_EQ(capture.Count("\"Text\""), 1);
    // Text, Fraction and Huge give one line each. The second request for Text adds none, and the
    // absent key is not reported this way.
    EXPECT_EQ(capture.Count("does not hold a 32-bit integer"), 3);
}

TEST_F(FileRemoteConfigTest, FetchOnNextUpdate_DeliversOnceOnTheNextTick) {
    const auto config = Make();
    config->FetchOnNextUpdate();
    EXPECT_TRUE(told.empty());
    config->Update(0.016f);
    // The second update shows that the request is used up by the first and does not repeat.
    config->Update(0.016f);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(FileRemoteConfigTest, Subscribers_MayLeaveOrJoinDuringADelivery) {
    FileRemoteConfig config(server);
    std::vector<std::string> heard;
    // Declared ahead of the first subscription because its callback captures the variable by
    // reference. The real id is filled in below, before a fetch runs the callback.
    eng::RemoteConfigService::SubscriptionId second = 0;
    const auto first = config.SubscribeFetchCompleted([&](const eng::ConfigResponse&) {
        heard.push_back("first");
        config.UnsubscribeFetchCompleted(second);
        config.SubscribeFetchCompleted([&](const eng::ConfigResponse&) { heard.push_back("late"); });
    });
    second = config.SubscribeFetchCompleted([&](const eng::ConfigResponse&) { heard.push_back("second"); });
    EXPECT_NE(first, 0u);
    config.Fetch();
    // A subscriber removed during a delivery is no longer called in it, and one added during it
    // waits for the next fetch.
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // If the first subscriber stayed, the next fetch would run it again and add another late one.
    config.UnsubscribeFetchCompleted(first);
    heard.clear();
    config.Fetch();
    EXPECT_EQ(heard, std::vector<std::string>{"late"});
}

} // namespace

namespace {

TEST_F(FileRemoteConfigTest, HostileServerFile_IsNotUsed_AndNamedInOneLine) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* linePart;
    };
    // A FIFO without a writer would block a plain open for reading, so the file type has to be
    // checked beforehand. The number 1e400 is valid JSON text but exceeds the largest double,
    // about 1.8e308.
    const std::vector<Case> cases = {
        {"a directory", [&] { fs::create_directory(server); }, "not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(server.c_str(), 0600), 0); }, "not a regular file"},
        {"above the limit",
         [&] {
             WriteBytes(server, "{}");
             // Growing the file gets it one byte over the limit without building that much text in
             // memory.
             fs::resize_file(server, eng::kMaxDataBytes + 1);
         },
         "above the limit"},
        {"a number beyond a double", [&] { WriteBytes(server, R"({"Death": 1e400})"); }, "1e400"},
        {"nested 10,000 deep", [&] { WriteBytes(server, R"({"Death": )" + std::string(10000, '[')); },
         "nested more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // An earlier case may have left a directory or a FIFO at this path, and remove_all clears
        // either.
        fs::remove_all(server, ec);
        c.make();
        eng::LogCapture capture;
        // No fetch has succeeded in this test, so there is no cached copy and the result falls
        // through to Default.
        EXPECT_EQ(Make()->Fetch(), ConfigOrigin::Default);
        const std::vector<std::string> lines = capture.Texts();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(server.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.linePart), std::string::npos) << lines[0];
    }
}

} // namespace
