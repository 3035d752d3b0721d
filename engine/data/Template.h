#pragma once

#include <string_view>

namespace eng {

class Blueprint;
class GameObject;
class TemplateAsset;
class Transform;

// Instantiation builds the whole tree while Awake waits (Engine::DeferAwake), sets every
// component's fields and references, then wakes the tree depth-first (Engine::ActivateTree).
// Faults in the data are logged once with file and key path; what can be built is built.

// Under `parent`, or as a root of the active scene. Null when the blueprint has no root.
GameObject* Instantiate(const Blueprint& blueprint, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
// templates/<name>.json through Resources; null (and a log line) when it cannot be loaded.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
// A copy of `original` and its subtree through their reflected fields (name and transform kept,
// runtime state not). References into the copied tree point into the copy; others stay.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

} // namespace eng
