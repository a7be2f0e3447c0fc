#pragma once
// A sound on an object. The clip is a path under the content folder ("sounds/coin.wav");
// volume is 0..1 (clamped), pitch is playback speed (2 plays twice as fast, an octave up, for
// half as long; held between MIN_PITCH and MAX_PITCH). With play-on-awake the clip starts each
// time the source is enabled, its first activation included. Disabling or destroying the
// source stops it.
//
// Content fields: m_Clip, m_Volume, m_Pitch, m_Loop, m_PlayOnAwake.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace keldra::engine {

class AudioDevice;

class AudioSource final : public Component {
public:
    const std::string& Clip() const { return m_Clip; }
    // Heard from the next Play.
    void SetClip(std::string path) { m_Clip = std::move(path); }
    float Volume() const { return ClampVolume(m_Volume); }
    // Also changes the sound that is playing.
    void SetVolume(float volume);
    float Pitch() const { return m_Pitch; }
    // Heard from the next Play (a playing sound keeps its pitch).
    void SetPitch(float pitch) { m_Pitch = pitch; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }

    // Starts the clip from its beginning (again, if it was playing). Does nothing on a
    // source that is not active and enabled, or when the clip cannot be loaded (logged once).
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // The clip or a one-shot is still sounding.
    bool IsPlaying() const;
    // Another clip over whatever plays, at this source's volume times `volumeScale` and its
    // pitch; it neither stops nor is stopped by Play, only by Stop.
    void PlayOneShot(std::string_view clip, float volumeScale = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterAudioComponents();

    const AudioClip* LoadClip(AudioDevice& device, std::string_view path);
    void PruneOneShots(AudioDevice& device);

    std::string m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    bool m_PlayOnAwake = true;

    VoiceId m_Voice = NO_VOICE;
    std::vector<VoiceId> m_OneShots;
    std::string m_ReportedClip;  // the last clip path whose error was logged
};

}  // namespace keldra::engine
