#pragma once

#include <cstddef>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace eng {

// A number a float can hold; false for anything else (a double beyond float range included).
bool ReadFloat(const nlohmann::json& json, float& out);
// A whole number an int can hold, written as 3 or 3.0.
bool ReadInt(const nlohmann::json& json, int& out);
// An array of exactly `count` numbers.
bool ReadFloats(const nlohmann::json& json, float* out, std::size_t count);
// Written as the shortest decimal that reads back as the same float ("0.1", not "0.10000000149").
nlohmann::json FloatJson(float value);
nlohmann::json VecJson(const float* values, std::size_t count);

// A rotation: a number (degrees about z, the usual 2D case), [x, y, z] Euler degrees, or a
// quaternion [x, y, z, w].
bool ReadRotation(const nlohmann::json& json, glm::quat& out);
// A pure z rotation as its degrees, any other as a quaternion [x, y, z, w].
nlohmann::json RotationJson(const glm::quat& rotation);

// "templates/a.json: parse error at line 2, column 3: ..." from a parse exception's text.
std::string ParseErrorText(const std::string& what);

} // namespace eng
