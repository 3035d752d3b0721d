#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/TSingleton.h"

namespace game {

// The decimal texts of 0..4095, made once, so counters shown every frame make no new text.
//
// IntToString returns by value: every int's decimal text fits the string's inline buffer, so
// the copy allocates nothing. Code that needs the shared text itself uses Cached().
class StringHelper : public TSingleton<StringHelper> {
public:
    static constexpr int32_t maxNum = 4096;

    void Init() override;
    void Update(float) override {}
    // The cached texts stay.
    void Dispose() override { builder.reset(); }

    void ClearBuilder();
    std::string IntToString(int32_t num) const;
    // The cached text of num, the same object at every call; null outside 0..maxNum-1.
    const std::string* Cached(int32_t num) const;
    std::string StringToSpecilString(std::string str) const { return str; }

private:
    // A reusable text buffer for building texts piece by piece.
    std::unique_ptr<std::string> builder;
    std::array<std::string, maxNum> StringNum;
};

} // namespace game
