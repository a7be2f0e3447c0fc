#pragma once
// Where the player record and the skin catalogue reach classes of the stage, the screens and the
// services. The app wires each hook to the real class at start-up; a hook left empty does nothing
// (TakeCollectedCoins then gives 0), so the player code runs and is tested on its own.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace keldra {

struct PlayerHooks {
    PlayerHooks() = delete;

    // Called once at start-up, before any stage exists. Must fix the class-wide switches, the same
    // for every test group, in this order:
    //   StageManager.ballLimit = true, Ball.orbitSupport = true, StageManager.coinIs = true,
    //   AssetManager.hasBossStage = true, StageManager.tutorialDrawable = true,
    //   UiResult.overPlayersTextIs = true, StageManager.stageColorVariation = true,
    //   StageManager.smallBall = true, StageManager.goalOnce = true, StageManager.goalColorChange = true,
    //   StageManager.keyIs = true, StageManager.ballHideInGoal = true, Goal.keyLong = true,
    //   Spring.autoBall = false, (UserDataManager.forcePresent = true is set by the player record
    //   itself), AdManager.adInterval = 10.
    // The reward rules read StageManager.coinIs and AssetManager.hasBossStage as the true they are
    // fixed to here.
    static inline std::function<void()> ApplyFeatureSwitches;

    // Called once at start-up after the record has loaded: registers the daily reminder
    // notifications (the notification service's InitNotification).
    static inline std::function<void()> RegisterNotifications;

    // Must return CoinController.nowGetCoin (coins picked up in the stage just cleared) and reset
    // it to 0. Called once per cleared level while the reward is computed.
    static inline std::function<int32_t()> TakeCollectedCoins;

    // For one ball of SkinManager's ball list: Ball.SetSkinTemplate with the named skin template.
    static inline std::function<void(engine::GameObject& ball, const std::string& skinTemplate)>
        ApplyBallSkin;

    // Must set the shared wall texture Wall.nowWallTex, which walls read when they set up their
    // look: the texture of the named sprite, or nothing for "" (walls then stay untextured).
    static inline std::function<void(const std::string& wallTexture)> SetWallTexture;

    // On the background object: Background.SetSkinMaterial with the named material.
    static inline std::function<void(engine::GameObject& background, const std::string& material)>
        ApplyBackgroundMaterial;

    // On the background object: Background.SetRandomColor / Background.SetColor.
    static inline std::function<void(engine::GameObject& background)> SetRandomBackgroundColor;
    static inline std::function<void(engine::GameObject& background, engine::Color color)> SetBackgroundColor;

    // Empties every hook (tests, and an app that re-wires them).
    static void Reset() {
        ApplyFeatureSwitches = nullptr;
        RegisterNotifications = nullptr;
        TakeCollectedCoins = nullptr;
        ApplyBallSkin = nullptr;
        SetWallTexture = nullptr;
        ApplyBackgroundMaterial = nullptr;
        SetRandomBackgroundColor = nullptr;
        SetBackgroundColor = nullptr;
    }
};

}  // namespace keldra
