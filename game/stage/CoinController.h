#pragma once
// A pick-up of a stage: a coin or the key. A ball that touches it collects it once: the visible
// part spins fast for half a second, "se_charin" plays, and the pick-up goes. Coins collected in
// the level are counted in nowGetCoin and paid at level clear (ten each); a collected key sets
// gettedKey, which the result screen turns into a stored key, and tells the in-game screen at
// once (UiInGameCallbacks::keyGet) so its key gauge slides in.
//
// Content (prefabs/Coin.json, prefabs/Key.json): the root carries a trigger collider and this
// component; `coin` is the visible child that spins (a coin always, a key once collected) or
// bobs (a key waiting). The bob runs along the child's parent's local z axis, so a key's visible
// part sits under a pivot turned to make that axis the screen's up.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace keldra {

class CoinController : public engine::Component {
public:
    static constexpr int DEFAULT_ROTATE_SPEED = 80;
    static constexpr int COLLECTED_ROTATE_SPEED = 3000;
    // The fast spin shows this long before the pick-up goes.
    static constexpr float HIDE_DELAY = 0.5f;

    engine::Ref<engine::GameObject> coin;
    bool isKey = false;
    bool entered = false;
    // Degrees per second about the visible part's own y axis.
    int rotateSpeed = DEFAULT_ROTATE_SPEED;

    // Coins collected in the level being played; whichever pick-up of a new stage is enabled
    // first starts the count again.
    static inline int32_t nowGetCoin = 0;
    static inline bool gettedKey = false;

    // The coins collected since the last call, and the count starts again: the reward of a
    // cleared level takes them.
    static int32_t TakeCollectedCoins();

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void Collect();
};

}  // namespace keldra
