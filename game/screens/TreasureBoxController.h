#pragma once
// The treasure panel of the result screen: a row of closed boxes, one key opens one. Each
// showing shares nine contents out among the boxes in the order they are opened (the top prize,
// a ball skin the player lacks, and eight coin amounts, 240 coins in all). With the keys used up
// the player may watch a rewarded advert for three more, or leave through the no-thanks button,
// which stores the keys left for the next time.
//
// Joining the result screen: the result screen holds the panel (its template nests
// prefabs/screens/TreasureBoxPanel, hidden) and, as it comes up, calls OnResultShown(), which
// books a key picked up in the level and shows the panel from three keys held. The panel pays
// its coins at once and flies them to the result screen's coin counter (userCoinPosition; the
// panel's own coin icon while no result screen says where that is).
//
// Content: `boxes` (at most nine), `topprize` (the prize's thumbnail over the boxes), `keys` (a
// filled image, a third per key), `rewardButton` (the three-keys offer, with a Button calling
// PushReward()), `prizeCoin` (shown instead when every ball skin is owned), a no-thanks Button
// calling PushNothanks().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra::engine {
class ComponentRegistry;
class Image;
class RectTransform;
class SettingsStore;
}  // namespace keldra::engine

namespace keldra {

class TreasureBox;

class TreasureBoxController : public engine::Component, public TreasureBoxKeys {
public:
    // treasureData's entry for the top prize.
    static constexpr int32_t PRIZE = -1;
    // What the prize box pays when every ball skin is owned.
    static constexpr int32_t ALL_SKINS_OWNED_COIN = 300;
    static constexpr int32_t KEYS_PER_ADVERT = 3;
    static constexpr int32_t KEYS_TO_OPEN = 3;
    // Below this level the last key always finds the prize (while the player data asks for it).
    static constexpr int32_t FORCE_PRIZE_BELOW_LEVEL = 20;

    engine::Ref<engine::Image> topprize;
    std::vector<engine::Ref<TreasureBox>> boxes;
    engine::Ref<engine::GameObject> rewardButton;
    engine::Ref<engine::Image> keys;
    engine::Ref<engine::GameObject> prizeCoin;
    // Where the coins fly while no result screen gives its counter.
    engine::Ref<engine::RectTransform> m_CoinTarget;

    std::vector<int32_t> treasureData;
    int32_t skinIndex = 0;

    // The result screen's coin counter icon in canvas coordinates; the result screen sets it.
    static inline std::function<engine::Vec2()> userCoinPosition;

    // The nine contents of a showing.
    static std::vector<int32_t> InitialTreasureData() { return {PRIZE, 15, 30, 45, 35, 25, 20, 40, 30}; }

    // Loads keyCount from the stored settings the first time (storing 0 where there is none).
    static void LoadKeyCount(engine::SettingsStore& store);
    static void SaveKeyCount(engine::SettingsStore& store);

    // Called by the result screen as it comes up: a key picked up in the level is added to the
    // stored keys, and the panel (the first found under the screens) is shown when that makes
    // three or more. Without a new key the panel stays hidden. Returns whether it is shown.
    static bool OnResultShown();
    // The panel under the game's screens, shown or not; null when there is none.
    static TreasureBoxController* FindPanel();

    void OnEnable() override;

    // Takes a key and draws what the box being opened holds: PRIZE or a coin amount.
    int32_t PushBox();
    void PrizeGet();
    // Pays `i` coins and flies them from canvas position `posi` to the coin counter.
    void CoinGet(int32_t i, engine::Vec2 posi);
    void PushNothanks();
    void PushReward();

private:
    std::string ChoosePrize();
    void ShowKeys();
    engine::Vec2 CoinTargetPosition() const;
    void StartAdProgress();
    void FinishAdProgress();
    void ShowNoAdvert();
    void OnRewardReceived();
};

// Registers TreasureBox and TreasureBoxController with their content fields and button methods.
void RegisterTreasureComponents(engine::ComponentRegistry& registry);

}  // namespace keldra
