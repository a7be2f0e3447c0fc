#pragma once
// The screen of a cleared level. The state machine gives it the coin balance before it comes up
// and moves on to the next stage when it raises m_OnFinishResult (after its animations, coin
// flights and the player's choices have been applied).
#include <cstdint>

#include "engine/core/Event.h"
#include "game/screens/UiObject.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

class UiResult : public UiObject, public UiResultCallbacks {
public:
    engine::Event<> m_OnFinishResult;

    void SetUserCoin(int32_t coin) { m_UserCoin = coin; }
    int32_t GetUserCoin() const { return m_UserCoin; }

private:
    int32_t m_UserCoin = 0;
};

}  // namespace keldra
