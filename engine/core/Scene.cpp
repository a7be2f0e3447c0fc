/*
 * Owns the scene's objects, feeds enabled components to the fixed, normal and late update lists,
 * and takes objects apart in two steps. RegisterEnabled enters a component in the lists its
 * callback mask asks for and queues its Start. RunList walks a list while callbacks change it;
 * removals leave null holes that Compact closes afterwards. Destroy deactivates its target and
 * marks it dead at once, but the memory stays until FlushDestroys calls OnDestroy and frees it, so
 * that flush has to run outside the callback walks.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace keldra::engine {

Scene::Scene(Runtime& runtime, std::string name) : m_Runtime(&runtime), m_Name(std::move(name)) {}

Scene::~Scene() {
    DestroyAll();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& result = *object;
    // Read before push_back, so it equals the slot the object is about to take: with 3 objects
    // present it gets 3. FreeObject uses it to reach the slot without a search.
    result.m_SceneIndex = m_Objects.size();
    result.m_ActiveInHierarchy = true;
    m_Objects.push_back(std::move(object));
    m_Roots.push_back(&result);
    if (parent != nullptr) result.m_Transform.SetParent(parent, false);
    return result;
}

void Scene::AddRoot(GameObject& object) {
    // A second entry for the same object would make root walks such as FindObjectsOfType report it
    // twice.
    if (std::find(m_Roots.begin(), m_Roots.end(), &object) == m_Roots.end()) m_Roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase(m_Roots, &object);
}

// With a slash, the text before the first one names a root and the rest is looked up below it:
// "A/B/C" asks each root named "A" for "B/C". Several roots may share a name, so a failed lookup
// moves on to the next one.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : m_Roots) {
            if (root->IsAlive() && root->Name() == rootName) {
                Transform* found = root->GetTransform().Find(nameOrPath.substr(slash + 1));
                if (found != nullptr && found->GetGameObject().ActiveInHierarchy())
                    return &found->GetGameObject();
            }
        }
        return nullptr;
    }
    // Goes by slot order, which stops being creation order once FreeObject has moved a last object
    // into a freed slot. Don't rely on which of two equal names is found.
    for (const auto& object : m_Objects) {
        if (object->IsAlive() && object->ActiveInHierarchy() && object->Name() == nameOrPath)
            return object.get();
    }
    return nullptr;
}

// BITS is indexed by list number, so its order has to match the list constants. A slot of -1 means
// "not in this list"; the test for a slot already held keeps a repeated call from adding the
// component twice.
void Scene::RegisterEnabled(Component& component) {
    static constexpr uint8_t BITS[detail::UPDATE_LIST_COUNT] = {
        detail::CALLS_FIXED_UPDATE, detail::CALLS_UPDATE, detail::CALLS_LATE_UPDATE};
    for (int i = 0; i < detail::UPDATE_LIST_COUNT; ++i) {
        if ((component.m_CallbackMask & BITS[i]) == 0 || component.m_UpdateSlots[i] >= 0) continue;
        component.m_UpdateSlots[i] = static_cast<int>(m_Lists[i].items.size());
        m_Lists[i].items.push_back(&component);
    }
    if (!component.m_Started && !component.m_StartPending) {
        component.m_StartPending = true;
        m_PendingStarts.emplace_back(component);
    }
}

void Scene::UnregisterEnabled(Component& component) {
    for (int i = 0; i < detail::UPDATE_LIST_COUNT; ++i) {
        int& slot = component.m_UpdateSlots[i];
        if (slot < 0) continue;
        // The entry is nulled, not erased, because erasing would shift the slots of later
        // components and upset a RunList walk in progress.
        m_Lists[i].items[static_cast<size_t>(slot)] = nullptr;
        ++m_Lists[i].holes;
        slot = -1;
        // Compacts once more than half the entries are holes: 2 holes of 4 stay (4 > 4 fails), 3
        // of 5 are closed (6 > 5). During a walk this is left to the end of RunList.
        if (m_Lists[i].iterating == 0 && m_Lists[i].holes * 2 > m_Lists[i].items.size()) Compact(i);
    }
}

// Slides the live components down in order and rewrites their slots: [A, null, C] becomes [A, C]
// and C's slot goes from 2 to 1. Without the new slot, a later UnregisterEnabled would null the
// wrong entry.
void Scene::Compact(int listIndex) {
    UpdateList& list = m_Lists[listIndex];
    if (list.holes == 0 || list.iterating > 0) return;
    size_t write = 0;
    for (size_t read = 0; read < list.items.size(); ++read) {
        Component* component = list.items[read];
        if (component == nullptr) continue;
        component->m_UpdateSlots[listIndex] = static_cast<int>(write);
        list.items[write++] = component;
    }
    list.items.resize(write);
    list.holes = 0;
}

// Counts walks in `iterating` so that nothing compacts the list underneath them. Items are read by
// index each time, since a callback that enables a component may reallocate the vector.
template <class Call>
void Scene::RunList(int listIndex, Call call) {
    UpdateList& list = m_Lists[listIndex];
    ++list.iterating;
    // Components enabled during the walk are appended past `count` and first run next frame.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = list.items[i]) call(*component);
    }
    --list.iterating;
    Compact(listIndex);
}

void Scene::RunPendingStarts() {
    // Start may enable further components; they start in the same pass.
    for (int pass = 0; pass < 16 && !m_PendingStarts.empty(); ++pass) {
        // Taken out of the member first, so that components enabled by a Start queue up for the
        // next pass and don't disturb this loop. Anything left after the last pass waits for the
        // next call.
        std::vector<Ref<Component>> pending = std::move(m_PendingStarts);
        m_PendingStarts.clear();
        for (Ref<Component>& reference : pending) {
            Component* component = reference.Get();
            if (component == nullptr) continue;
            component->m_StartPending = false;
            // A component disabled before its Start is skipped with its pending flag already
            // cleared, so enabling it again queues it anew.
            if (component->m_Started || !component->m_EnableCalled) continue;
            // Set before the call, so a component that disables and enables itself inside Start
            // isn't queued a second time.
            component->m_Started = true;
            component->Start();
        }
    }
}

void Scene::RunFixedUpdate() {
    RunList(detail::FIXED_UPDATE_LIST, [](Component& component) { component.FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunList(detail::UPDATE_LIST, [](Component& component) { component.Update(); });
}

void Scene::RunLateUpdate() {
    RunList(detail::LATE_UPDATE_LIST, [](Component& component) { component.LateUpdate(); });
}

namespace {
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}
}  // namespace

void Scene::Destroy(GameObject& object) {
    if (object.m_Destroying) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is flagged before any callback runs, so an OnDisable that destroys this
    // object or a child returns at the top of Destroy and queues nothing twice.
    for (GameObject* member : subtree) member->m_Destroying = true;
    // Deactivation runs OnDisable and stops routines; physics and rendering drop it from here on.
    object.PropagateActive(false);
    for (GameObject* member : subtree) {
        for (const auto& component : member->m_Components) {
            component->m_Destroying = true;
            component->MarkDead();
        }
        member->MarkDead();
    }
    m_PendingObjectDestroys.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.m_Destroying) return;
    component.m_Destroying = true;
    component.HandleDeactivated();
    // Comes after deactivation, so handles to the component still resolve while it is being shut
    // down.
    component.MarkDead();
    m_PendingComponentDestroys.push_back(&component);
}

// Runs OnDestroy over the whole subtree before freeing any of it, so callbacks can still reach
// parents, children and sibling components.
void Scene::FreeObject(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree) {
        // Walks by index because OnDestroy may change the component vector.
        for (size_t i = 0; i < member->m_Components.size(); ++i) {
            Component* component = member->m_Components[i].get();
            if (component->m_Awoken) {
                component->m_Awoken = false;  // OnDestroy once
                component->OnDestroy();
            }
        }
    }
    object.m_Transform.DetachFromParent();
    RemoveRoot(object);
    // Children before parents, so no object is freed while a descendant still points at it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* member = *it;
        size_t index = member->m_SceneIndex;
        if (index >= m_Objects.size() || m_Objects[index].get() != member) continue;
        // Moved to a local so that m_Objects is consistent again before the destructor runs. The
        // last object fills the gap: removing slot 1 of [A, B, C, D] gives [A, D, C], with D's
        // index set to 1.
        std::unique_ptr<GameObject> owned = std::move(m_Objects[index]);
        // When the member is itself last, its slot is already empty, and setting an index through
        // it would dereference null.
        if (index + 1 != m_Objects.size()) {
            m_Objects[index] = std::move(m_Objects.back());
            m_Objects[index]->m_SceneIndex = index;
        }
        m_Objects.pop_back();
        owned.reset();
    }
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_PendingComponentDestroys.empty() || !m_PendingObjectDestroys.empty()) {
        // Components go before objects, so that the owner read below is still allocated.
        std::vector<Component*> components = std::move(m_PendingComponentDestroys);
        m_PendingComponentDestroys.clear();
        for (Component* component : components) {
            if (component->m_Awoken) {
                component->m_Awoken = false;
                component->OnDestroy();
            }
            GameObject& owner = *component->m_GameObject;
            if (owner.m_Destroying) continue;  // freed with its object below
            auto& list = owner.m_Components;
            auto it = std::find_if(list.begin(), list.end(),
                                   [component](const auto& owned) { return owned.get() == component; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<GameObject*> objects = std::move(m_PendingObjectDestroys);
        m_PendingObjectDestroys.clear();
        for (GameObject* object : objects) FreeObject(*object);
    }
}

void Scene::DestroyAll() {
    if (m_TearingDown) return;
    m_TearingDown = true;
    // Objects created by OnDestroy during teardown are taken down by the next pass.
    for (int pass = 0; pass < 8 && !m_Objects.empty(); ++pass) {
        // A copy, because callbacks may change m_Roots. The pointers hold through the loop, as
        // Destroy frees nothing.
        std::vector<GameObject*> roots = m_Roots;
        for (GameObject* root : roots) Destroy(*root);
        FlushDestroys();
    }
    if (!m_Objects.empty()) LogError("Scene '", m_Name, "': objects kept being created during teardown");
    // Whatever outlived the passes is dropped here without going through FreeObject.
    m_Objects.clear();
    m_Roots.clear();
    m_TearingDown = false;
}

}  // namespace keldra::engine
