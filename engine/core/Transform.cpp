/*
 * Keeps a tree of placements in which only local values are authoritative and world values are
 * computed on demand. Setters store a local value and mark the subtree dirty; a later world read
 * climbs to the nearest clean ancestor and rebuilds the caches on the way down. World setters
 * convert through the parent and end in the local setters. Reparenting and sibling moves edit the
 * parent's child list, whose order decides sibling indices and which child a name lookup meets
 * first.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace keldra::engine {

void Transform::SetLocalPosition(Vec3 position) {
    m_LocalPosition = position;
    InvalidateWorld();
}

void Transform::SetLocalRotation(Quat rotation) {
    m_LocalRotation = rotation.Normalized();
    InvalidateWorld();
}

void Transform::SetLocalScale(Vec3 scale) {
    m_LocalScale = scale;
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    // Descendants are marked too; a subtree already dirty has been counted since it was last read.
    if (m_WorldDirty) {
        ++m_ChangeCount;
        return;
    }
    // Recursive rather than with a stack of its own: this runs for every body the physics
    // moves each step, and must not allocate.
    auto mark = [](auto& self, Transform& transform) -> void {
        ++transform.m_ChangeCount;
        // UpdateWorld cleans a parent before its child, so what lies below a dirty node is still
        // dirty and the walk can stop here.
        if (transform.m_WorldDirty) return;
        transform.m_WorldDirty = true;
        for (Transform* child : transform.m_Children) self(self, *child);
    };
    mark(mark, *this);
}

void Transform::UpdateWorld() const {
    if (!m_WorldDirty) return;
    Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (m_Parent != nullptr) {
        // This call must come first: it refreshes the parent's caches, and the next two lines read
        // the parent's cached rotation and scale directly.
        m_World = m_Parent->LocalToWorld() * local;
        m_WorldRotation = (m_Parent->m_WorldRotation * m_LocalRotation).Normalized();
        m_WorldScale = Vec3::Scale(m_Parent->m_WorldScale, m_LocalScale);
    } else {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    }
    m_WorldDirty = false;
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return m_World;
}

Vec3 Transform::Position() const {
    if (m_Parent == nullptr) return m_LocalPosition;
    return LocalToWorld().Translation();
}

void Transform::SetPosition(Vec3 position) {
    if (m_Parent == nullptr) {
        SetLocalPosition(position);
    } else {
        SetLocalPosition(m_Parent->InverseTransformPoint(position));
    }
}

Quat Transform::Rotation() const {
    if (m_Parent == nullptr) return m_LocalRotation;
    UpdateWorld();
    return m_WorldRotation;
}

void Transform::SetRotation(Quat rotation) {
    if (m_Parent == nullptr) {
        SetLocalRotation(rotation);
    } else {
        // World rotation is parent * local, so local is inverse(parent) * world. Quaternion
        // products do not commute, so the order matters.
        SetLocalRotation(m_Parent->Rotation().Inverse() * rotation);
    }
}

Vec3 Transform::LossyScale() const {
    if (m_Parent == nullptr) return m_LocalScale;
    UpdateWorld();
    return m_WorldScale;
}

namespace {
float SafeDivide(float value, float by) {
    // A parent axis scaled to almost zero has no usable inverse, so the value passes through
    // undivided. A world scale of 6 under a parent scale of 2 gives 3; under 0 it stays 6.
    return std::fabs(by) < 1e-12f ? value : value / by;
}
}  // namespace

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == m_Parent) return;
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle

    // Read before detaching, because all three are derived through the old parent.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();

    DetachFromParent();
    m_Parent = parent;
    if (parent != nullptr) parent->m_Children.push_back(this);

    if (keepWorldPlacement) {
        if (parent != nullptr) {
            Vec3 parentScale = parent->LossyScale();
            m_LocalPosition = parent->InverseTransformPoint(worldPosition);
            m_LocalRotation = (parent->Rotation().Inverse() * worldRotation).Normalized();
            m_LocalScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                            SafeDivide(worldScale.z, parentScale.z)};
        } else {
            m_LocalPosition = worldPosition;
            m_LocalRotation = worldRotation;
            m_LocalScale = worldScale;
        }
    }
    // Needed in both modes: even when the world placement is kept, the cached values were built
    // from the old parent and local values.
    InvalidateWorld();
    m_Owner->OnParentChanged();
}

void Transform::DetachFromParent() {
    if (m_Parent == nullptr) return;
    // Erasing keeps the order of the remaining siblings. The world cache is left alone here;
    // SetParent invalidates it once the new parent is in place.
    std::erase(m_Parent->m_Children, this);
    m_Parent = nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the parent, so a transform is not a child of itself; SetParent tests that
    // case separately.
    for (const Transform* t = m_Parent; t != nullptr; t = t->m_Parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::SiblingIndex() const {
    if (m_Parent == nullptr) return 0;
    auto it = std::find(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), this);
    return static_cast<int>(it - m_Parent->m_Children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (m_Parent == nullptr) return;
    auto& siblings = m_Parent->m_Children;
    std::erase(siblings, this);
    // The index counts positions with this transform already taken out. For A in [A, B, C], index
    // 2 meets a list of size 2, so A is appended and ends up at index 2.
    if (index < 0 || index >= static_cast<int>(siblings.size())) {
        siblings.push_back(this);
    } else {
        siblings.insert(siblings.begin() + index, this);
    }
    // Order does not affect placement, so the cache stays valid and descendants are not counted.
    ++m_ChangeCount;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // "a/b" is searched as "a", then "b". An empty path yields this transform, and one
        // trailing slash changes nothing.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_Children) {
            // Objects that are not alive are skipped; among children sharing a name, the first in
            // sibling order wins.
            if (child->m_Owner->IsAlive() && child->m_Owner->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent != nullptr) t = t->m_Parent;
    return *t;
}

}  // namespace keldra::engine
