#pragma once
// Plays through an open SDL_mixer (see MixerSession). Each voice takes a mixer channel;
// channels are added as needed, up to MAX_VOICES, so many short sounds can overlap. Pitched
// voices play resampled copies of their clip from a PitchedChunkCache.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PitchedChunkCache.h"

namespace keldra::engine {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int INITIAL_CHANNELS = 16;

    // The mixer must be open for the backend's whole life.
    explicit MixerAudioBackend(size_t pitchCacheBytes = DEFAULT_PITCH_CACHE_BYTES);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view Name() const override { return "SDL_mixer"; }
    SampleKeeping Keeping() const override { return SampleKeeping::KEEP_SAMPLES; }

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    int PlayingCount() const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;
    void Advance(double) override {}

    int ChannelCount() const { return static_cast<int>(m_ChannelVoices.size()); }
    const PitchedChunkCache& PitchCache() const { return m_PitchCache; }

private:
    // A voice id carries its channel in its low part, so lookups need no table.
    static int ChannelOf(VoiceId voice) { return static_cast<int>(voice % MAX_VOICES); }
    bool OwnsChannel(VoiceId voice) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    int FindFreeChannel();
    bool IsChunkHeard(const Mix_Chunk* chunk) const;

    std::vector<VoiceId> m_ChannelVoices;  // the voice each channel was last given
    PitchedChunkCache m_PitchCache;
    uint64_t m_NextSerial = 0;
    bool m_Paused = false;
    bool m_ReportedVoiceLimit = false;
    bool m_ReportedPitchFallback = false;
    bool m_ReportedMissingSamples = false;
};

}  // namespace keldra::engine
