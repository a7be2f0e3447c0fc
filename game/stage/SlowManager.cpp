/*
 * Stores a rate per channel and refreshes the time scale on each valid SetSlow; an out-of-range
 * channel is ignored.
 */
#include "game/stage/SlowManager.h"

namespace keldra {

void SlowManager::Start() {
    m_SlowChannels.fill(1);
}

void SlowManager::SetSlow(E_SLOW_CHANNEL channel, float newRate) {
    int index = static_cast<int>(channel);
    if (index < 0 || index >= CHANNEL_COUNT) return;
    m_SlowChannels[static_cast<size_t>(index)] = newRate;
    float product = 1;
    // Rates 0.05 and 0.5 give 0.025; a single 0 stops time.
    for (float rate : m_SlowChannels) product *= rate;
    GetMutableTime().SetTimeScale(product);
}

void SlowManager::ResetSlow() {
    m_SlowChannels.fill(1);
}

}  // namespace keldra
