/*
 * Describes a camera's fields to a visitor and finds the main camera by walking the scene trees on
 * each call. An inactive object ends the walk for its whole subtree, so cameras below it are not
 * found.
 */
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

void Camera::Reflect(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    // Data writes the viewport as [x, y, width, height].
    glm::vec4 viewport{rect.x, rect.y, rect.width, rect.height};
    f("rect", viewport);
    // The visitor worked on a local copy, so whatever it wrote has to be carried back into rect.
    rect = {viewport.x, viewport.y, viewport.z, viewport.w};
    f("backgroundColor", backgroundColor);
}

namespace {

// Depth-first, self first; the renderer asks every frame, so no list is built.
Camera* FirstEnabledCamera(const GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    for (auto& c : object.components())
        if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->IsAlive() && camera->isActiveAndEnabled())
            return camera;
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Camera* camera = FirstEnabledCamera(*t->GetChild(i)->gameObject())) return camera;
    return nullptr;
}

} // namespace

// Nothing is cached, so the answer can change as soon as a camera or an object above it is
// switched off.
Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots())
            if (Camera* camera = FirstEnabledCamera(*root)) return camera;
    return nullptr;
}

} // namespace eng
