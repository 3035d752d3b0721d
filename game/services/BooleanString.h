#pragma once

#include <string>

namespace game {

// Booleans as the analytics reports spell them; False has a leading space, and the reports
// already received rely on it.
struct BooleanString {
    static inline const std::string True = "true";
    static inline const std::string False = " false";
};

} // namespace game
