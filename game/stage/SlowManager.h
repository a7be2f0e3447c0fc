#pragma once
// The game speed. Independent reasons to slow down (drawing a stroke, a frozen tutorial, a
// skip advert) each own a channel; the engine's time scale is the product of all channels.
#include <array>

#include "game/core/Singleton.h"

namespace keldra {

class SlowManager : public Singleton<SlowManager> {
public:
    enum class E_SLOW_CHANNEL : int { INPUT = 0, TUTORIAL = 1, AD = 2, SHOP = 3 };
    static constexpr int CHANNEL_COUNT = 4;

    void SetSlow(E_SLOW_CHANNEL channel, float newRate);
    // Every channel back to 1; the time scale keeps its value until the next SetSlow.
    void ResetSlow();
    float GetChannel(E_SLOW_CHANNEL channel) const { return m_SlowChannels[static_cast<size_t>(channel)]; }

protected:
    void Start() override;

private:
    std::array<float, CHANNEL_COUNT> m_SlowChannels{1, 1, 1, 1};
};

}  // namespace keldra
