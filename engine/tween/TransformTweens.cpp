/*
 * Builds tweens from a pair of callbacks that read and write one property of a transform. Value
 * tweens go through Start, which finds the TweenSystem, wraps the callbacks in a ValueTween and
 * hands it over; punches call the system directly. The callbacks hold a plain pointer to the
 * transform, so the link to its game object matters: it keeps a tween from touching a transform
 * that is gone. No property is read here; the getters run later.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace keldra::engine {

namespace {
// The change from `start` to `end` wrapped into (-180, 180].
float ShortestTurn(float start, float end) {
    // fmod keeps the sign of the difference and stays inside (-360, 360), so one correction is
    // enough. From 350 to 10 the difference is -340, which becomes a turn of 20; exactly -180
    // becomes 180.
    float turn = std::fmod(end - start, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

// Gives an end that plain interpolation reaches the short way, so it may lie outside 0..360: from
// 350 to 10 it is 370.
Vec3 ShortestEnd(Vec3 start, Vec3 end) {
    return {start.x + ShortestTurn(start.x, end.x), start.y + ShortestTurn(start.y, end.y),
            start.z + ShortestTurn(start.z, end.z)};
}

// V has to be named by the caller, since it cannot be deduced from a lambda. A resolver works out
// the real end from the start value and the requested end; without one the end is used as given.
// When there is no system, nothing is created and the handle is empty.
template <class V>
TweenHandle Start(Transform& transform, std::function<V()> getter, std::function<void(V)> setter, V end,
                  float duration, typename ValueTween<V>::EndResolver resolver = {}) {
    TweenSystem* system = FindTweenSystem(transform);
    if (system == nullptr) return {};
    auto tween = std::make_unique<ValueTween<V>>(std::move(getter), std::move(setter), end, duration);
    if (resolver) tween->SetEndResolver(std::move(resolver));
    return system->Adopt(std::move(tween), &transform.GetGameObject());
}

// Tweens one Euler angle; the other two are read once, when the tween begins, so they do
// not wander while the quaternion is rebuilt every frame.
TweenHandle RotateZ(Transform& transform, float endDegrees, float duration, bool local) {
    // Shared because the getter and setter are separate function objects that must see the same
    // angles. The getter fills it, so it has to run before the setter.
    auto kept = std::make_shared<Vec3>();
    Transform* target = &transform;
    return Start<float>(
        transform,
        [target, kept, local] {
            *kept = local ? target->LocalEulerAngles() : target->EulerAngles();
            return kept->z;
        },
        [target, kept, local](float z) {
            // z may run past a full turn, as in 350 to 370; that is still the orientation of 10
            // degrees.
            Quat rotation = Quat::Euler(kept->x, kept->y, z);
            local ? target->SetLocalRotation(rotation) : target->SetRotation(rotation);
        },
        endDegrees, duration, [](float start, float end) { return start + ShortestTurn(start, end); });
}
}  // namespace

TweenSystem* FindTweenSystem(Transform& transform) {
    Runtime& runtime = transform.GetGameObject().GetScene().GetRuntime();
    TweenSystem* system = runtime.GetSystem<TweenSystem>();
    // FirstReportOf is asked only when the system is missing, so a successful lookup does not use
    // up the one report.
    if (system == nullptr && runtime.FirstReportOf("no TweenSystem")) {
        LogError("Tween: the runtime has no TweenSystem (add one with runtime.AddSystem); tweens do nothing");
    }
    return system;
}

TweenHandle TweenMove(Transform& transform, Vec3 end, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->Position(); }, [target](Vec3 v) { target->SetPosition(v); }, end,
        duration);
}

TweenHandle TweenLocalMove(Transform& transform, Vec3 end, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->LocalPosition(); },
        [target](Vec3 v) { target->SetLocalPosition(v); }, end, duration);
}

TweenHandle TweenScale(Transform& transform, Vec3 end, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->LocalScale(); }, [target](Vec3 v) { target->SetLocalScale(v); },
        end, duration);
}

TweenHandle TweenScale(Transform& transform, float end, float duration) {
    // Each axis still starts from its own scale, so an uneven scale evens out on the way to the
    // end.
    return TweenScale(transform, Vec3{end, end, end}, duration);
}

TweenHandle TweenRotate(Transform& transform, Vec3 endDegrees, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->EulerAngles(); },
        [target](Vec3 v) { target->SetEulerAngles(v); }, endDegrees, duration, ShortestEnd);
}

// Differs from TweenRotate only in passing no resolver, so going from 90 to 450 is a whole turn
// instead of none.
TweenHandle TweenRotateUnwrapped(Transform& transform, Vec3 endDegrees, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->EulerAngles(); },
        [target](Vec3 v) { target->SetEulerAngles(v); }, endDegrees, duration);
}

TweenHandle TweenLocalRotate(Transform& transform, Vec3 endDegrees, float duration) {
    Transform* target = &transform;
    return Start<Vec3>(
        transform, [target] { return target->LocalEulerAngles(); },
        [target](Vec3 v) { target->SetLocalEulerAngles(v); }, endDegrees, duration, ShortestEnd);
}

TweenHandle TweenRotateZ(Transform& transform, float endDegrees, float duration) {
    return RotateZ(transform, endDegrees, duration, false);
}

TweenHandle TweenLocalRotateZ(Transform& transform, float endDegrees, float duration) {
    return RotateZ(transform, endDegrees, duration, true);
}

// Needs no resolver: the end is an orientation, not a set of angles that could be a full turn
// apart.
TweenHandle TweenRotateQuaternion(Transform& transform, Quat end, float duration) {
    Transform* target = &transform;
    return Start<Quat>(
        transform, [target] { return target->Rotation(); }, [target](Quat q) { target->SetRotation(q); }, end,
        duration);
}

TweenHandle TweenPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    // Punches bypass Start, so each has to check for a missing system itself.
    TweenSystem* system = FindTweenSystem(transform);
    if (system == nullptr) return {};
    Transform* target = &transform;
    return system->Punch(
        transform.GetGameObject(), [target] { return target->LocalPosition(); },
        [target](Vec3 v) { target->SetLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

TweenHandle TweenPunchRotation(Transform& transform, Vec3 punchDegrees, float duration, int vibrato,
                               float elasticity) {
    TweenSystem* system = FindTweenSystem(transform);
    if (system == nullptr) return {};
    Transform* target = &transform;
    // Has its own call because the punch is given in degrees while the value read and written is a
    // quaternion.
    return system->PunchRotation(
        transform.GetGameObject(), [target] { return target->LocalRotation(); },
        [target](Quat q) { target->SetLocalRotation(q); }, punchDegrees, duration, vibrato, elasticity);
}

TweenHandle TweenPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    TweenSystem* system = FindTweenSystem(transform);
    if (system == nullptr) return {};
    Transform* target = &transform;
    return system->Punch(
        transform.GetGameObject(), [target] { return target->LocalScale(); },
        [target](Vec3 v) { target->SetLocalScale(v); }, punch, duration, vibrato, elasticity);
}

}  // namespace keldra::engine
