#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"

namespace storage_test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline fs::path WithSuffix(fs::path file, const char* suffix) {
    file += suffix;
    return file;
}

inline int ErrorLinesNaming(const eng::LogCapture& capture, const std::string& part) {
    int n = 0;
    for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
    return n;
}

// Every test gets a fresh data folder of its own, so tests may run in parallel.
class StorageTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tumbledown-storage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        eng::DataFolder::Set(folder);
    }

    void TearDown() override {
        // Later tests must not find the stores pointing at a folder that is gone.
        eng::DataFolder::Set({});
        eng::PlayerPrefs::Reload();
        eng::SaveFile::Reload();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

} // namespace storage_test
