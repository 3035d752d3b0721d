#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace eng {

class GameObject;

// Position, rotation and scale of a GameObject, and its place in the tree. A Transform owns its
// children's GameObjects; their order is the sibling order.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner);
    ~Transform() override;

    GameObject* gameObject() const { return &_owner; }

    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        ++_changes;
    }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = q;
        ++_changes;
    }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        ++_changes;
    }

    // Counts every change to any transform's local values or place in the tree, and every
    // transform made or destroyed: a world matrix worked out while it stays the same is still
    // right. The engine runs on one thread.
    static std::uint64_t changes() { return _changes; }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::mat4 LocalToWorld() const;
    glm::mat4 LocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const { return _parent; }
    // keepWorld: the object stays where it is in the world; otherwise its local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A descendant by a path of child names separated by '/', or none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class GameObject;
    friend class Engine;

    // Takes this object's ownership out of its parent or scene.
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;

    static inline std::uint64_t _changes = 0;

    GameObject& _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace eng
