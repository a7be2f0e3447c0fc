/*
 * Plays one named clip at a time through a single playback, with m_Playing as the switch that lets
 * frame time reach it. Awake fills the clip list and has to run before OnEnable, which joins the
 * animation system and may start a clip at once. Each start obtains a binding for the clip, and
 * stopping just clears the switch.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace keldra::engine {

void LegacyAnimation::Awake() {
    if (m_Clips.empty()) return;
    AnimationSystem* system = FindSystem();
    if (system == nullptr) return;
    for (const std::string& file : m_Clips) {
        auto set = system->Library().LoadClips(file);
        if (!set) {
            // A file that fails to load is logged and skipped; the remaining files still load.
            LogError(set.ErrorMessage(), "\n  used by LegacyAnimation on '", GetGameObject().Name(), "'");
            continue;
        }
        for (const ClipPtr& clip : set.Value()->clips) AddClip(clip);
    }
}

void LegacyAnimation::OnEnable() {
    JoinSystem();
    if (m_PlayAutomatically && !m_Loaded.empty()) Play();
}

void LegacyAnimation::OnDisable() {
    LeaveSystem();
    m_Playing = false;
}

void LegacyAnimation::AddClip(ClipPtr clip) {
    if (clip == nullptr) return;
    for (ClipPtr& existing : m_Loaded) {
        if (existing->name == clip->name) {
            // Replacing in place keeps the clip's position, so the first clip stays the fallback
            // for Play(). A playback already running holds its own pointer and continues with the
            // old clip.
            existing = std::move(clip);
            return;
        }
    }
    m_Loaded.push_back(std::move(clip));
}

ClipPtr LegacyAnimation::Find(std::string_view name) const {
    for (const ClipPtr& clip : m_Loaded) {
        if (clip->name == name) return clip;
    }
    return nullptr;
}

bool LegacyAnimation::Play() {
    // A default name that matches no clip logs and returns false; it does not fall back to the
    // first clip.
    if (!m_DefaultClip.empty()) return Play(m_DefaultClip);
    if (m_Loaded.empty()) {
        LogWarning("LegacyAnimation on '", GetGameObject().Name(), "': no clips to play");
        return false;
    }
    return Play(m_Loaded.front()->name);
}

bool LegacyAnimation::Play(std::string_view name) {
    ClipPtr clip = Find(name);
    if (clip == nullptr) {
        LogWarning("LegacyAnimation on '", GetGameObject().Name(), "': no clip '", name, "'");
        return false;
    }
    m_Playback.Start(clip, BindingFor(clip));
    m_Playing = true;
    return true;
}

void LegacyAnimation::Stop() {
    // The playhead and pose stay where they are, but nothing resumes from there: Play starts again
    // at 0.
    m_Playing = false;
}

void LegacyAnimation::Stop(std::string_view name) {
    if (IsPlaying(name)) m_Playing = false;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    // The playback keeps its clip after a stop, so a matching name alone does not mean it is
    // playing.
    return m_Playing && m_Playback.Clip() != nullptr && m_Playback.Clip()->name == name;
}

void LegacyAnimation::AdvanceAnimation(double seconds) {
    if (!m_Playing) return;
    m_Playback.Advance(seconds, *this);
    // An event may have stopped playback or started another clip; only a finished clip stops.
    if (m_Playing && m_Playback.HasReachedEnd()) m_Playing = false;
}

}  // namespace keldra::engine
