#pragma once
// One flying coin image: it waits its turn hidden, springs out 100 canvas units in a random
// direction (slowing down), then is sucked along a curve into the target (speeding up), and
// tells its listeners when it arrives. It stands for up to 10 coins. Everything runs on real
// time, so the flight keeps its speed in slow motion and while the game is frozen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace keldra {

enum class E_GET_COIN_STATE : int { WAIT = 0, SPREAD = 1, VACUUM = 2, END = 3 };

class UiGetCoinEffect : public engine::Component {
public:
    // How far (canvas units) a coin scatters from its start.
    static constexpr float SPREAD_RANGE = 100.0f;

    // The coin image's rect (set in the coin template); its anchored position is the coin's place.
    engine::Ref<engine::RectTransform> m_RectTransform;

    engine::Event<UiGetCoinEffect&> m_OnFinishEffect;

    void CoinInitialize(int value, engine::Vec2 startPosition, engine::Vec2 endPosition, float effectTime,
                        float waitTime);
    int GetCoinValue() const { return m_Value; }
    E_GET_COIN_STATE GetState() const { return m_State; }
    engine::Vec2 GetPosition() const;
    engine::Vec2 GetSpreadPosition() const { return m_SpreadPosition; }
    // One frame of the coin's flight, on the frame's real duration.
    void CoinUpdate();

private:
    void SetPosition(engine::Vec2 position);
    void SetVisible(bool visible);
    void BeginVacuum();

    int m_Value = 0;
    engine::Vec2 m_StartPosition;
    engine::Vec2 m_EndPosition;
    float m_EffectTime = 0;
    float m_EffectTimeHalf = 0;
    E_GET_COIN_STATE m_State = E_GET_COIN_STATE::WAIT;
    float m_Timer = 0;
    engine::Vec2 m_SpreadPosition;
    engine::Vec2 m_BezierControlPosition;
};

}  // namespace keldra

namespace keldra::engine {
template <>
struct EnumNames<keldra::E_GET_COIN_STATE> {
    static constexpr std::pair<const char*, keldra::E_GET_COIN_STATE> VALUES[] = {
        {"WAIT", keldra::E_GET_COIN_STATE::WAIT},
        {"SPREAD", keldra::E_GET_COIN_STATE::SPREAD},
        {"VACUUM", keldra::E_GET_COIN_STATE::VACUUM},
        {"END", keldra::E_GET_COIN_STATE::END}};
};
}  // namespace keldra::engine
