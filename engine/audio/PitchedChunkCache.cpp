/*
 * Keeps resampled copies of clips, one for each clip and pitch, so that a repeated pitch costs
 * only a search. Get returns a stored copy or makes one, then Evict drops the least recently used
 * copies until the byte budget is met. The cache owns the returned chunk, and a later Get may free
 * it unless isHeard reports it in use.
 */
#include "engine/audio/PitchedChunkCache.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/Resample.h"

namespace keldra::engine {

PitchedChunkCache::PitchedChunkCache(size_t byteBudget) : m_ByteBudget(byteBudget) {}

PitchedChunkCache::~PitchedChunkCache() = default;

Mix_Chunk* PitchedChunkCache::Get(const AudioClip& clip, float pitch, const IsHeard& isHeard) {
    for (auto& entry : m_Entries) {
        if (entry->clip == &clip && entry->pitch == pitch) {
            entry->lastUse = ++m_UseCounter;
            return entry->chunk.get();
        }
    }
    const Mix_Chunk* source = clip.Chunk();
    // The resampling below reads 16-bit samples, so other sample sizes are turned away.
    if (source == nullptr || clip.Format().bytesPerSample != 2 || clip.Format().channelCount <= 0)
        return nullptr;

    std::vector<int16_t> original(source->alen / sizeof(int16_t));
    std::memcpy(original.data(), source->abuf, original.size() * sizeof(int16_t));
    auto entry = std::make_unique<Entry>();
    entry->clip = &clip;
    entry->pitch = pitch;
    entry->samples = ResampleForPitch(original, clip.Format().channelCount, pitch);
    size_t bytes = entry->samples.size() * sizeof(int16_t);
    // The chunk points into entry->samples without copying them, so the samples must stay in place
    // as long as the chunk is used.
    entry->chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry->samples.data()), static_cast<Uint32>(bytes)));
    if (entry->chunk == nullptr) return nullptr;
    entry->lastUse = ++m_UseCounter;
    m_Bytes += bytes;
    Mix_Chunk* made = entry->chunk.get();
    m_Entries.push_back(std::move(entry));
    Evict(m_Entries.back().get(), isHeard);
    return made;
}

// With a budget of 100 bytes, an idle 60-byte copy and a new 50-byte one make 110; the older goes
// and 50 remain. The new copy is passed as keep, so it survives even when it alone exceeds the
// budget.
void PitchedChunkCache::Evict(const Entry* keep, const IsHeard& isHeard) {
    while (m_Bytes > m_ByteBudget) {
        auto oldest = m_Entries.end();
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
            const Entry& entry = **it;
            if (&entry == keep || (isHeard && isHeard(entry.chunk.get()))) continue;
            if (oldest == m_Entries.end() || entry.lastUse < (*oldest)->lastUse) oldest = it;
        }
        if (oldest == m_Entries.end()) return;  // everything left is in use: over budget for now
        m_Bytes -= (*oldest)->samples.size() * sizeof(int16_t);
        m_Entries.erase(oldest);
    }
}

}  // namespace keldra::engine
