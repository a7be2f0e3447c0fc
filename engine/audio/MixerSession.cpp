#include "engine/audio/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace keldra::engine {

namespace {

// SDL_mixer's decoder set-up does not stack (one Mix_Quit undoes every Mix_Init), so it is
// done once for the whole run and never undone.
bool LoadOggDecoder() {
    static const bool LOADED = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    return LOADED;
}

// ALSA's library prints its own complaints (a dozen lines when there is no sound card) straight
// to stderr while SDL looks for a device. The game says in one line of its own what it found, so
// ALSA's handler is replaced by a silent one. SDL loads the library at run time; it is loaded
// here the same way (the same copy), and a machine without it has nothing to silence.
void QuietAlsaMessages(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static const bool SILENCED = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(&QuietAlsaMessages) == 0;
    }();
    (void)SILENCED;
}

Status StartAudioSubsystem(MixerDriver driver) {
    SilenceAlsa();
    // The dummy driver is chosen through a hint that outranks SDL_AUDIODRIVER, and only when
    // audio is not running yet: restarting it would close a device someone else opened.
    bool forceDummy = driver == MixerDriver::DUMMY && SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (forceDummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    int result = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (forceDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (result != 0) return Error{std::string("SDL audio did not start: ") + SDL_GetError()};
    return {};
}

}  // namespace

Result<std::unique_ptr<MixerSession>> MixerSession::Open(MixerDriver driver, const MixerFormat& format) {
    if (Status started = StartAudioSubsystem(driver); !started) return started.GetError();
    bool canDecodeOgg = LoadOggDecoder();
    // 16-bit samples are a promise to the pitch resampler; rate and channels may differ.
    if (Mix_OpenAudioDevice(format.sampleRate, AUDIO_S16SYS, format.channelCount, format.bufferFrames,
                            nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"the audio device did not open: " + reason};
    }
    int rate = 0;
    Uint16 sampleFormat = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &sampleFormat, &channels);
    const char* driverName = SDL_GetCurrentAudioDriver();
    SampleFormat opened{rate, channels, SDL_AUDIO_BITSIZE(sampleFormat) / 8};
    return std::unique_ptr<MixerSession>(
        new MixerSession(opened, driverName != nullptr ? driverName : "", canDecodeOgg));
}

MixerSession::MixerSession(SampleFormat format, std::string driverName, bool canDecodeOgg)
    : m_Format(format), m_DriverName(std::move(driverName)), m_CanDecodeOgg(canDecodeOgg) {}

MixerSession::~MixerSession() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace keldra::engine
