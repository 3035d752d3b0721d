/*
 * Fills two registries for the drawing side of the engine: component types go to ComponentFactory,
 * and some of their methods go to OperationRegistry under a string name. Nothing here runs by
 * itself, so the function has to be called before these types or names are looked up.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/data/ComponentFactory.h"
#include "engine/data/OperationRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

void RegisterRenderComponents() {
    ComponentFactory::Register<SpriteRenderer>();
    ComponentFactory::Register<SortingGroup>();
    ComponentFactory::Register<Animator>();
    ComponentFactory::Register<TrailRenderer>();
    ComponentFactory::Register<BoxCollider2D>();
    ComponentFactory::Register<Camera>();
    ComponentFactory::Register<ParticleSystem>();
    ComponentFactory::Register<Light2D>();

    // The type is given along with the name, so "Clear" can stand for one method of ParticleSystem
    // and another of TrailRenderer.
    OperationRegistry::Register<Animator>("SetTrigger", &Animator::SetTrigger);
    OperationRegistry::Register<Animator>("ResetTrigger", &Animator::ResetTrigger);
    OperationRegistry::Register<ParticleSystem>("Play", &ParticleSystem::Play);
    OperationRegistry::Register<ParticleSystem>("Stop", &ParticleSystem::Stop);
    OperationRegistry::Register<ParticleSystem>("Clear", &ParticleSystem::Clear);
    OperationRegistry::Register<ParticleSystem>("Emit", &ParticleSystem::Emit);
    OperationRegistry::Register<TrailRenderer>("Clear", &TrailRenderer::Clear);
}

} // namespace eng
