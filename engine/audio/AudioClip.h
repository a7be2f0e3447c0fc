#pragma once
// A decoded sound, and the library that decodes each sound file once.
//
// Clips are decoded by SDL_mixer into the format of the open mixer (WAV, and OGG where the
// library was built with it), so a clip's length comes from its decoded sample count and the
// mixer's rate. Without any mixer (not even SDL's dummy driver) only WAV lengths can be read,
// with SDL's own WAV reader, and nothing is kept but the length.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

struct Mix_Chunk;

namespace keldra::engine {

class MixerSession;

// Interleaved sample layout.
struct SampleFormat {
    int sampleRate = 0;      // frames per second
    int channelCount = 0;    // 1 mono, 2 stereo
    int bytesPerSample = 0;  // one channel's sample
    int BytesPerFrame() const { return channelCount * bytesPerSample; }
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

class AudioClip {
public:
    AudioClip(std::string path, SampleFormat format, int64_t frameCount, ChunkPtr samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The path the clip was asked for by (as written in content).
    const std::string& Path() const { return m_Path; }
    // Seconds at pitch 1.
    double LengthSeconds() const;
    int64_t FrameCount() const { return m_FrameCount; }
    const SampleFormat& Format() const { return m_Format; }
    // The decoded samples in the mixer's format; null when only the length was kept.
    Mix_Chunk* Chunk() const { return m_Samples.get(); }

private:
    std::string m_Path;
    SampleFormat m_Format;
    int64_t m_FrameCount = 0;
    ChunkPtr m_Samples;
};

enum class SampleKeeping {
    KEEP_SAMPLES,  // the clip will be played
    LENGTH_ONLY,   // only its length matters (silent playback); the samples are freed after measuring
};

// Sound files larger than this are refused before decoding: clips are short effects and
// loops, and a damaged or wrong file must not take the memory of the phone with it.
constexpr std::uintmax_t MAX_SOUND_FILE_BYTES = 16u << 20;
// Decoded clips larger than this (about six minutes of 44.1 kHz stereo) are refused too.
constexpr uint32_t MAX_DECODED_CLIP_BYTES = 64u << 20;

// Decodes one file. `name` is what errors call it; `mixer` may be null (WAV lengths only).
Result<std::unique_ptr<AudioClip>> DecodeAudioClip(const std::filesystem::path& file, std::string name,
                                                   const MixerSession* mixer, SampleKeeping keeping);

// Clips by path, each decoded once. A path that failed keeps its error, so a missing sound
// is reported with the same message each time without touching the disk again.
class AudioClipLibrary {
public:
    // Relative paths start at `root`; `mixer` (may be null) must outlive the library.
    AudioClipLibrary(std::filesystem::path root, const MixerSession* mixer, SampleKeeping keeping);
    ~AudioClipLibrary();
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // The clip stays valid for the library's lifetime.
    Result<const AudioClip*> Load(std::string_view path);
    // Already loaded, or null.
    const AudioClip* Find(std::string_view path) const;
    size_t LoadedCount() const;
    const std::filesystem::path& Root() const { return m_Root; }

private:
    using Entry = std::variant<std::unique_ptr<AudioClip>, Error>;

    std::filesystem::path m_Root;
    const MixerSession* m_Mixer;
    SampleKeeping m_Keeping;
    std::map<std::string, Entry, std::less<>> m_Entries;
};

}  // namespace keldra::engine
