#pragma once
// Runs every tween once a frame, after Update, timers and routines (EngineSystem::Animate).
// The system owns the tweens; code holds handles. Find it with
// runtime.GetSystem<TweenSystem>(); the Transform helpers in TransformTweens.h do that.
//
//   auto& tweens = *runtime.GetSystem<TweenSystem>();
//   tweens.To<Color>(image, [&] { return image.GetColor(); }, [&](Color c) { image.SetColor(c); },
//                    Color::Clear(), 0.3f);
//   tweens.CreateSequence().Append(TweenScale(t, 1.2f, 0.1f)).Append(TweenScale(t, 1.0f, 0.1f));
//
// Tweens live on through a scene's teardown only as long as their targets do, and the system
// kills every tween when a scene unloads, so a callback never reaches into a torn-down scene.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace keldra::engine {

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Runtime& runtime) : m_Runtime(&runtime) {}
    ~TweenSystem() override;

    void Animate() override;
    void OnSceneUnloading(Scene&) override { KillAll(false); }

    // Tweens a value from what `getter` returns when the tween begins to `end`. The tween
    // dies with `target`, the object the getter and setter reach into.
    template <class V>
    requires detail::TweenableValue<V> TweenHandle To(Object& target,
                                                      std::type_identity_t<std::function<V()>> getter,
                                                      std::type_identity_t<std::function<void(V)>> setter,
                                                      V end, float duration) {
        auto tween = std::make_unique<ValueTween<V>>(std::move(getter), std::move(setter), end, duration);
        return Adopt(std::move(tween), &target);
    }
    // Without a target the getter and setter must stay valid until the tween is over; use it
    // for values that live as long as the game (a master volume).
    template <class V>
    requires detail::TweenableValue<V> TweenHandle To(std::type_identity_t<std::function<V()>> getter,
                                                      std::type_identity_t<std::function<void(V)>> setter,
                                                      V end, float duration) {
        auto tween = std::make_unique<ValueTween<V>>(std::move(getter), std::move(setter), end, duration);
        return Adopt(std::move(tween), nullptr);
    }
    // Any tweener made elsewhere (ValueTween with an end resolver, PunchTween...).
    TweenHandle Adopt(std::unique_ptr<Tweener> tween, Object* target);

    // Shakes a vector around its start and returns it there exactly.
    TweenHandle Punch(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                      Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // The same for a rotation, turning by up to `punchDegrees` (Euler) in the object's frame.
    TweenHandle PunchRotation(Object& target, std::function<Quat()> getter, std::function<void(Quat)> setter,
                              Vec3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1);

    SequenceHandle CreateSequence();

    // Kills the tweens linked to `target` (directly, through the object of a target
    // component, or tweens inside sequences); returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens and sequences running at the top level (tweens inside sequences not counted).
    size_t ActiveCount() const;

    // Hands a tween over to a sequence: null (with a log line) when it is not a running
    // tween of this system's top level.
    std::unique_ptr<Tweener> Detach(Tweener& tween);

private:
    template <class Visit>
    void ForEachLive(Visit visit);

    Runtime* m_Runtime;
    std::vector<std::unique_ptr<Tween>> m_Tweens;
    bool m_Running = false;
};

}  // namespace keldra::engine
