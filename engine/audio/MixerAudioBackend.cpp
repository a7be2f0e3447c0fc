/*
 * Plays clips on SDL_mixer channels and hands out voice ids that later calls turn back into a
 * channel. Play chooses the original or a pitched chunk, finds or adds a channel, starts it and
 * records the id in m_ChannelVoices. Stop, IsPlaying and SetVoiceVolume check that record first,
 * so an id whose channel has gone to a newer sound has no effect.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// Maps 0..1 to SDL_mixer's 0..128, rounding to the nearest step: 0.5 gives 64, and 0.3 gives 38.4,
// so 38.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudioBackend::MixerAudioBackend(size_t pitchCacheBytes) : m_PitchCache(pitchCacheBytes) {
    Mix_AllocateChannels(INITIAL_CHANNELS);
    m_ChannelVoices.assign(INITIAL_CHANNELS, NO_VOICE);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Before the pitched copies are freed: nothing may still be mixing them.
    Mix_HaltChannel(-1);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    Mix_Chunk* chunk = ChunkFor(clip, PlayablePitch(settings.pitch));
    if (chunk == nullptr || chunk->alen == 0) return NO_VOICE;
    int channel = FindFreeChannel();
    if (channel < 0) {
        if (!m_ReportedVoiceLimit)
            LogWarning("audio: more than ", MAX_VOICES, " sounds at once; extra ones are dropped");
        m_ReportedVoiceLimit = true;
        return NO_VOICE;
    }
    // The volume is set before the channel starts, so not one buffer plays too loud.
    Mix_Volume(channel, ToMixerVolume(settings.volume));
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
        LogWarning("audio: ", clip.Path(), " did not start: ", Mix_GetError());
        return NO_VOICE;
    }
    // Pausing all channels does not reach sounds started afterwards, so a voice started during a
    // pause is paused on its own.
    if (m_Paused) Mix_Pause(channel);
    // The serial rises before use, so the first voice, on channel 0, gets MAX_VOICES + 0.
    // Multiplying by MAX_VOICES leaves the remainder free for the channel, which ChannelOf reads
    // back.
    VoiceId voice = ++m_NextSerial * MAX_VOICES + static_cast<VoiceId>(channel);
    m_ChannelVoices[static_cast<size_t>(channel)] = voice;
    return voice;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    if (clip.Chunk() == nullptr) {
        if (!m_ReportedMissingSamples)
            LogWarning("audio: ", clip.Path(), " was loaded without its samples and cannot be played");
        m_ReportedMissingSamples = true;
        return nullptr;
    }
    if (pitch == 1.0f) return clip.Chunk();
    // The cache may evict while adding a copy; the callback keeps it from freeing one that a
    // channel is still mixing.
    Mix_Chunk* pitched =
        m_PitchCache.Get(clip, pitch, [this](const Mix_Chunk* chunk) { return IsChunkHeard(chunk); });
    if (pitched != nullptr) return pitched;
    if (!m_ReportedPitchFallback)
        LogWarning("audio: ", clip.Path(), " cannot be pitched; it plays at pitch 1");
    m_ReportedPitchFallback = true;
    return clip.Chunk();
}

// Reuses the lowest idle channel, and doubles the channels only when all are busy. With 16 busy it
// asks for 32, or MAX_VOICES if that is less, and returns 16, the first new index. A result of -1
// means no channel could be had.
int MixerAudioBackend::FindFreeChannel() {
    int count = ChannelCount();
    for (int channel = 0; channel < count; ++channel) {
        if (Mix_Playing(channel) == 0) return channel;
    }
    if (count >= MAX_VOICES) return -1;
    int grown = std::min(count * 2, MAX_VOICES);
    if (Mix_AllocateChannels(grown) != grown) return -1;
    m_ChannelVoices.resize(static_cast<size_t>(grown), NO_VOICE);
    return count;
}

bool MixerAudioBackend::IsChunkHeard(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) return true;
    }
    return false;
}

// Two voices can share a channel but not an id. Once channel 3 passes from MAX_VOICES + 3 to 2 *
// MAX_VOICES + 3, the older id still maps to channel 3 but no longer matches the record.
bool MixerAudioBackend::OwnsChannel(VoiceId voice) const {
    if (voice == NO_VOICE) return false;
    auto channel = static_cast<size_t>(ChannelOf(voice));
    return channel < m_ChannelVoices.size() && m_ChannelVoices[channel] == voice;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (!OwnsChannel(voice)) return;
    Mix_HaltChannel(ChannelOf(voice));
    m_ChannelVoices[static_cast<size_t>(ChannelOf(voice))] = NO_VOICE;
}

void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(m_ChannelVoices.begin(), m_ChannelVoices.end(), NO_VOICE);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    // A sound that ends by itself leaves its id in m_ChannelVoices, so the mixer must be asked
    // too. Paused channels still count as playing.
    return OwnsChannel(voice) && Mix_Playing(ChannelOf(voice)) != 0;
}

int MixerAudioBackend::PlayingCount() const {
    int playing = 0;
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (m_ChannelVoices[static_cast<size_t>(channel)] != NO_VOICE && Mix_Playing(channel) != 0) ++playing;
    }
    return playing;
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (OwnsChannel(voice)) Mix_Volume(ChannelOf(voice), ToMixerVolume(volume));
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    Mix_MasterVolume(ToMixerVolume(volume));
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (paused == m_Paused) return;
    m_Paused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace keldra::engine
