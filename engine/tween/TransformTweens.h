#pragma once
// One-line tweens of a Transform. Each finds the TweenSystem through the transform's
// runtime and returns an empty handle (logging once) when the app has not added one. The
// tweens are linked to the transform's object: they die with it, and KillTweensOf(object)
// stops them.
//
// Rotations given as Euler angles take the short way round on each axis, unless the tween
// is relative, where the offset is turned as given (SetRelative() with {0, 0, 360} spins once),
// or made with TweenRotateUnwrapped, which turns through every degree between start and end.
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace keldra::engine {

class Transform;
class TweenSystem;

// The TweenSystem of the transform's runtime, or null (logged once per run).
TweenSystem* FindTweenSystem(Transform& transform);

TweenHandle TweenMove(Transform& transform, Vec3 end, float duration);
TweenHandle TweenLocalMove(Transform& transform, Vec3 end, float duration);
TweenHandle TweenScale(Transform& transform, Vec3 end, float duration);  // local scale
TweenHandle TweenScale(Transform& transform, float end, float duration);
// World rotation by Euler angles (degrees).
TweenHandle TweenRotate(Transform& transform, Vec3 endDegrees, float duration);
TweenHandle TweenLocalRotate(Transform& transform, Vec3 endDegrees, float duration);
// World rotation by Euler angles, the end taken as given: from 0 to {360, 0, 0} is one whole
// somersault about x, not the empty shortest turn.
TweenHandle TweenRotateUnwrapped(Transform& transform, Vec3 endDegrees, float duration);
// Only the z angle (the 2D rotation); the other two angles stay as they were.
TweenHandle TweenRotateZ(Transform& transform, float endDegrees, float duration);
TweenHandle TweenLocalRotateZ(Transform& transform, float endDegrees, float duration);
// World rotation along the shortest arc between two orientations.
TweenHandle TweenRotateQuaternion(Transform& transform, Quat end, float duration);

// Punches shake around the current value and end exactly on it: `vibrato` swings over the
// duration, `elasticity` (0..1) how far each swing goes back past the start. Position and
// rotation punches work on the local placement.
TweenHandle TweenPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
TweenHandle TweenPunchRotation(Transform& transform, Vec3 punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);
TweenHandle TweenPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

}  // namespace keldra::engine
