/*
 * Looks up a feedback kind's duration and runs the vibrator that long, so kind 3 gives 50 ms.
 */
#include "game/core/Vibration.h"

#include "engine/platform/PhoneServices.h"

namespace keldra {

void AndroidUtil::Vibrate(int64_t milliseconds) {
    engine::PhoneServices::Get().GetVibrator().Vibrate(milliseconds);
}

void TovelVibe::HapticInvoke(int type) {
    if (type < 0 || type > 6) return;
    AndroidUtil::Vibrate(DURATIONS_MS[type]);
}

}  // namespace keldra
