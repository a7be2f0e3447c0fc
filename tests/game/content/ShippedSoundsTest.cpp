// The shipped sounds: every name the game's sound table or the shipped content plays has a bank
// whose clip is a short mono 44.1 kHz 16-bit WAV that the mixer decodes, none reaches full
// scale, their loudness matches, and every scene's sound system registers the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerSession.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "game/core/AudioSystem.h"

namespace keldra {
namespace {

namespace fs = std::filesystem;

// Checks the shipped sounds from two sides: through the engine's bank loader and mixer, and by
// reading the WAV bytes directly. The fixture first gathers bank names and clip paths from the
// sound table, the bank folder and all content JSON, and most tests then walk those collections.
// The direct reader supplies the samples for the format, peak and loudness checks. The scene check
// works on the JSON alone and compares each sound system's startup list with the table.
const fs::path CONTENT = engine::DefaultContentRoot();
constexpr int SAMPLE_RATE = 44100;
constexpr double SHORTEST_SECONDS = 0.05;
constexpr double LONGEST_SECONDS = 2.0;
// Leaves room for the longest clip allowed: 2 s of mono 16-bit sound at 44100 Hz is 176400 bytes
// of samples, against a limit of 204800.
constexpr std::uintmax_t LARGEST_FILE_BYTES = 200 * 1024;
// Half a decibel below full scale: the mastering ceiling is -1 dBFS.
const double PEAK_LIMIT = 32767 * std::pow(10.0, -0.5 / 20);
constexpr double LOUDNESS_WINDOW_SECONDS = 0.1;
constexpr double LOUDNESS_TOLERANCE_DB = 4.0;

// What ReadWav found, with samples as signed 16-bit values in file order. The zeros mean "not read
// yet", and the reader relies on that for the bit depth.
struct WavFile {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

// Builds the value from the last byte down to the first, so the bytes 44 AC 00 00 (hex) give
// 0xAC44 = 44100. The caller must make sure that count bytes exist from the given position, and
// count may be at most 4.
uint32_t LittleEndian(const std::vector<unsigned char>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

// Reads the RIFF chunks of a WAV file; nothing when it is not one or a chunk runs past the end.
std::optional<WavFile> ReadWav(const fs::path& file) {
    // A file that cannot be opened leaves the byte list empty, which the size test below turns
    // into "nothing".
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return std::nullopt;
    WavFile wav;
    bool sawFormat = false, sawData = false;
    // Each chunk starts with a 4-byte id and a 4-byte size, so the loop runs only while a whole
    // 8-byte header is left. Chunks with other ids are stepped over.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        size_t size = LittleEndian(bytes, at + 4, 4);
        size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            // Offsets within the format chunk: format code at 0, channels at 2, sample rate at 4
            // and bits per sample at 14. The byte rate and block size in between are not needed.
            wav.format = static_cast<int>(LittleEndian(bytes, body, 2));
            wav.channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(LittleEndian(bytes, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(LittleEndian(bytes, body + 14, 2));
            sawFormat = true;
        } else if (id == "data" && wav.bitsPerSample == 16) {
            // Reached only after a format chunk has announced 16 bits, so other depths, or data
            // placed ahead of the format, leave sawData false and the file is refused. An odd last
            // byte is ignored.
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(LittleEndian(bytes, body + i, 2)));
            sawData = true;
        }
        // RIFF chunks are padded to an even length and the size does not count the padding: a
        // 5-byte chunk moves the position on by 6. Without this the next id would be read one byte
        // early.
        at = body + size + (size & 1);
    }
    if (!sawFormat || !sawData) return std::nullopt;
    return wav;
}

// RMS of the loudest window, in dB below full scale.
double LoudestWindowDb(const std::vector<int16_t>& samples, int sampleRate) {
    // At 44100 Hz the window is 4410 samples.
    const size_t window = static_cast<size_t>(LOUDNESS_WINDOW_SECONDS * sampleRate);
    double total = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double value = samples[i] / 32767.0;
        total += value * value;
        // Running sum of squares: once the window is full, each new sample pushes out the one a
        // window earlier. At index 4410 the sample at index 0 leaves, so the cost stays linear in
        // the clip's length.
        if (i >= window) {
            double old = samples[i - window] / 32767.0;
            total -= old * old;
        }
        loudest = std::max(loudest, total);
    }
    // The divisor is the full window even for a shorter clip, so a steady 0.05 s sound reads about
    // 3 dB lower than the same sound lasting 0.1 s. The floor of 1e-12 keeps silence at -120 dB
    // instead of taking the logarithm of zero.
    return 10 * std::log10(std::max(loudest / static_cast<double>(window), 1e-12));
}

// Every text value anywhere in a JSON tree.
void CollectTexts(const nlohmann::json& json, std::vector<std::string>& out) {
    // Iterating a JSON object visits its values and not its keys, so field names are not
    // collected. Numbers, booleans and null add nothing.
    if (json.is_string()) out.push_back(json.get<std::string>());
    if (json.is_structured())
        for (const auto& child : json) CollectTexts(child, out);
}

std::vector<fs::path> ContentJsonFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A file that cannot be read records a failure and gives null JSON, in which the collectors find
// nothing, so the remaining files are still visited.
nlohmann::json ReadContent(const fs::path& file) {
    auto document = engine::ReadJsonFile(file);
    EXPECT_TRUE(document) << document.ErrorMessage();
    return document ? document.Value().Raw() : nlohmann::json{};
}

// Tells clip files from bank names, which carry no extension. An .ogg counts as a clip here,
// though the format test accepts only what ReadWav can read.
bool IsClipPath(const std::string& path) {
    return path.ends_with(".wav") || path.ends_with(".ogg");
}

// Gathers the names once per test, before its body runs, so a newly added bank or content file is
// covered without editing the tests.
class ShippedSoundsTest : public ::testing::Test {
protected:
    ShippedSoundsTest() : m_Runtime(engine::RuntimeOptions{CONTENT}) {
        // Bank names: the game's sound table, every bank file, and every bank any content names.
        for (const char* name : AudioNameDefinition::ALL) m_BankNames.insert(name);
        for (const auto& entry : fs::directory_iterator(CONTENT / "sounds/banks"))
            if (entry.path().extension() == ".json") m_BankNames.insert(entry.path().stem().string());
        for (const fs::path& file : ContentJsonFiles()) {
            std::vector<std::string> texts;
            CollectTexts(ReadContent(file), texts);
            for (const std::string& text : texts) {
                // "sounds/banks/se_button" adds the bank name "se_button", while a text ending in
                // .wav or .ogg is noted as a clip together with the file that names it. The clip
                // test comes first, so a clip is never taken for a bank.
                if (!text.starts_with("sounds/")) continue;
                if (IsClipPath(text))
                    m_ClipUsers[text].insert(fs::relative(file, CONTENT).string());
                else if (text.starts_with("sounds/banks/"))
                    m_BankNames.insert(text.substr(std::string("sounds/banks/").size()));
            }
        }
    }

