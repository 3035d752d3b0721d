#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

// A new or freed transform may sit at the address of one a cache still remembers.
Transform::Transform(GameObject& owner) : Object(owner.Name()), _owner(owner) { ++_changes; }
Transform::~Transform() { ++_changes; }

glm::mat4 Transform::LocalMatrix() const {
    // T * R * S written out: cheaper than three 4x4 products.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    // glm matrices are built from columns: scaling each rotation column by one factor gives R * S,
    // and the position is the fourth column.
    return glm::mat4(glm::vec4(r[0] * _localScale.x, 0.0f), glm::vec4(r[1] * _localScale.y, 0.0f),
                     glm::vec4(r[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f));
}

glm::mat4 Transform::LocalToWorld() const { return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix(); }

glm::vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

glm::quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

// Points go through each level's scale, rotation and offset in turn: the same result as the
// matrices, at a fraction of the cost on the grid's hot paths.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    // With scale 2, no rotation and offset (5, 0, 0), local (1, 0, 0) becomes (7, 0, 0) before the
    // parent's turn.
    for (const Transform* t = this; t; t = t->_parent) p = t->_localPosition + t->_localRotation * (t->_localScale * p);
    return p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The outermost ancestor is undone first, the reverse of TransformPoint.
    glm::vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = glm::inverse(_localRotation) * (p - _localPosition);
    // A zero scale flattens its axis and has no inverse, so that coordinate becomes 0 instead of a
    // division by zero.
    for (int i = 0; i < 3; ++i) p[i] = _localScale[i] != 0.0f ? p[i] / _localScale[i] : 0.0f;
    return p;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    // World is parent * local, so the parent's inverse must stand on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * world : world);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped: "/a//b" finds the same as "a/b", and an empty path returns this
        // transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // Among children of the same name, the first in sibling order wins.
        for (auto& child : at->_children)
            if (child->Name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    if (_parent) return _parent->_children;
    return _owner._scene->_roots;
}

int Transform::GetSiblingIndex() const {
    auto& list = OwnerList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &_owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    int from = GetSiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index is the final place, counted after removal: moving A to 2 in [A, B, C] leaves [B,
    // C], then gives [B, C, A].
    list.insert(list.begin() + index, std::move(owned));
}

std::unique_ptr<GameObject> Transform::DetachFromOwner() {
    auto& list = OwnerList();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &_owner) {
            // Ownership is moved out first, so erase drops an empty pointer and not the
            // GameObject.
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        ENG_LOG_ERROR("'{}' cannot become a child of its own descendant '{}'", Name(), parent->Name());
        return;
    }
    // World values must be read before _parent changes, as they are computed through it.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    Scene* scene = _owner.scene();

    std::unique_ptr<GameObject> owned = DetachFromOwner();
    if (!owned) return;
    _parent = parent;
    // Needed even when keepWorld is false and no setter runs.
    ++_changes;
    if (parent) {
        _owner._scene = nullptr;
        parent->_children.push_back(std::move(owned));
    } else {
        _owner._scene = scene;
        scene->_roots.push_back(std::move(owned));
    }

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The scale is divided out per axis: world 2 under a parent of 4 becomes local 0.5.
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) _localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    _owner.RefreshActive(!parent || parent->gameObject()->activeInHierarchy());
}

} // namespace eng
