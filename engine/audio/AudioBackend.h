#pragma once
// Where sounds go: the speakers through SDL_mixer, or a silent backend that only keeps time
// (headless runs, tests, machines without a sound card). Both play the same clip for the same
// length at the same pitch, so a headless run sees the same IsPlaying as a player would hear.
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace keldra::engine {

// A started sound. Ids are never reused, so a finished voice cannot be mistaken for a later
// one that happens to play on the same mixer channel.
using VoiceId = uint64_t;
constexpr VoiceId NO_VOICE = 0;

// At most this many sounds play at once (the mixer's channel limit); more are dropped.
constexpr int MAX_VOICES = 256;

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed: 2 plays an octave up in half the time
    bool loop = false;
};

// Pitch is held between these; beyond them a resampled copy of a clip would grow or shrink
// past what is worth keeping for a sound effect.
constexpr float MIN_PITCH = 0.25f;
constexpr float MAX_PITCH = 4.0f;

// The pitch a voice really plays at: clamped, then rounded to a tenth of a semitone, which is
// finer than anyone hears and lets resampled copies be shared between nearby pitches.
float PlayablePitch(float requested);
float ClampVolume(float volume);
// Seconds one pass of the clip takes at `pitch` (after PlayablePitch).
double PlayLength(const AudioClip& clip, float pitch);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Whether clips must keep their decoded samples for this backend to play them.
    virtual SampleKeeping Keeping() const = 0;

    // Returns NO_VOICE when nothing could be started (too many voices, no samples).
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual int PlayingCount() const = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;

    // Applies to every voice, playing and to come.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;

    // Once a frame, with the frame's real (unscaled) seconds: a slowed game does not slow
    // its sounds.
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace keldra::engine
