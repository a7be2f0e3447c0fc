/*
 * Runs a pick-up from waiting to collected: a ball's touch updates the shared counters, speeds up
 * the spin and starts a timer that hides the object. The coin count and key flag are static,
 * shared by all pick-ups.
 */
#include "game/stage/CoinController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/AudioSystem.h"
#include "game/core/Definition.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

int32_t CoinController::TakeCollectedCoins() {
    // Reading and clearing together keeps the same coins from being paid twice.
    int32_t taken = nowGetCoin;
    nowGetCoin = 0;
    return taken;
}

void CoinController::OnEnable() {
    nowGetCoin = 0;
    gettedKey = false;
}

void CoinController::Update() {
    if (!coin) return;
    engine::Transform& visible = coin->GetTransform();
    // Coins spin from the start, but a key bobs until the shared flag is set.
    if (!isKey || gettedKey) {
        visible.Rotate({0, static_cast<float>(rotateSpeed) * GetTime().DeltaTime(), 0});
        return;
    }
    // A waiting key bobs between 0 and 0.2 below its rest.
    auto bob = static_cast<float>(-(std::sin(4 * GetTime().GameTime()) + 1) / 10);
    visible.SetLocalPosition({0, 0, bob});
}

void CoinController::OnTriggerEnter2D(engine::GameObject& other) {
    // The object stays active during its final spin, so entered stops a second touch from counting
    // again.
    if (entered || !other.CompareTag(Definition::PLAYER_TAG)) return;
    Collect();
}

void CoinController::Collect() {
    rotateSpeed = COLLECTED_ROTATE_SPEED;
    entered = true;
    if (isKey) {
        gettedKey = true;
        if (UiInGameCallbacks::keyGet) UiInGameCallbacks::keyGet();
    } else {
        nowGetCoin += 1;
    }
    // The delay runs on scaled game time. At 3000 degrees per second, half a second shows about
    // four turns.
    GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), HIDE_DELAY, engine::TimeKind::SCALED,
                                [self = engine::Ref<CoinController>(this)] {
                                    if (self) self->GetGameObject().SetActive(false);
                                });
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(AudioNameDefinition::SE_CHARIN);
}

}  // namespace keldra
