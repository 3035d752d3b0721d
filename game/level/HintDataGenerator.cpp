/*
 * Converts a hint path between a list of points and its JSON form. Load finds the data asset by
 * name and hands its JSON to FromJson, along with the path used in error messages.
 */
#include "game/level/HintDataGenerator.h"

#include "engine/core/Log.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonUtil.h"
#include "engine/data/Resources.h"

namespace game {

nlohmann::json HintDataGenerator::ToJson() const {
    nlohmann::json points = nlohmann::json::array();
    for (const glm::vec3& p : _position) points.push_back(eng::VecJson(&p.x, 3));
    return {{"_position", std::move(points)}};
}

std::shared_ptr<HintDataGenerator> HintDataGenerator::FromJson(const nlohmann::json& json, std::string_view source) {
    auto hint = std::make_shared<HintDataGenerator>();
    const auto list = json.is_object() ? json.find("_position") : json.end();
    // A root that is no object ends here like a missing list. The caller gets an empty path, not
    // null, and HintManager::Initialize ignores it.
    if (list == json.end() || !list->is_array()) {
        ENG_LOG_ERROR("{}: _position: expected a list of [x, y, z] points", source);
        return hint;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        glm::vec3 point(0.0f);
        if (eng::ReadFloats((*list)[i], &point.x, 3))
            hint->_position.push_back(point);
        else
            ENG_LOG_ERROR("{}: _position[{}]: expected [x, y, z]; the point is left out", source, i);
    }
    return hint;
}

std::shared_ptr<HintDataGenerator> HintDataGenerator::Load(std::string_view name) {
    const auto* asset = eng::Resources::Load<eng::DataAsset>(name);
    if (!asset) return nullptr;
    return FromJson(asset->json(), asset->path());
}

} // namespace game
