#include "game/objects/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "game/core/Extension.h"

namespace game {

EffectManager* EffectManager::Instance() {
    if (EffectManager* live = _instance.Get()) return live;
    eng::GameObject* go = eng::GameObject::Create("EffectManager");
    _instance = go->AddComponent<EffectManager>();
    eng::DontDestroyOnLoad(go);
    return _instance.Get();
}

EffectData* EffectManager::PlayEffect(const glm::vec3& position, const eng::TemplateAsset* effectData) {
    if (!effectData) return nullptr;
    eng::GameObject* copy = eng::Instantiate(*effectData, transform());
    if (!copy) return nullptr;
    auto* data = copy->GetComponent<EffectData>();
    if (!data) {
        // Without its lifetime the copy would never be swept: don't keep it.
        ENG_LOG_ERROR("EffectManager: template '{}' has no EffectData on its root", effectData->Name());
        eng::Destroy(copy);
        return nullptr;
    }
    Extension::RestTransform(copy->transform());
    copy->transform()->SetPosition(position);
    data->PlayEffect();
    _effectData.emplace_back(data);
    return data;
}

void EffectManager::Update(float /*dt*/) {
    for (size_t i = _effectData.size(); i-- > 0;) {
        EffectData* data = _effectData[i].Get();
        // One destroyed by someone else is dropped too.
        if (data && !data->CanDestroy()) continue;
        if (data) eng::Destroy(data->gameObject());
        _effectData.erase(_effectData.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void EffectManager::DestroyAll() {
    // Forgotten now, not at the end of the frame: an effect played later this frame belongs to
    // the next manager instead of dying with this one.
    if (_instance.Get() == this) _instance = nullptr;
    eng::Destroy(gameObject());
}

} // namespace game
