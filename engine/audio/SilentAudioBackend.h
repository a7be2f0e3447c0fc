#pragma once
// Plays nothing and keeps time: a voice plays for its clip's length at its pitch (forever when
// looping) on the real-time clock the device advances each frame. It remembers the latest
// plays so tests and headless runs can check what would have been heard.
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace keldra::engine {

class SilentAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        VoiceSettings settings;  // as played: volume clamped, pitch made playable
        double startTime = 0;    // on this backend's clock
    };
    static constexpr size_t PLAY_HISTORY_LIMIT = 256;

    std::string_view Name() const override { return "silent"; }
    SampleKeeping Keeping() const override { return SampleKeeping::LENGTH_ONLY; }

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void StopAll() override { m_Voices.clear(); }
    bool IsPlaying(VoiceId voice) const override { return FindVoice(voice) != nullptr; }
    int PlayingCount() const override { return static_cast<int>(m_Voices.size()); }
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override { m_MasterVolume = ClampVolume(volume); }
    void SetPaused(bool paused) override { m_Paused = paused; }
    void Advance(double realSeconds) override;

    struct VoiceState {
        VoiceId id = NO_VOICE;
        std::string clip;
        float volume = 1;
        bool loop = false;
        double remaining = 0;  // seconds left of the current pass
        double length = 0;     // seconds of one pass at the voice's pitch
    };
    // What is sounding now, oldest first.
    std::vector<VoiceState> Playing() const { return m_Voices; }

    double Clock() const { return m_Clock; }
    float MasterVolume() const { return m_MasterVolume; }
    bool IsPaused() const { return m_Paused; }
    // The latest plays, oldest first (at most PLAY_HISTORY_LIMIT).
    const std::deque<PlayRecord>& RecentPlays() const { return m_RecentPlays; }

private:
    const VoiceState* FindVoice(VoiceId voice) const;

    std::vector<VoiceState> m_Voices;
    std::deque<PlayRecord> m_RecentPlays;
    VoiceId m_NextVoice = NO_VOICE;
    double m_Clock = 0;
    float m_MasterVolume = 1;
    bool m_Paused = false;
    bool m_ReportedVoiceLimit = false;
};

}  // namespace keldra::engine
