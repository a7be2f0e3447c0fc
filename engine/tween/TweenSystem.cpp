/*
 * Keeps the running tweens and sequences in one list, advances them once a frame and moves tweens
 * from that list into sequences. Adopt and CreateSequence put a node in the list and return a
 * handle to it; Animate advances the live nodes and then sweeps out dead ones and empty slots.
 * Detach empties a slot instead of erasing it, because a tween's callbacks can call back into the
 * system while the list is being walked. The SequenceHandle methods take a tween out through
 * Detach before they pass it to the sequence.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace keldra::engine {

TweenSystem::~TweenSystem() {
    // Handles read inactive from here on; no callback runs during shutdown.
    m_Tweens.clear();
}

TweenHandle TweenSystem::Adopt(std::unique_ptr<Tweener> tween, Object* target) {
    if (tween == nullptr) return {};
    // TakeFromSystem compares this pointer to make sure that tween and sequence share a system.
    tween->m_System = this;
    tween->SetTarget(target);
    // Made before the move below, which leaves `tween` null.
    TweenHandle handle(*tween);
    m_Tweens.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenSystem::Punch(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                               Vec3 punch, float duration, int vibrato, float elasticity) {
    return Adopt(std::make_unique<PunchTween<Vec3>>(std::move(getter), std::move(setter), punch, duration,
                                                    vibrato, elasticity),
                 &target);
}

TweenHandle TweenSystem::PunchRotation(Object& target, std::function<Quat()> getter,
                                       std::function<void(Quat)> setter, Vec3 punchDegrees, float duration,
                                       int vibrato, float elasticity) {
    return Adopt(std::make_unique<PunchTween<Quat>>(std::move(getter), std::move(setter), punchDegrees,
                                                    duration, vibrato, elasticity),
                 &target);
}

SequenceHandle TweenSystem::CreateSequence() {
    auto sequence = std::make_unique<Sequence>();
    // Without this, TakeFromSystem returns null for every tween offered to the sequence.
    sequence->m_System = this;
    SequenceHandle handle(*sequence);
    m_Tweens.push_back(std::move(sequence));
    return handle;
}

std::unique_ptr<Tweener> TweenSystem::Detach(Tweener& tween) {
    if (tween.IsAlive() && !tween.m_InSequence) {
        // Usually the tween made just before; search from the back.
        for (auto it = m_Tweens.rbegin(); it != m_Tweens.rend(); ++it) {
            if (it->get() != &tween) continue;
            std::unique_ptr<Tween> owned = std::move(*it);  // the empty slot is swept after the frame
            // The matched slot held the same object as `tween`, so the downcast is valid;
            // release() gives up ownership and the new pointer takes it over.
            return std::unique_ptr<Tweener>(static_cast<Tweener*>(owned.release()));
        }
    }
    // Also reached when a live tween is not found in this system's list.
    LogWarning("Sequence: only a running tween that is in no other sequence can be added");
    return nullptr;
}

template <class Visit>
void TweenSystem::ForEachLive(Visit visit) {
    // By index, and only those there at the start: callbacks may add tweens (they begin next
    // frame) or move them into sequences (leaving empty slots).
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Read again through the index on each pass, as a push_back in a callback may reallocate
        // the vector; the tween itself stays where it is on the heap.
        Tween* tween = m_Tweens[i].get();
        if (tween != nullptr && tween->IsAlive()) visit(*tween);
    }
}

void TweenSystem::Animate() {
    const Time& time = m_Runtime->GetTime();
    const double scaled = time.DeltaTime();
    const double real = time.UnscaledDeltaTime();
    // While this is set, KillAll leaves the list's size alone: an erase inside a callback would
    // let the loop index past the shortened list.
    m_Running = true;
    ForEachLive(
        [&](Tween& tween) { tween.Advance(tween.GetTimeKind() == TimeKind::SCALED ? scaled : real); });
    m_Running = false;
    std::erase_if(m_Tweens,
                  [](const std::unique_ptr<Tween>& tween) { return tween == nullptr || !tween->IsAlive(); });
}

// A linked sequence counts as one, whatever it holds; only an unlinked one is searched for linked
// tweens inside. Killed entries stay in the list until the next sweep, and ActiveCount skips them
// meanwhile.
int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    ForEachLive([&](Tween& tween) {
        if (tween.IsLinkedTo(target)) {
            tween.Kill(complete);
            ++killed;
        } else if (auto* sequence = dynamic_cast<Sequence*>(&tween)) {
            killed += sequence->KillTweenersLinkedTo(target, complete);
        }
    });
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    ForEachLive([&](Tween& tween) { tween.Kill(complete); });
    if (!m_Running)
        std::erase_if(m_Tweens, [](const std::unique_ptr<Tween>& tween) {
            return tween == nullptr || !tween->IsAlive();
        });
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(
        m_Tweens.begin(), m_Tweens.end(),
        [](const std::unique_ptr<Tween>& tween) { return tween != nullptr && tween->IsAlive(); }));
}

// --- SequenceHandle ---

namespace {
// Gives null for an inactive handle, a sequence without a system, or a tween that Detach refuses;
// the callers pass that null on to the sequence.
std::unique_ptr<Tweener> TakeFromSystem(Sequence& sequence, const TweenHandle& tween) {
    Tweener* node = tween.Get();
    if (node == nullptr || sequence.System() == nullptr) return nullptr;
    if (node->System() != sequence.System()) {
        LogWarning("Sequence: the tween belongs to another tween system");
        return nullptr;
    }
    return sequence.System()->Detach(*node);
}
}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    // CanChange comes first because TakeFromSystem already removes the tween from the list; a
    // sequence that can't change thus leaves it there, playing on its own.
    if (Sequence* sequence = m_Node.Get(); sequence != nullptr && sequence->CanChange())
        sequence->Append(TakeFromSystem(*sequence, tween));
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (Sequence* sequence = m_Node.Get(); sequence != nullptr && sequence->CanChange())
        sequence->Join(TakeFromSystem(*sequence, tween));
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (Sequence* sequence = m_Node.Get(); sequence != nullptr && sequence->CanChange())
        sequence->Insert(time, TakeFromSystem(*sequence, tween));
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* sequence = m_Node.Get()) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (Sequence* sequence = m_Node.Get()) sequence->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    if (Sequence* sequence = m_Node.Get()) sequence->InsertCallback(time, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::LinkTo(Object& owner) {
    if (Sequence* sequence = m_Node.Get()) sequence->SetTarget(&owner);
    return *this;
}

}  // namespace keldra::engine
