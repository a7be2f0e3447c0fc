#pragma once
// Answers questions about the skin catalogue (how many skins, which setup, which price) and
// applies a chosen skin to the balls, the walls or the background. Which skins the player owns
// and has selected lives in the player record (UserDataManager).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/core/SkinTypes.h"
#include "game/player/SkinListSetup.h"

namespace keldra {

class SkinManager : public Singleton<SkinManager> {
public:
    // Price given for a skin the price list has no entry for: no balance reaches it.
    static constexpr int32_t UNAFFORDABLE_PRICE = INT32_MAX;

    // The catalogue, set once at start; without one every kind has no skins.
    void SetSkinListSetup(std::shared_ptr<const SkinListSetup> setup) { m_SkinListSetup = std::move(setup); }
    const SkinListSetup* GetSkinListSetup() const { return m_SkinListSetup.get(); }
    // The balls of the current stage, replaced whenever the stage's balls are made.
    void SetBall(std::vector<engine::Ref<engine::GameObject>> balls) { m_Ball = std::move(balls); }
    void SetBackground(engine::Ref<engine::GameObject> background) { m_Background = std::move(background); }

    // Skins of that kind; 0 for a value that is not a kind.
    int32_t GetNumSkin(E_SKIN_TYPE skinType) const;
    // The setup at `index`; nothing for another kind or an index outside the list (logged).
    const ISkinSetup* GetSkinSetup(E_SKIN_TYPE skinType, int32_t index) const;
    std::span<const int32_t> GetPresentSkinPriorityIndexes() const;
    // Entry `numHaveSkins` of the price list; UNAFFORDABLE_PRICE (logged) when there is none.
    int32_t GetSkinPrice(int32_t numHaveSkins) const;
    // The price of the next skin of that kind, by the number the player owns. One price list
    // serves all three kinds.
    int32_t CalcSkinPrice(E_SKIN_TYPE skinType) const;

    // BALL: every ball of the stage takes the skin's template; WALL: the shared wall texture
    // becomes the skin's thumbnail (nothing for skin 0, the untextured wall); THEME: the
    // background takes the skin's material. Another kind, or an index outside the list (logged),
    // does nothing.
    void SetSkin(E_SKIN_TYPE skinType, int32_t index);

    // A random background colour (every new stage), or a given one.
    void BGcolor();
    void BGcolor(engine::Color color);

private:
    const std::vector<SkinSetupTheme>* ThemeList(E_SKIN_TYPE skinType) const;

    std::shared_ptr<const SkinListSetup> m_SkinListSetup;
    std::vector<engine::Ref<engine::GameObject>> m_Ball;
    engine::Ref<engine::GameObject> m_Background;
};

}  // namespace keldra
