#pragma once
// Everything the audio module offers to content files.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace keldra::engine {

// Registers AudioSource and AudioListener for templates and scenes. Safe to call again.
void RegisterAudioComponents();

}  // namespace keldra::engine
