#pragma once
// Sound files made by the tests themselves, in a folder of their own.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace keldra::testing {

inline void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file holding `frames` frames of a quiet tone.
inline void WriteWav(const std::filesystem::path& file, int sampleRate, int channels, int frames) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);  // size of the format block
    WriteLittleEndian(out, 1, 2);   // PCM
    WriteLittleEndian(out, static_cast<uint32_t>(channels), 2);
    WriteLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    WriteLittleEndian(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    WriteLittleEndian(out, static_cast<uint32_t>(channels * 2), 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (int frame = 0; frame < frames; ++frame) {
        auto sample = static_cast<int16_t>(3000 * std::sin(frame * 0.05));
        for (int channel = 0; channel < channels; ++channel)
            WriteLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A small OGG Vorbis file made for these tests: a quarter of a second of tone, mono, 22050 Hz.
inline std::filesystem::path OggFixture() {
    return std::filesystem::path(KELDRA_TEST_DIR) / "engine/audio/fixtures/quarter_second.ogg";
}

}  // namespace keldra::testing
