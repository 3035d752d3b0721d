/*
 * Destroys the roots where GameObject is complete, as unique_ptr needs.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace eng {

Scene::~Scene() = default;

} // namespace eng
