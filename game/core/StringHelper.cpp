/*
 * Fills a table of small decimal texts at Init and serves numbers from it, converting the rest
 * afresh: 4095 comes from StringNum, while 4096 and -1 go through std::to_string.
 */
#include "game/core/StringHelper.h"

namespace game {

void StringHelper::Init() {
    builder = std::make_unique<std::string>();
    for (int32_t i = 0; i < maxNum; ++i) StringNum[static_cast<size_t>(i)] = std::to_string(i);
}

void StringHelper::ClearBuilder() {
    if (builder) builder->clear();
}

std::string StringHelper::IntToString(int32_t num) const {
    if (const std::string* cached = Cached(num)) return *cached;
    return std::to_string(num);
}

const std::string* StringHelper::Cached(int32_t num) const {
    if (num < 0 || num >= maxNum) return nullptr;
    return &StringNum[static_cast<size_t>(num)];
}

} // namespace game
