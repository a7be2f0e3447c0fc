#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// Frame times arrive as floats (0.02f is a little under 0.02) and their sums drift; a voice
// within a microsecond of its end is over, so a 0.5 s clip ends after exactly 25 frames of
// 0.02 s and 30 of 1/60 s.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

VoiceId SilentAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    VoiceSettings played{ClampVolume(settings.volume), PlayablePitch(settings.pitch), settings.loop};
    m_RecentPlays.push_back({clip.Path(), played, m_Clock});
    if (m_RecentPlays.size() > PLAY_HISTORY_LIMIT) m_RecentPlays.pop_front();

    double length = PlayLength(clip, played.pitch);
    if (length <= TIME_TOLERANCE) return NO_VOICE;  // nothing to hear, not even looped
    if (static_cast<int>(m_Voices.size()) >= MAX_VOICES) {
        if (!m_ReportedVoiceLimit)
            LogWarning("audio: more than ", MAX_VOICES, " sounds at once; extra ones are dropped");
        m_ReportedVoiceLimit = true;
        return NO_VOICE;
    }
    VoiceId id = ++m_NextVoice;
    m_Voices.push_back({id, clip.Path(), played.volume, played.loop, length, length});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(m_Voices, [voice](const VoiceState& playing) { return playing.id == voice; });
}

void SilentAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    for (VoiceState& playing : m_Voices) {
        if (playing.id == voice) playing.volume = ClampVolume(volume);
    }
}

void SilentAudioBackend::Advance(double realSeconds) {
    if (m_Paused || realSeconds <= 0) return;
    m_Clock += realSeconds;
    for (VoiceState& playing : m_Voices) {
        playing.remaining -= realSeconds;
        if (playing.loop && playing.remaining <= TIME_TOLERANCE) {
            double length = playing.length;
            playing.remaining += length * std::ceil((TIME_TOLERANCE - playing.remaining) / length);
        }
    }
    std::erase_if(m_Voices, [](const VoiceState& playing) {
        return !playing.loop && playing.remaining <= TIME_TOLERANCE;
    });
}

const SilentAudioBackend::VoiceState* SilentAudioBackend::FindVoice(VoiceId voice) const {
    if (voice == NO_VOICE) return nullptr;
    auto found = std::find_if(m_Voices.begin(), m_Voices.end(),
                              [voice](const VoiceState& playing) { return playing.id == voice; });
    return found != m_Voices.end() ? &*found : nullptr;
}

}  // namespace keldra::engine
