#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateAsset.h"

namespace game {

// Pools of inactive copies made once, handed out in rotation by tag. Copies are never
// returned: the oldest one is simply reused.
class ObjectPooler : public eng::Component {
    ENG_COMPONENT(ObjectPooler)

public:
    struct Pool {
        std::string tag;
        eng::Ref<eng::TemplateAsset> poolTemplate;
        int size = 0;
    };

    static inline eng::Ref<ObjectPooler> Instance;

    // Data lists the pools as three parallel lists, poolTags / poolTemplates / poolSizes: the
    // loader reads lists of values, not lists of records.
    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;

    // The next copy of the pool, activated at `position`; its rotation stays as it is. None
    // (and a warning) for an unknown tag.
    eng::GameObject* SpawnFromPool(std::string_view tag, const glm::vec3& position, const glm::quat& rotation);

    std::vector<Pool> pools;
    std::unordered_map<std::string, std::deque<eng::Ref<eng::GameObject>>> poolDictionary;
};

} // namespace game
