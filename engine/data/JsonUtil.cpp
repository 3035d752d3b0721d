#include "engine/data/JsonUtil.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "engine/core/NumberText.h"

namespace eng {

bool ReadFloat(const nlohmann::json& json, float& out) {
    if (!json.is_number()) return false;
    const double d = json.get<double>();
    // Checked before the cast, because converting a double outside float's range is undefined
    // behaviour. On failure `out` keeps its value.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(const nlohmann::json& json, int& out) {
    if (json.is_number_integer()) {
        constexpr long long kMin = std::numeric_limits<int>::min();
        constexpr long long kMax = std::numeric_limits<int>::max();
        // The parser stores non-negative integers as unsigned. Read as long long,
        // 18446744073709551615 would turn into -1 and pass the range test, so unsigned values are
        // compared as unsigned.
        const bool fits = json.is_number_unsigned()
                              ? json.get<unsigned long long>() <= static_cast<unsigned long long>(kMax)
                              : json.get<long long>() >= kMin && json.get<long long>() <= kMax;
        if (fits) out = json.get<int>();
        return fits;
    }
    if (!json.is_number_float()) return false;
    const double d = json.get<double>();
    // Written as a negated "in range" so that NaN fails too. The range must hold before the cast
    // below. 3.0 equals its truncation and passes; 3.5 truncates to 3 and is refused.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
        return false;
    out = static_cast<int>(d);
    return true;
}

// A failure part way leaves the earlier elements overwritten: [1, "x", 3] has already set out[0].
// A caller that must keep its old values should read into a temporary, as ReadRotation does.
bool ReadFloats(const nlohmann::json& json, float* out, std::size_t count) {
    if (!json.is_array() || json.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadFloat(json[i], out[i])) return false;
    return true;
}

nlohmann::json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    return std::strtod(NumberText::Shortest(value).c_str(), nullptr);
}

nlohmann::json VecJson(const float* values, std::size_t count) {
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(FloatJson(values[i]));
    return out;
}

// The shape picks the meaning: a bare number, then three elements, then four. ReadFloats refuses
// any other length, so the attempts cannot be confused, and `out` is set only on success.
bool ReadRotation(const nlohmann::json& json, glm::quat& out) {
    float v[4];
    if (ReadFloat(json, v[0])) {
        out = glm::angleAxis(glm::radians(v[0]), glm::vec3(0.0f, 0.0f, 1.0f));
        return true;
    }
    if (ReadFloats(json, v, 3)) {
        out = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        return true;
    }
    if (ReadFloats(json, v, 4)) {
        // The constructor takes w first, while the JSON has it last.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        // A quaternion of almost no length has no direction to normalize, so [0, 0, 0, 0] is
        // refused. [0, 0, 0, 2] is accepted and becomes the identity.
        if (glm::length(q) < 1e-6f) return false;
        out = glm::normalize(q);
        return true;
    }
    return false;
}

// A turn by angle a about z has z = sin(a/2) and w = cos(a/2), so twice atan2(z, w) gives a back.
// For 90 degrees both are about 0.707, atan2 gives 45 degrees and doubling gives 90.
nlohmann::json RotationJson(const glm::quat& q) {
    if (q.x == 0.0f && q.y == 0.0f) return FloatJson(glm::degrees(2.0f * std::atan2(q.z, q.w)));
    const float v[4] = {q.x, q.y, q.z, q.w};
    return VecJson(v, 4);
}

std::string ParseErrorText(const std::string& what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest reads well.
    if (!what.empty() && what[0] == '[')
        if (auto close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    return what;
}

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                               std::string& error, std::string_view shown) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before `ec`, which may also be set for a missing file; the other order could report
    // Refused instead of Missing.
    if (status.type() == fs::file_type::not_found) {
        error = fmt::format("{}: file not found", shown);
        return FileReadResult::Missing;
    }
    // The type is settled before the file is opened, since opening a FIFO can block.
    if (ec || status.type() != fs::file_type::regular) {
        error = ec ? fmt::format("{}: cannot be read ({})", shown, ec.message())
                   : fmt::format("{}: not a regular file", shown);
        return FileReadResult::Refused;
    }
    // Checked before reading, and again while reading: the file may grow in between.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > maxBytes) {
        error = ec ? fmt::format("{}: cannot be read ({})", shown, ec.message())
                   : fmt::format("{}: {} bytes is above the limit of {} bytes for this kind of file", shown, size,
                                 maxBytes);
        return FileReadResult::Refused;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be opened", shown);
        return FileReadResult::Refused;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A short count means the file shrank, and a byte left after the read means it grew. An empty
    // file passes and gives empty text.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::char_traits<char>::eof()) {
        error = fmt::format("{}: changed or failed while being read", shown);
        text.clear();
        return FileReadResult::Refused;
    }
    return FileReadResult::Ok;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, std::string_view source, int maxDepth) {
    bool tooDeep = false;
    // The parser keeps its own stack, so it is the later readers the limit protects.
    const nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json&) {
        if (depth >= maxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                  event == nlohmann::json::parse_event_t::array_start)) {
            tooDeep = true;
            throw std::length_error("too deep");
        }
        return true;
    };
    try {
        out = nlohmann::json::parse(text, limit, true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
        out = nullptr;
        error = tooDeep ? fmt::format("{}: not read: nested more than {} levels deep", source, maxDepth)
                        : fmt::format("{}: not valid JSON ({})", source, ParseErrorText(e.what()));
        return false;
    }
    return true;
}

} // namespace eng
