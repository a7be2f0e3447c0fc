/*
 * Makes AudioSource and AudioListener known to the global component registry, binding content
 * names to AudioSource's fields and to its Play and Stop methods. Each type is looked up first, so
 * a repeated call registers nothing twice.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/core/Registry.h"

namespace keldra::engine {

void RegisterAudioComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    if (!registry.Contains("AudioSource")) {
        registry.Register<AudioSource>("AudioSource")
            .Field("m_Clip", &AudioSource::m_Clip)
            .Field("m_Volume", &AudioSource::m_Volume)
            .Field("m_Pitch", &AudioSource::m_Pitch)
            .Field("m_Loop", &AudioSource::m_Loop)
            .Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop);
    }
    if (!registry.Contains("AudioListener")) registry.Register<AudioListener>("AudioListener");
}

}  // namespace keldra::engine
