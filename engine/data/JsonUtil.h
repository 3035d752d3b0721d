#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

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

// Size limits by kind of file, generous for real content.
inline constexpr std::size_t kMaxMapBytes = 16u << 20;
inline constexpr std::size_t kMaxSaveBytes = 1u << 20;
inline constexpr std::size_t kMaxDataBytes = 4u << 20;
// Deeper than any real document; readers that recurse rely on it.
inline constexpr int kMaxJsonDepth = 64;

enum class FileReadResult { Ok, Missing, Refused };
// The whole of a regular file of at most `maxBytes`. A directory, FIFO or device, a larger file
// or a read error is Refused with `error` ("<file>: <why>", the file as `shown`).
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                               std::string& error, std::string_view shown);
// JSON (comments allowed) nested at most `maxDepth` deep. Every parser failure, a number beyond
// a double's range included, comes back as "<source>: <why>" in `error`.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, std::string_view source,
               int maxDepth = kMaxJsonDepth);

// "templates/a.json: parse error at line 2, column 3: ..." from a parse exception's text.
std::string ParseErrorText(const std::string& what);

} // namespace eng
