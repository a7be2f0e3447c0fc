#pragma once
// Handles to tweens owned by the TweenSystem. A handle observes: it reads as inactive once
// the tween has finished or was killed, and every call on an inactive handle does nothing,
// so game code may keep handles around without checking them first.
//
//   TweenMove(transform, {0, 2, 0}, 0.4f).SetEase(Ease::OUT_BACK).SetDelay(0.1f).OnComplete(done);
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace keldra::engine {

template <class Self, class Node>
class TweenControls {
public:
    // True until the tween finishes or is killed (or its target goes).
    bool IsActive() const { return static_cast<bool>(m_Node); }

    Self& SetDelay(float seconds) {
        if (Node* node = m_Node.Get()) node->SetDelay(seconds);
        return Me();
    }
    // -1 (Tween::ENDLESS) loops for ever.
    Self& SetLoops(int loops, LoopKind kind = LoopKind::RESTART) {
        if (Node* node = m_Node.Get()) node->SetLoops(loops, kind);
        return Me();
    }
    // Game time (stops at time scale 0) or real time (keeps going, for menus over a paused game).
    Self& SetUpdate(TimeKind kind) {
        if (Node* node = m_Node.Get()) node->SetTimeKind(kind);
        return Me();
    }
    Self& OnComplete(std::function<void()> callback) {
        if (Node* node = m_Node.Get()) node->SetOnComplete(std::move(callback));
        return Me();
    }
    // With `complete`, jumps to the end first and calls OnComplete.
    void Kill(bool complete = false) {
        if (Node* node = m_Node.Get()) node->Kill(complete);
    }

    Node* Get() const { return m_Node.Get(); }

protected:
    TweenControls() = default;
    explicit TweenControls(Node& node) : m_Node(node) {}
    Self& Me() { return static_cast<Self&>(*this); }

    Ref<Node> m_Node;
};

class TweenHandle : public TweenControls<TweenHandle, Tweener> {
public:
    TweenHandle() = default;
    explicit TweenHandle(Tweener& tween) : TweenControls(tween) {}

    TweenHandle& SetEase(Ease ease) {
        if (Tweener* tween = m_Node.Get()) tween->SetEase(ease);
        return *this;
    }
    // The end value becomes an offset from the value the tween finds when it begins.
    TweenHandle& SetRelative(bool relative = true) {
        if (Tweener* tween = m_Node.Get()) tween->SetRelative(relative);
        return *this;
    }
};

// Tweens handed to a sequence leave the system's list and play on the sequence's timeline;
// set their ease, delay and loops before adding them.
class SequenceHandle : public TweenControls<SequenceHandle, Sequence> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(Sequence& sequence) : TweenControls(sequence) {}

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);
    // The sequence dies with `owner`, and KillTweensOf(owner) kills it.
    SequenceHandle& LinkTo(Object& owner);
};

}  // namespace keldra::engine
