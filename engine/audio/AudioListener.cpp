/*
 * Clamps and stores the class-wide volume, and tells the AudioDevice when a listener is enabled or
 * disabled. m_Counted pairs the two calls, so OnDisable lowers the count only if OnEnable raised
 * it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"

namespace keldra::engine {

void AudioListener::SetVolume(float volume) {
    s_Volume = ClampVolume(volume);
}

void AudioListener::OnEnable() {
    if (AudioDevice* device = FindAudioDevice(*this)) {
        device->ListenerEnabled();
        m_Counted = true;
    }
}

void AudioListener::OnDisable() {
    if (!m_Counted) return;
    m_Counted = false;
    if (AudioDevice* device = GetRuntime().GetSystem<AudioDevice>()) device->ListenerDisabled();
}

}  // namespace keldra::engine
