/*
 * Builds a queue of inactive copies per tag and lends them out in turn. Start needs the pools that
 * Reflect has filled, and SpawnFromPool needs the dictionary that Start has built; before that, a
 * tag is reported as unknown. Awake publishes the object through the static Instance.
 */
#include "game/objects/ObjectPooler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"

namespace game {

void ObjectPooler::Reflect(eng::FieldVisitor& f) {
    // The three lists are filled from pools first, so a visitor that leaves them alone gets the
    // same pools rebuilt.
    std::vector<std::string> tags;
    std::vector<eng::Ref<eng::TemplateAsset>> templates;
    std::vector<int> sizes;
    for (const Pool& pool : pools) {
        tags.push_back(pool.tag);
        templates.push_back(pool.poolTemplate);
        sizes.push_back(pool.size);
    }
    f("poolTags", tags);
    f("poolTemplates", templates);
    f("poolSizes", sizes);
    // A pool missing from a shorter list keeps that value's default.
    pools.assign(std::max({tags.size(), templates.size(), sizes.size()}), Pool{});
    // With three tags and templates but two sizes there are three pools, the last of size 0, for
    // which Start makes no copies.
    for (size_t i = 0; i < pools.size(); ++i) {
        if (i < tags.size()) pools[i].tag = tags[i];
        if (i < templates.size()) pools[i].poolTemplate = templates[i];
        if (i < sizes.size()) pools[i].size = sizes[i];
    }
}

void ObjectPooler::Awake() { Instance = this; }

void ObjectPooler::Start() {
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        // Checked before the copies are made, so a repeated pool leaves none behind.
        if (poolDictionary.contains(pool.tag)) {
            ENG_LOG_ERROR("ObjectPooler: the tag '{}' is used by two pools; the pools from there on are not built",
                          pool.tag);
            return;
        }
        if (!pool.poolTemplate && pool.size > 0) ENG_LOG_ERROR("ObjectPooler: the pool '{}' has no template", pool.tag);
        std::deque<eng::Ref<eng::GameObject>> queue;
        for (int i = 0; i < pool.size && pool.poolTemplate; ++i) {
            eng::GameObject* copy = eng::Instantiate(*pool.poolTemplate);
            if (!copy) break;
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
        // Added even when empty, so SpawnFromPool returns null for this tag without the
        // unknown-tag warning.
        poolDictionary.emplace(pool.tag, std::move(queue));
    }
}

eng::GameObject* ObjectPooler::SpawnFromPool(std::string_view tag, const glm::vec3& position,
                                             const glm::quat& /*rotation*/) {
    auto it = poolDictionary.find(std::string(tag));
    if (it == poolDictionary.end()) {
        ENG_LOG_WARN("Pool with tag {}doesn't exist!", tag);
        return nullptr;
    }
    std::deque<eng::Ref<eng::GameObject>>& queue = it->second;
    // A copy that someone destroyed leaves the rotation rather than coming back as none.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) return nullptr;
    // From A, B, C the call takes A and leaves B, C, A; the fourth call gets A again, even if it
    // is still in use.
    eng::GameObject* copy = queue.front().Get();
    queue.pop_front();
    copy->SetActive(true);
    copy->transform()->SetPosition(position);
    queue.emplace_back(copy);
    return copy;
}

} // namespace game
