#pragma once
// Resampled copies of clips, one per (clip, pitch), made the first time a clip plays at that
// pitch and kept for the next time. The cache holds a byte budget: past it, the least recently
// used copies that are not being heard are freed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace keldra::engine {

constexpr size_t DEFAULT_PITCH_CACHE_BYTES = 16u << 20;

class PitchedChunkCache {
public:
    using IsHeard = std::function<bool(const Mix_Chunk*)>;

    explicit PitchedChunkCache(size_t byteBudget = DEFAULT_PITCH_CACHE_BYTES);
    ~PitchedChunkCache();
    PitchedChunkCache(const PitchedChunkCache&) = delete;
    PitchedChunkCache& operator=(const PitchedChunkCache&) = delete;

    // The clip's samples played `pitch` times faster, or null when the clip keeps no 16-bit
    // samples. The copy stays valid until a later Get evicts it (never while `isHeard` says
    // it plays) or the cache goes.
    Mix_Chunk* Get(const AudioClip& clip, float pitch, const IsHeard& isHeard);

    size_t Bytes() const { return m_Bytes; }
    size_t Count() const { return m_Entries.size(); }

private:
    struct Entry {
        const AudioClip* clip = nullptr;
        float pitch = 1;
        std::vector<int16_t> samples;
        ChunkPtr chunk;  // borrows `samples`; declared after them so it goes first
        uint64_t lastUse = 0;
    };
    void Evict(const Entry* keep, const IsHeard& isHeard);

    std::vector<std::unique_ptr<Entry>> m_Entries;
    size_t m_ByteBudget;
    size_t m_Bytes = 0;
    uint64_t m_UseCounter = 0;
};

}  // namespace keldra::engine
