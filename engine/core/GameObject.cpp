#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace keldra::engine {

GameObject::GameObject(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first, in reverse order of attachment, while the object is still whole.
    while (!m_Components.empty()) m_Components.pop_back();
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = m_Transform.Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

bool GameObject::ParentActiveInHierarchy() const {
    GameObject* parent = ParentObject();
    return parent == nullptr || parent->m_ActiveInHierarchy;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    PropagateActive(active && ParentActiveInHierarchy());
}

void GameObject::PropagateActive(bool activeInHierarchy) {
    if (m_Destroying) activeInHierarchy = false;
    if (m_ActiveInHierarchy == activeInHierarchy) return;
    m_ActiveInHierarchy = activeInHierarchy;
    // Index loop: a callback may attach components (they get their calls in Attach).
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* component = m_Components[i].get();
        if (activeInHierarchy) {
            component->HandleActivated();
        } else {
            component->HandleDeactivated();
        }
        // A callback flipped this object again; that call has dealt with the rest.
        if (m_ActiveInHierarchy != activeInHierarchy) return;
    }
    std::vector<Transform*> children = m_Transform.Children();
    for (Transform* child : children) {
        GameObject& object = child->GetGameObject();
        if (object.m_Transform.Parent() != &m_Transform) continue;  // moved away by a callback
        object.PropagateActive(activeInHierarchy && object.m_ActiveSelf);
    }
}

void GameObject::OnParentChanged() {
    if (m_Transform.Parent() == nullptr) {
        m_Scene->AddRoot(*this);
    } else {
        m_Scene->RemoveRoot(*this);
    }
    PropagateActive(m_ActiveSelf && ParentActiveInHierarchy());
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& result = *component;
    Attach(std::move(component));
    return result;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->m_GameObject = this;
    Component* raw = component.get();
    m_Components.push_back(std::move(component));
    if (m_Destroying) {
        m_Scene->Destroy(*raw);
        return;
    }
    if (m_ActiveInHierarchy) raw->HandleActivated();
}

}  // namespace keldra::engine
