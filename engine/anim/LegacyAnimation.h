#pragma once
// A plain clip player: a list of named clips, one playing at a time.
//
//   legacy.Play("Pop");            // from the beginning, also when it was already playing
//   if (!legacy.IsPlaying()) ...   // a clip that does not loop stops at its end
//
// Fields: m_Clips (clip files under content/, every clip in them is playable by name),
// m_PlayAutomatically (plays m_DefaultClip, or the first clip, whenever the component is
// enabled), m_DefaultClip, m_RealTime. Disabling stops playback where it is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"

namespace keldra::engine {

class LegacyAnimation final : public AnimatedComponent {
public:
    std::vector<std::string> m_Clips;
    bool m_PlayAutomatically = true;
    std::string m_DefaultClip;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A clip made elsewhere (tests, tools); one of the same name is replaced.
    void AddClip(ClipPtr clip);
    const std::vector<ClipPtr>& Clips() const { return m_Loaded; }

    // False (and a log line) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return m_Playing; }
    bool IsPlaying(std::string_view name) const;

    void AdvanceAnimation(double seconds) override;

private:
    ClipPtr Find(std::string_view name) const;

    std::vector<ClipPtr> m_Loaded;
    ClipPlayback m_Playback;
    bool m_Playing = false;
};

}  // namespace keldra::engine
