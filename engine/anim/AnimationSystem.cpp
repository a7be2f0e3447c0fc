/*
 * Keeps the list of animated components and moves each active one on by the frame's scaled or real
 * time. Components join and leave through the runtime's system; leaving only empties a slot, and
 * Animate drops the empty slots once its walk is over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace keldra::engine {

AnimationSystem* AnimatedComponent::FindSystem() const {
    AnimationSystem* system = GetRuntime().GetSystem<AnimationSystem>();
    // Checked second, so the one report is not used up while a system exists.
    if (system == nullptr && GetRuntime().FirstReportOf("no AnimationSystem")) {
        LogError("Animation: the runtime has no AnimationSystem (add one with runtime.AddSystem); '",
                 GetGameObject().Name(), "' and every other animated object stay still");
    }
    return system;
}

void AnimatedComponent::JoinSystem() {
    if (AnimationSystem* system = FindSystem()) system->Add(*this);
}

void AnimatedComponent::LeaveSystem() {
    // Asks the runtime directly, not through FindSystem, so leaving without a system logs nothing.
    if (AnimationSystem* system = GetRuntime().GetSystem<AnimationSystem>()) system->Remove(*this);
}

const ClipBinding* AnimatedComponent::BindingFor(const ClipPtr& clip) {
    if (clip == nullptr) return nullptr;
    auto it = m_Bindings.find(clip);
    if (it == m_Bindings.end())
        it = m_Bindings.emplace(clip, ClipBinding::Bind(*clip, GetGameObject())).first;
    // Map entries do not move when others are added, so this pointer stays good as more clips are
    // bound.
    return &it->second;
}

AnimationSystem::AnimationSystem(Runtime& runtime) : m_Runtime(&runtime), m_Library(runtime.ContentRoot()) {}

void AnimationSystem::Add(AnimatedComponent& component) {
    for (const Ref<AnimatedComponent>& player : m_Players) {
        // A second entry would advance the component twice a frame.
        if (player == &component) return;
    }
    m_Players.emplace_back(component);
}

void AnimationSystem::Remove(AnimatedComponent& component) {
    // Emptied, not erased: this may run while Animate walks the list.
    for (Ref<AnimatedComponent>& player : m_Players) {
        if (player == &component) player = nullptr;
    }
}

size_t AnimationSystem::PlayerCount() const {
    return static_cast<size_t>(
        std::count_if(m_Players.begin(), m_Players.end(),
                      [](const Ref<AnimatedComponent>& player) { return bool(player); }));
}

void AnimationSystem::Animate() {
    const Time& time = m_Runtime->GetTime();
    const double scaled = time.DeltaTime();
    const double real = time.UnscaledDeltaTime();
    // Components added during the walk start next frame.
    const size_t count = m_Players.size();
    // By index, because an Add during the walk can reallocate the vector and break iterators. With
    // three players, one added meanwhile lands at index 3 and is not reached.
    for (size_t i = 0; i < count; ++i) {
        AnimatedComponent* player = m_Players[i].Get();
        if (player == nullptr || !player->IsActiveAndEnabled()) continue;
        player->AdvanceAnimation(player->m_RealTime ? real : scaled);
    }
    std::erase_if(m_Players, [](const Ref<AnimatedComponent>& player) { return !player; });
}

}  // namespace keldra::engine
