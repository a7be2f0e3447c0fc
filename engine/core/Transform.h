#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are derived and cached; every change bumps a counter so systems (physics,
// rendering) can tell cheaply what moved since they last looked.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace keldra::engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_Owner; }

    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the scales up the chain; exact as long as no parent combines rotation with
    // non-uniform scale.
    Vec3 LossyScale() const;

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation().Rotate(local); }
    Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
    Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
    Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }

    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(m_LocalRotation * Quat::Euler(eulerDegrees)); }

    Transform* Parent() const { return m_Parent; }
    // keepWorldPlacement: the object stays where it is in the world (its local values change);
    // otherwise its local values stay and it moves with the new parent.
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& Children() const { return m_Children; }
    size_t ChildCount() const { return m_Children.size(); }
    Transform* Child(size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& Root();

    // Grows whenever this transform's world placement may have changed.
    uint64_t ChangeCount() const { return m_ChangeCount; }

private:
    friend class GameObject;
    friend class TemplateInstancer;
    friend class Scene;
    void InvalidateWorld();
    void UpdateWorld() const;
    void DetachFromParent();

    GameObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    Vec3 m_LocalPosition;
    Quat m_LocalRotation;
    Vec3 m_LocalScale = Vec3::One();

    mutable Mat4 m_World;
    mutable Quat m_WorldRotation;
    mutable Vec3 m_WorldScale = Vec3::One();
    mutable bool m_WorldDirty = false;
    uint64_t m_ChangeCount = 0;
};

}  // namespace keldra::engine
