/*
 * Runs one box from its waiting wobble to its opened content. The controller calls Init at each
 * showing; a press then asks the controller to take a key and draw a value, and the sign of that
 * value picks the prize or the coins to reveal. The payout happens at once, while the tweens only
 * show it.
 */
#include "game/screens/TreasureBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/TreasureBoxController.h"
#include "game/screens/UiManager.h"

namespace keldra {

void TreasureBox::Init(TreasureBoxController& treasure, const std::string& prizeI) {
    StartWobble();
    treasureBoxController = treasure;
    if (prizeImage) prizeImage->SetSprite(prizeI);
    if (box) box->SetActive(true);
    if (prize) prize->SetActive(false);
    if (coin) coin->SetActive(false);
    opened = false;
    // An earlier opening left the closed box shrunk to zero, so its scale has to be restored.
    if (box) box->GetTransform().SetLocalScale(engine::Vec3::One());
}

// A showing starts the wobble afresh; each box waits its own while, so they never move together.
void TreasureBox::StartWobble() {
    engine::Transform& self = GetTransform();
    engine::TweenSystem* tweens = engine::FindTweenSystem(self);
    if (tweens == nullptr) return;
    tweens->KillTweensOf(GetGameObject());
    // A killed punch may stop at a tilt, which the new one would otherwise start from.
    self.SetLocalRotation(engine::Quat::Identity());
    float pause = engine::SharedRandom().Range(PAUSE_MIN, PAUSE_MAX);
    tweens->CreateSequence()
        .Append(engine::TweenPunchRotation(self, {0, 0, WOBBLE_DEGREES}, WOBBLE_TIME, 10, 1))
        .Append(engine::TweenPunchRotation(self, {0, 0, 0}, pause, 10, 1))
        .SetLoops(-1)
        .LinkTo(GetGameObject());
}

void TreasureBox::PushBox() {
    // The controller's PushBox takes a key without checking, so this test keeps the count from
    // going below zero and a box from paying twice.
    if (TreasureBoxController::keyCount <= 0 || opened || !treasureBoxController) return;
    if (box) {
        engine::Transform& closed = box->GetTransform();
        engine::TweenPunchRotation(closed, {0, 0, OPEN_DEGREES}, OPEN_TIME, 10, 1);
        engine::TweenScale(closed, engine::Vec3{0, 0, 0}, OPEN_TIME).SetEase(engine::Ease::IN_BACK);
    }
    opened = true;
    int32_t value = treasureBoxController->PushBox();
    engine::GameObject* reveal = nullptr;
    // The only negative content is PRIZE (-1); when every skin is owned it has been replaced, so
    // this branch is not reached.
    if (value < 0) {
        reveal = prize.Get();
        if (prize) prize->SetActive(true);
        treasureBoxController->PrizeGet();
    } else {
        engine::Vec2 from;
        const UiManager* ui = UiManager::GetInstance();
        if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
            ui != nullptr && rect != nullptr)
            from = ui->ConvertToCanvasPosition(*rect);
        treasureBoxController->CoinGet(value, from);
        if (coinTex) {
            coinTex->SetText(std::to_string(value));
            coinTex->m_BestFit = true;
        }
        reveal = coin.Get();
        if (coin) coin->SetActive(true);
    }
    if (reveal == nullptr) return;
    engine::Transform& shown = reveal->GetTransform();
    shown.SetLocalScale(engine::Vec3{0, 0, 0});
    // The content starts growing 0.4 seconds in, while the box is still in the last tenth of its
    // 0.5 second shrink.
    engine::TweenScale(shown, engine::Vec3::One(), REVEAL_TIME)
        .SetEase(engine::Ease::OUT_BACK)
        .SetDelay(REVEAL_DELAY);
}

}  // namespace keldra
