#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game {

// The hint path of one level: world positions in walking order, the first where the figure
// starts. Stored as a data asset: {"_position": [[x, y, z], ...]}.
class HintDataGenerator {
public:
    const std::vector<glm::vec3>& HintPosition() const { return _position; }
    // The authoring side: replaces the path with a copy of `position`.
    void UpdateHintPosition(const std::vector<glm::vec3>& position) { _position = position; }

    nlohmann::json ToJson() const;
    // Points that are not three numbers are skipped and reported through `source`.
    static std::shared_ptr<HintDataGenerator> FromJson(const nlohmann::json& json, std::string_view source);
    // The data asset of that name ("hints/tourist2"); none (logged) when it cannot be read.
    static std::shared_ptr<HintDataGenerator> Load(std::string_view name);

private:
    std::vector<glm::vec3> _position;
};

} // namespace game
