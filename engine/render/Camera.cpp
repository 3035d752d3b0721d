#include "engine/render/Camera.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

void Camera::Reflect(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    // Data writes the viewport as [x, y, width, height].
    glm::vec4 viewport{rect.x, rect.y, rect.width, rect.height};
    f("rect", viewport);
    rect = {viewport.x, viewport.y, viewport.z, viewport.w};
    f("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    std::vector<Camera*> cameras;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) {
            cameras.clear();
            root->GetComponentsInChildren(cameras);
            for (Camera* camera : cameras)
                if (camera->isActiveAndEnabled()) return camera;
        }
    return nullptr;
}

} // namespace eng
