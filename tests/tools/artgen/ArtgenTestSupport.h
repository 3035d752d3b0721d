/*
 * Shared ground for the artgen tests: where the fixture and project art lie, whole-file reading
 * and writing, and a fixture that owns a temporary folder. Files are handled in binary, so
 * comparisons see the exact bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace artgen_test {

namespace fs = std::filesystem;

inline fs::path FixtureArt() { return fs::path(TD_TEST_DATA_DIR) / "art"; }
// TD_ASSET_DIR needs to come without a trailing slash, since parent_path would then strip just the
// slash.
inline fs::path ProjectArt() { return fs::path(TD_ASSET_DIR).parent_path() / "tools" / "art"; }

// A file that cannot be opened reads as an empty string, so check existence separately where that
// matters.
inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A folder of the test's own, removed with it.
class TempFolderTest : public ::testing::Test {
protected:
    fs::path temp;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tumbledown-artgen-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real name after this call and
        // not before.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        temp = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
};

} // namespace artgen_test
