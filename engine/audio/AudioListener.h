#pragma once
// The ears of the scene: one per scene, usually on the camera. The volume and pause are
// class-wide, like every setting the player makes: they hold for every sound and survive a
// reload of the scene. Sounds play with or without a listener in the scene.
#include "engine/core/Component.h"

namespace keldra::engine {

class AudioListener final : public Component {
public:
    // Everything heard is multiplied by this (0..1, clamped).
    static void SetVolume(float volume);
    static float Volume() { return s_Volume; }
    // Paused sounds hold their place and go on when resumed; sounds started meanwhile wait too.
    static void SetPaused(bool paused) { s_Paused = paused; }
    static bool IsPaused() { return s_Paused; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float s_Volume = 1;
    static inline bool s_Paused = false;
    bool m_Counted = false;
};

}  // namespace keldra::engine
