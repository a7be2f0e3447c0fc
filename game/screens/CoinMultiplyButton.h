#pragma once
// The result screen's offer of the level's coins multiplied for watching a rewarded advert. It
// shows the multiplier and the multiplied amount; while its countdown runs, each new loop of its
// animation lowers the multiplier by one, down to a minimum, so the offer shrinks as the player
// hesitates.
//
// Content: a looping clip on m_Animation with an event at its start calling OnLoopStart(), the
// two labels, the coin image (where the coin flight starts) and the button, whose press the
// result screen listens to.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Button;
class LegacyAnimation;
class RectTransform;
class Text;
}  // namespace keldra::engine

namespace keldra {

class CoinMultiplyButton : public engine::Component {
public:
    struct Info {
        bool Active = false;
        int32_t MultiplyRate = 1;
        int32_t BaseCoin = 0;
        bool IsCountDown = false;
        int32_t MinMultiplyRate = 1;
    };

    engine::Ref<engine::Text> m_MultiplyRateText;
    engine::Ref<engine::Text> m_NumCoinText;
    engine::Ref<engine::LegacyAnimation> m_Animation;
    engine::Ref<engine::RectTransform> m_CoinRectTransform;
    engine::Ref<engine::Button> m_Button;

    // Shows or hides the button, then takes the base, the starting rate (labels redrawn), the
    // minimum and whether it may count down, in that order.
    void Set(const Info& info);

    void ActivateButton();
    void DeactivateButton();
    // Lets each loop start lower the rate; starting twice still lowers it once per loop.
    void StartCountDown();
    void StopCountDown();
    // Called by the loop clip's event at the start of every loop.
    void OnLoopStart();

    // The coin image, whose canvas position starts the coin flight.
    engine::RectTransform* GetCoinImagePosition() const;

    int32_t GetMultiplyRate() const { return m_MultiplyRate; }
    void SetMultiplyRate(int32_t rate);
    bool IsCountingDown() const { return static_cast<bool>(m_LoopStartEvent); }

private:
    void CountDownStep();
    void Redraw();

    int32_t m_MultiplyRate = 1;
    int32_t m_BaseCoin = 0;
    bool m_IsCountDown = false;
    int32_t m_MinMultiplyRate = 1;
    std::function<void()> m_LoopStartEvent;
};

}  // namespace keldra