    engine::Runtime m_Runtime;
    // A set, because the same bank usually turns up in more than one of the sources.
    std::set<std::string> m_BankNames;
    // Clip path -> the content files that name it (banks and audio sources alike).
    std::map<std::string, std::set<std::string>> m_ClipUsers;
};

TEST_F(ShippedSoundsTest, EveryPlayedNameHasABankWhoseClipTheMixerDecodes) {
    auto mixer = engine::MixerSession::Open(engine::MixerDriver::DUMMY, {});
    ASSERT_TRUE(mixer) << mixer.ErrorMessage();
    // The table's names were all put into the set, so a smaller set would mean that the table
    // repeats a name.
    ASSERT_GE(m_BankNames.size(), std::size(AudioNameDefinition::ALL));
    for (const std::string& name : m_BankNames) {
        SCOPED_TRACE(name);
        auto bank = m_Runtime.Templates().LoadAsset<AudioBank>("sounds/banks/" + name);
        ASSERT_TRUE(bank) << bank.ErrorMessage();
        const AudioBank& loaded = *bank.Value();
        // The bank must answer to the name of its file, since the game plays sounds by name and
        // not by path.
        EXPECT_EQ(loaded.m_Name, name);
        EXPECT_GT(loaded.m_Volume, 0.0f) << "a bank that can never be heard";
        ASSERT_TRUE(IsClipPath(loaded.m_AudioClip)) << loaded.m_AudioClip;
        // Only the length is asked for. The mixer session has to stay open through the loop, as
        // each decode is handed its pointer.
        auto clip = engine::DecodeAudioClip(CONTENT / loaded.m_AudioClip, loaded.m_AudioClip,
                                            mixer.Value().get(), engine::SampleKeeping::LENGTH_ONLY);
        ASSERT_TRUE(clip) << clip.ErrorMessage();
        EXPECT_GE(clip.Value()->LengthSeconds(), SHORTEST_SECONDS);
    }
}

TEST_F(ShippedSoundsTest, ClipsAreSmallMono44kHz16BitWavsThatNeverReachFullScale) {
    // The fixture noted only clip paths under "sounds/"; this adds whatever else a bank points to.
    // A bank that does not load is passed over here because the bank test reports it.
    for (const std::string& name : m_BankNames) {
        auto bank = m_Runtime.Templates().LoadAsset<AudioBank>("sounds/banks/" + name);
        if (bank) m_ClipUsers[bank.Value()->m_AudioClip].insert("sounds/banks/" + name + ".json");
    }
    ASSERT_FALSE(m_ClipUsers.empty());
    for (const auto& [clip, users] : m_ClipUsers) {
        // Each entry was created by inserting a user, so there is always a first one to name.
        SCOPED_TRACE(clip + " (named by " + *users.begin() + ")");
        const fs::path file = CONTENT / clip;
        ASSERT_TRUE(fs::is_regular_file(file)) << "no such sound file";
        EXPECT_LE(fs::file_size(file), LARGEST_FILE_BYTES);
        auto wav = ReadWav(file);
        ASSERT_TRUE(wav) << "not a readable WAV file";
        EXPECT_EQ(wav->format, 1) << "PCM";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->sampleRate, SAMPLE_RATE);
        EXPECT_EQ(wav->bitsPerSample, 16);
        // Samples divided by rate is the length only for one channel at the expected rate, which
        // the checks above report on.
        double seconds = static_cast<double>(wav->samples.size()) / SAMPLE_RATE;
        EXPECT_GE(seconds, SHORTEST_SECONDS);
        EXPECT_LE(seconds, LONGEST_SECONDS);
        int peak = 0;
        // Taken as an int, the lowest sample -32768 has the absolute value 32768, which a 16-bit
        // value could not hold.
        for (int16_t sample : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        // The limit comes to about 30934 of 32767, while a file mastered to a -1 dBFS peak reaches
        // about 29204.
        EXPECT_LT(peak, PEAK_LIMIT) << "the sound reaches full scale and will clip";
    }
}

TEST_F(ShippedSoundsTest, LoudnessMatchesAcrossTheSounds) {
    std::map<std::string, double> loudness;
    for (const std::string& name : m_BankNames) {
        auto bank = m_Runtime.Templates().LoadAsset<AudioBank>("sounds/banks/" + name);
        ASSERT_TRUE(bank) << bank.ErrorMessage();
        auto wav = ReadWav(CONTENT / bank.Value()->m_AudioClip);
        ASSERT_TRUE(wav) << bank.Value()->m_AudioClip;
        // Measured on the file itself, without the bank's volume, so a sound may be made quieter
        // through its bank and still match.
        loudness[name] = LoudestWindowDb(wav->samples, wav->sampleRate);
    }
    std::vector<double> levels;
    for (const auto& [name, level] : loudness) levels.push_back(level);
    // Only the middle element has to be in its sorted place; with an even count this is the upper
    // of the two middle values. The median is used so that one sound far off does not shift the
    // level the others are compared with.
    std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
    const double median = levels[levels.size() / 2];
    for (const auto& [name, level] : loudness)
        EXPECT_NEAR(level, median, LOUDNESS_TOLERANCE_DB)
            << name << ": master the file to the others' loudness (a sound meant to be quieter says so "
            << "with its bank's m_Volume)";
}

// Collects the m_StartupBanks lists of every AudioSystem component in a template tree.
void CollectStartupBanks(const nlohmann::json& json, std::vector<std::set<std::string>>& out) {
    // The object test must come first, because asking an array or a plain value for a key throws.
    if (json.is_object() && json.value("type", "") == "AudioSystem") {
        std::set<std::string> names;
        const auto fields = json.value("fields", nlohmann::json::object());
        // Only the last part of a path is kept, so "sounds/banks/se_button" is compared as
        // "se_button". A component without the list still adds an empty set, which then fails for
        // each name in the table.
        for (const auto& bank : fields.value("m_StartupBanks", nlohmann::json::array()))
            if (bank.is_string()) names.insert(fs::path(bank.get<std::string>()).filename().string());
        out.push_back(std::move(names));
    }
    // The search goes on below a match as well, so sound systems on nested child objects are
    // found.
    if (json.is_structured())
        for (const auto& child : json) CollectStartupBanks(child, out);
}

TEST_F(ShippedSoundsTest, EverySceneSoundSystemRegistersTheWholeSoundTable) {
    size_t systems = 0;
    for (const auto& entry : fs::directory_iterator(CONTENT / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::vector<std::set<std::string>> banks;
        CollectStartupBanks(ReadContent(entry.path()), banks);
        for (const auto& registered : banks) {
            ++systems;
            for (const char* name : AudioNameDefinition::ALL)
                EXPECT_TRUE(registered.contains(name))
                    << entry.path().filename() << ": its AudioSystem does not register " << name
                    << ", so playing it is silently nothing";
        }
    }
    // Without this the test would pass on scenes that have no sound system at all, as the loops
    // would have nothing to check.
    EXPECT_GE(systems, 1u) << "no scene carries an AudioSystem";
}

}  // namespace
}  // namespace keldra
