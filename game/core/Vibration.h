#pragma once
// Vibration. Game logic asks for a kind of feedback with VibrationUtility::PlayVib, which on
// this platform (an Android phone) deliberately does nothing; the garden and bound buttons use
// TovelVibe, which drives the phone's vibrator for the kind's duration.
#include <cstdint>

#include "engine/core/Component.h"

namespace keldra {

enum class VIB_TYPE : int {
    WEAK = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Error = 6,
};

enum class UIFeedbackType : int {
    Selection = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Error = 6,
};

struct AndroidUtil {
    // Runs the phone's vibrator (the platform's vibrator service).
    static void Vibrate(int64_t milliseconds);
};

struct TovelVibe : engine::Component {
    // Milliseconds per feedback kind; kind 1 is shorter than kind 0 by design.
    static constexpr int64_t DURATIONS_MS[7] = {3, 2, 30, 50, 40, 60, 80};

    // A kind outside 0..6 does nothing.
    static void HapticInvoke(int type);
    // The same, for a button's click list.
    void OnClick(int type) { HapticInvoke(type); }
};

struct VibrationUtility {
    // No vibration on this platform: the calls mark the game's feedback moments.
    static void PlayVib(VIB_TYPE) {}
    static void PlayVibIOS(int id) { TovelVibe::HapticInvoke(id); }
};

// Entry points of another phone platform; empty here.
struct HapticFeedback {
    static void Generate(UIFeedbackType) {}
};
struct IOSUtil {
    static void PlaySystemSound(int) {}
};

}  // namespace keldra
