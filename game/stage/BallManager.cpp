/*
 * Rebuilds the ball pool for a stage and hands the new balls to the skin manager. m_Balls is the
 * one list that creation, destruction and skinning share, and callers get a reference to it, so
 * the next CreateBalls changes what they hold. The ball parent should be awake before the call;
 * otherwise the balls have no parent.
 */
#include "game/stage/BallManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"

namespace keldra {

const std::vector<engine::Ref<Ball>>& BallManager::CreateBalls() {
    ballMaxNum = BALLS_PER_STAGE;
    // The old balls go before the list is cleared, as the list is the only way to reach them here,
    // and before the template check, so a failed call leaves no old balls in use.
    DestroyBalls();
    m_Balls.clear();
    const AssetManager* assets = AssetManager::GetInstance();
    const engine::Template* ballTemplate = assets != nullptr ? assets->GetBallTemplate().get() : nullptr;
    if (ballTemplate == nullptr) {
        engine::LogError(
            "BallManager:CreateBalls: no ball template in the asset catalogue; the stage has no balls");
        return m_Balls;
    }
    engine::GameObject* parent = BallParent::ballParent.Get();
    m_Balls.reserve(static_cast<size_t>(ballMaxNum));
    for (int32_t slot = 0; slot < ballMaxNum; ++slot) {
        engine::GameObject& ball = engine::Instantiate(GetScene(), *ballTemplate);
        ball.GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, true);
        m_Balls.emplace_back(ball.GetComponent<Ball>());
    }
    ApplySelectedSkin();
    return m_Balls;
}

void BallManager::DestroyBalls() {
    for (const engine::Ref<Ball>& ball : m_Balls) {
        if (ball) GetScene().Destroy(ball->GetGameObject());
    }
}

void BallManager::ApplySelectedSkin() const {
    SkinManager* skins = SkinManager::GetInstance();
    if (skins == nullptr) return;
    std::vector<engine::Ref<engine::GameObject>> objects;
    objects.reserve(m_Balls.size());
    for (const engine::Ref<Ball>& ball : m_Balls) {
        if (ball) objects.emplace_back(ball->GetGameObject());
    }
    // The new objects are handed over first, so the selected skin is applied to this pool and not
    // to the destroyed one.
    skins->SetBall(std::move(objects));
    if (const UserDataManager* record = UserDataManager::GetInstance())
        skins->SetSkin(E_SKIN_TYPE::BALL, record->GetSelectedSkinIndex(E_SKIN_TYPE::BALL));
}

}  // namespace keldra
