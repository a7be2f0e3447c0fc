/*
 * Turns sound files into clips of known length and caches the outcome by path. Every load first
 * checks the file itself, then takes one of two routes: an open mixer decodes it, while without
 * one SDL just measures WAV files. Both routes divide the byte count by the bytes per frame, and
 * the length in seconds follows from that frame count and the sample rate. The library owns the
 * clips and remembers failures the same way as successes.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/audio/MixerSession.h"

namespace keldra::engine {

namespace {

bool IsOggFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold outside ASCII. ".OGG" and ".Ogg" match as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return extension == ".ogg";
}

Error FileError(const std::string& name, const std::filesystem::path& file, const std::string& what) {
    return Error{name + ": " + what + " (" + file.string() + ")"};
}

Status CheckReadableFile(const std::string& name, const std::filesystem::path& file) {
    // The error_code overloads report file system trouble without throwing, so it can be returned
    // as an Error.
    std::error_code error;
    auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) return FileError(name, file, "no such sound file");
    if (!std::filesystem::is_regular_file(status)) return FileError(name, file, "not a file");
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return FileError(name, file, "cannot read the file: " + error.message());
    if (size > MAX_SOUND_FILE_BYTES) {
        return FileError(name, file,
                         "the file is " + std::to_string(size >> 20) + " MiB; sounds may be at most " +
                             std::to_string(MAX_SOUND_FILE_BYTES >> 20) + " MiB");
    }
    return {};
}

// SDL_mixer decodes a whole clip at once, so a long one (a small file at a low rate can hold
// an hour) is refused before decoding, from the length its header gives.
Status CheckDecodedSize(const std::filesystem::path& file, const std::string& name,
                        const SampleFormat& format) {
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (music == nullptr) return {};  // not readable this way; the size is checked after decoding
    double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    // At 44100 Hz and 4 bytes per frame, an hour comes to 635,040,000 bytes, about 605 MiB. When
    // SDL_mixer cannot tell the duration it returns a negative number; the estimate then passes,
    // and the check after decoding decides.
    double bytes = seconds * format.sampleRate * format.BytesPerFrame();
    if (bytes <= MAX_DECODED_CLIP_BYTES) return {};
    return FileError(name, file,
                     "plays for " + std::to_string(static_cast<int>(seconds)) + " s, more than a clip may (" +
                         std::to_string(MAX_DECODED_CLIP_BYTES >> 20) + " MiB decoded)");
}

Result<std::unique_ptr<AudioClip>> DecodeWithMixer(const std::filesystem::path& file, std::string name,
                                                   const MixerSession& mixer, SampleKeeping keeping) {
    if (Status size = CheckDecodedSize(file, name, mixer.Format()); !size) return size.GetError();
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr)
        return FileError(name, file, std::string("cannot open the file: ") + SDL_GetError());
    // The 1 hands the stream over to SDL_mixer, which closes it even when loading fails, so it
    // must not be closed here. ChunkPtr frees the samples on the early returns below.
    ChunkPtr chunk(Mix_LoadWAV_RW(stream, 1));
    if (chunk == nullptr) {
        std::string reason = IsOggFile(file) && !mixer.CanDecodeOgg()
                                 ? std::string("this SDL_mixer was built without OGG decoding")
                                 : std::string(Mix_GetError());
        return FileError(name, file, "not a sound that can be decoded: " + reason);
    }
    // The real size, in the mixer's output format, which also covers files whose length could not
    // be read beforehand.
    if (chunk->alen > MAX_DECODED_CLIP_BYTES) {
        return FileError(name, file,
                         "decodes to more than " + std::to_string(MAX_DECODED_CLIP_BYTES >> 20) + " MiB");
    }
    const SampleFormat& format = mixer.Format();
    // 176400 bytes at 4 bytes per frame are 44100 frames. The count must be taken before the
    // samples are dropped below.
    int64_t frames = format.BytesPerFrame() > 0 ? chunk->alen / format.BytesPerFrame() : 0;
    // The clip then carries a null sample pointer but still knows how long it plays.
    if (keeping == SampleKeeping::LENGTH_ONLY) chunk.reset();
    return std::make_unique<AudioClip>(std::move(name), format, frames, std::move(chunk));
}

// Without a mixer SDL_mixer decodes nothing, but SDL itself still reads WAV files, which is
// enough to know how long they play.
Result<std::unique_ptr<AudioClip>> MeasureWav(const std::filesystem::path& file, std::string name) {
    if (IsOggFile(file)) {
        return FileError(name, file, "OGG sounds need an open mixer to be decoded, and none could be opened");
    }
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &layout, &buffer, &length) == nullptr) {
        return FileError(name, file, std::string("not a WAV file that can be read: ") + SDL_GetError());
    }
    // Only the byte length is needed from here on, so the samples are released at once.
    SDL_FreeWAV(buffer);
    // This is the file's own layout, not a mixer's; 16-bit samples give 2 bytes each. Frame counts
    // can therefore differ between the two routes for the same file.
    SampleFormat format{layout.freq, layout.channels, static_cast<int>(SDL_AUDIO_BITSIZE(layout.format) / 8)};
    int64_t frames = format.BytesPerFrame() > 0 ? length / format.BytesPerFrame() : 0;
    return std::make_unique<AudioClip>(std::move(name), format, frames, nullptr);
}

}  // namespace

void ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(std::string path, SampleFormat format, int64_t frameCount, ChunkPtr samples)
    : m_Path(std::move(path)), m_Format(format), m_FrameCount(frameCount), m_Samples(std::move(samples)) {}

AudioClip::~AudioClip() = default;

double AudioClip::LengthSeconds() const {
    // 66150 frames at 44100 Hz are 1.5 s; a format without a sample rate gives 0 instead of
    // dividing by zero.
    return m_Format.sampleRate > 0 ? static_cast<double>(m_FrameCount) / m_Format.sampleRate : 0.0;
}

Result<std::unique_ptr<AudioClip>> DecodeAudioClip(const std::filesystem::path& file, std::string name,
                                                   const MixerSession* mixer, SampleKeeping keeping) {
    // Checked ahead of both routes, so a missing or oversized file gives the same error with or
    // without a mixer.
    if (Status readable = CheckReadableFile(name, file); !readable) return readable.GetError();
    if (mixer != nullptr) return DecodeWithMixer(file, std::move(name), *mixer, keeping);
    return MeasureWav(file, std::move(name));
}

AudioClipLibrary::AudioClipLibrary(std::filesystem::path root, const MixerSession* mixer,
                                   SampleKeeping keeping)
    : m_Root(std::move(root)), m_Mixer(mixer), m_Keeping(keeping) {}

AudioClipLibrary::~AudioClipLibrary() = default;

// The returned pointer belongs to the library; callers must not delete it. A failed path keeps its
// error, so asking again returns that error without touching the disk, even if the file has since
// appeared.
Result<const AudioClip*> AudioClipLibrary::Load(std::string_view path) {
    if (path.empty()) return Error{"no sound file named (the clip path is empty)"};
    auto found = m_Entries.find(path);
    if (found == m_Entries.end()) {
        std::filesystem::path file(path);
        // Absolute paths are used as given.
        if (file.is_relative()) file = m_Root / file;
        auto decoded = DecodeAudioClip(file, std::string(path), m_Mixer, m_Keeping);
        Entry entry = decoded ? Entry(std::move(decoded.Value())) : Entry(decoded.GetError());
        // The key is the path text as passed, not a normalised path: "a.wav" and "./a.wav" become
        // two entries and are decoded twice.
        found = m_Entries.emplace(std::string(path), std::move(entry)).first;
    }
    if (const auto* error = std::get_if<Error>(&found->second)) return *error;
    return static_cast<const AudioClip*>(std::get<std::unique_ptr<AudioClip>>(found->second).get());
}

// Looks in the cache and never loads. Null means either that the path was not requested yet or
// that loading it failed.
const AudioClip* AudioClipLibrary::Find(std::string_view path) const {
    auto found = m_Entries.find(path);
    if (found == m_Entries.end()) return nullptr;
    const auto* clip = std::get_if<std::unique_ptr<AudioClip>>(&found->second);
    return clip != nullptr ? clip->get() : nullptr;
}

size_t AudioClipLibrary::LoadedCount() const {
    // Entries holding an error are not counted.
    return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& entry) {
        return std::holds_alternative<std::unique_ptr<AudioClip>>(entry.second);
    }));
}

}  // namespace keldra::engine
