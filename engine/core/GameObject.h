#pragma once
// A scene object: name, tag, layer, active flag, one transform and its components.
// The scene owns every object; a parent's destruction takes its children with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace keldra::engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Activating runs Awake (first time) and OnEnable on the components of every object that
    // becomes active in the hierarchy, parent first; deactivating runs OnDisable and stops
    // their routines.
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return *m_Scene; }
    // The object was destroyed and waits for the end of the frame to be freed.
    bool IsDestroying() const { return m_Destroying; }

    // Attaches a new component; its Awake (and OnEnable when the object is active) run
    // inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetCallbackMask(DetectCallbacks<T>());
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_Components) {
            if (component->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : m_Components) {
            if (component->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(component.get())) result.push_back(typed);
            }
        }
        return result;
    }
    // Depth-first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : m_Transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->ParentObject()) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    GameObject* ParentObject() const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class TemplateInstancer;

    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (const auto& component : m_Components) {
            if (component->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(component.get())) result.push_back(typed);
            }
        }
        for (Transform* child : m_Transform.Children()) {
            child->GetGameObject().CollectInChildren(result, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void PropagateActive(bool activeInHierarchy);
    bool ParentActiveInHierarchy() const;

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
    size_t m_SceneIndex = 0;
    Transform m_Transform{*this};
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace keldra::engine

namespace keldra::engine {
template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
}  // namespace keldra::engine
