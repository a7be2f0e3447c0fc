#pragma once
// An open SDL_mixer output. Decoding needs one even when nothing will be heard, because
// SDL_mixer converts every sound into the open device's format as it loads it; a headless run
// opens SDL's dummy driver for that, which plays into nothing.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace keldra::engine {

enum class MixerDriver {
    SYSTEM,  // the driver SDL picks (SDL_AUDIODRIVER is respected)
    DUMMY,   // SDL's dummy driver: a device that keeps time and is never heard
};

struct MixerFormat {
    int sampleRate = 44100;
    int channelCount = 2;
    int bufferFrames = 1024;  // smaller is quicker to react, larger is safer against crackle
};

class MixerSession {
public:
    // Starts SDL's audio part and opens the mixer, or says why it could not.
    static Result<std::unique_ptr<MixerSession>> Open(MixerDriver driver, const MixerFormat& format);
    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    // 16-bit samples always; the rate and channel count the device accepted.
    const SampleFormat& Format() const { return m_Format; }
    const std::string& DriverName() const { return m_DriverName; }
    bool CanDecodeOgg() const { return m_CanDecodeOgg; }

private:
    MixerSession(SampleFormat format, std::string driverName, bool canDecodeOgg);

    SampleFormat m_Format;
    std::string m_DriverName;
    bool m_CanDecodeOgg = false;
};

}  // namespace keldra::engine
