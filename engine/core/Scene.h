#pragma once
// A scene owns its objects and runs their callbacks. The runtime drives the phases in the
// frame order (see Runtime::Frame); everything here walks snapshots, so callbacks may create,
// activate, deactivate and destroy objects freely.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace keldra::engine {

class Runtime;

class Scene final : public Object {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene() override;

    const std::string& Name() const { return m_Name; }
    Runtime& GetRuntime() const { return *m_Runtime; }

    // A new, active object at the origin (or under `parent`, at the parent's origin).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // The object (with its children) or component counts as gone from this call on: handles
    // read null, it is inactive and OnDisable has run. OnDestroy runs and memory is freed at
    // the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    const std::vector<GameObject*>& RootObjects() const { return m_Roots; }
    size_t ObjectCount() const { return m_Objects.size(); }

    // The first active object with this name (a path with '/' searches from a root).
    GameObject* Find(std::string_view nameOrPath) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : m_Roots) {
            if (root->IsDestroying()) continue;
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (GameObject* root : m_Roots) {
            if (root->IsDestroying()) continue;
            for (T* found : root->GetComponentsInChildren<T>(includeInactive)) result.push_back(found);
        }
        return result;
    }

    // Frame phases, called by the runtime in this order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();

    // Destroys every object now, with their callbacks (scene teardown).
    void DestroyAll();

private:
    friend class GameObject;
    friend class Component;

    struct UpdateList {
        std::vector<Component*> items;
        size_t holes = 0;
        int iterating = 0;
    };

    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void RegisterEnabled(Component& component);
    void UnregisterEnabled(Component& component);
    void Compact(int listIndex);
    template <class Call>
    void RunList(int listIndex, Call call);
    void FreeObject(GameObject& object);

    Runtime* m_Runtime;
    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    UpdateList m_Lists[detail::UPDATE_LIST_COUNT];
    std::vector<Ref<Component>> m_PendingStarts;
    std::vector<GameObject*> m_PendingObjectDestroys;
    std::vector<Component*> m_PendingComponentDestroys;
    bool m_TearingDown = false;
};

}  // namespace keldra::engine
