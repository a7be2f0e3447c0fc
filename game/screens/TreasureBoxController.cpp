/*
 * Keeps the key count and runs a showing of the treasure panel. OnResultShown books a new key and
 * activates the panel; OnEnable then refills the contents, picks the prize and readies the boxes.
 * Each opened box calls back into PushBox and then PrizeGet or CoinGet. The key count is static,
 * shared by the panel and its boxes, and has to be loaded from the settings before it is changed.
 */
#include "game/screens/TreasureBoxController.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SkinTypes.h"
#include "game/player/SettingsStoreUtil.h"
#include "game/player/SkinManager.h"
#include "game/player/SkinSetup.h"
#include "game/player/UserDataManager.h"
#include "game/screens/TreasureBox.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/stage/CoinController.h"

namespace keldra {

namespace {
std::string BallThumbnail(int32_t index) {
    const SkinManager* skins = SkinManager::GetInstance();
    const ISkinSetup* setup = skins != nullptr ? skins->GetSkinSetup(E_SKIN_TYPE::BALL, index) : nullptr;
    // An empty name stands for no skin manager or no such skin.
    return setup != nullptr ? setup->GetThumbnailSprite() : std::string();
}
}  // namespace

void TreasureBoxController::LoadKeyCount(engine::SettingsStore& store) {
    // A negative count means not loaded yet. Once loaded, the count in memory wins and the store
    // is not read again.
    if (keyCount >= 0) return;
    if (!store.HasKey(KEY_COUNT_KEY)) store.SetInt(KEY_COUNT_KEY, 0);
    keyCount = SettingsStoreUtil::LoadInt(store, KEY_COUNT_KEY, 0, 0, std::numeric_limits<int32_t>::max());
}

void TreasureBoxController::SaveKeyCount(engine::SettingsStore& store) {
    // The clamp keeps the negative "not loaded" mark out of the store.
    store.SetInt(KEY_COUNT_KEY, std::max(keyCount, 0));
}

TreasureBoxController* TreasureBoxController::FindPanel() {
    const UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr) return nullptr;
    for (std::type_index type : ui->RegisteredTypes()) {
        UiObject* screen = ui->Find(type);
        if (screen == nullptr) continue;
        // The panel is normally hidden, so the search has to take in inactive objects too.
        if (auto* panel = screen->GetGameObject().GetComponentInChildren<TreasureBoxController>(true))
            return panel;
    }
    return nullptr;
}

bool TreasureBoxController::OnResultShown() {
    TreasureBoxController* panel = FindPanel();
    if (!CoinController::gettedKey) {
        if (panel != nullptr) panel->GetGameObject().SetActive(false);
        return false;
    }
    // Clearing the flag makes a key count once, however often the result screen comes up.
    CoinController::gettedKey = false;
    const UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr) return false;
    engine::SettingsStore& store = engine::SettingsOf(ui->GetRuntime());
    // The in-game key gauge normally loads the count as the key is picked up.
    LoadKeyCount(store);
    // Adding to an unloaded count would lose the stored keys. With 2 stored, this key makes 3 and
    // the panel opens.
    keyCount += 1;
    SaveKeyCount(store);
    bool show = keyCount >= KEYS_TO_OPEN;
    // Counting comes before activation because OnEnable draws the gauge from keyCount.
    if (panel != nullptr) panel->GetGameObject().SetActive(show);
    return show && panel != nullptr;
}

void TreasureBoxController::OnEnable() {
    LoadKeyCount(engine::SettingsOf(GetRuntime()));
    // The refill must come before ChoosePrize, which may overwrite the first entry.
    treasureData = InitialTreasureData();
    std::string thumbnail = ChoosePrize();
    for (auto& treasureBox : boxes) {
        if (treasureBox) treasureBox->Init(*this, thumbnail);
    }
    ShowKeys();
    if (rewardButton) rewardButton->SetActive(false);
}

std::string TreasureBoxController::ChoosePrize() {
    const UserDataManager* record = UserDataManager::GetInstance();
    std::vector<int32_t> notOwned = record != nullptr ? record->GetNotReleaseSkins() : std::vector<int32_t>{};
    if (prizeCoin) prizeCoin->SetActive(notOwned.empty());
    // Also taken when there is no user data, as the list is then empty. The first entry turns from
    // PRIZE into 300 coins, so no draw can lead to PrizeGet and skinIndex goes unused.
    if (notOwned.empty()) {
        treasureData.front() = ALL_SKINS_OWNED_COIN;
        return BallThumbnail(1);
    }
    auto pick = engine::SharedRandom().Range(0, static_cast<int32_t>(notOwned.size()));
    // Remembered for PrizeGet, so the skin given is the one whose thumbnail was shown.
    skinIndex = notOwned[static_cast<size_t>(pick)];
    std::string thumbnail = BallThumbnail(skinIndex);
    if (topprize) topprize->SetSprite(thumbnail);
    return thumbnail;
}

void TreasureBoxController::ShowKeys() {
    // The cast avoids integer division: 2 keys give about 0.67, where whole numbers would give 0.
    if (keys) keys->SetFillAmount(static_cast<float>(keyCount) / KEYS_TO_OPEN);
}

// Expects the caller to have checked that a key is left, as TreasureBox::PushBox does.
int32_t TreasureBoxController::PushBox() {
    keyCount -= 1;
    ShowKeys();
    if (keyCount <= 0 && rewardButton) rewardButton->SetActive(true);
    // With more openings than contents a box pays 0 coins, though its key is spent.
    if (treasureData.empty()) return 0;
    auto index = engine::SharedRandom().Range(0, static_cast<int32_t>(treasureData.size()));
    const UserDataManager* record = UserDataManager::GetInstance();
    // Erasing keeps the order, so an undrawn PRIZE is still at index 0: drawing 45 first leaves
    // -1, 15, 30, 35 and so on. If PRIZE has already gone, index 0 is simply the first coin amount
    // left.
    if (keyCount == 0 && UserDataManager::forcePresent && record != nullptr &&
        record->GetCurrentLevel() < FORCE_PRIZE_BELOW_LEVEL)
        index = 0;
    int32_t value = treasureData[static_cast<size_t>(index)];
    // Drawn contents are removed, so each one can come up once per showing.
    treasureData.erase(treasureData.begin() + index);
    return value;
}

void TreasureBoxController::PrizeGet() {
    UserDataManager* record = UserDataManager::GetInstance();
    if (record == nullptr) return;
    record->SetSkinRelease(E_SKIN_TYPE::BALL, skinIndex, E_SKIN_RELEASE_TYPE::RELEASE);
    // The new skin is released first and then put on, so winning it also changes the player's
    // ball.
    record->SetSelectedSkinIndex(E_SKIN_TYPE::BALL, skinIndex);
}

void TreasureBoxController::CoinGet(int32_t i, engine::Vec2 posi) {
    // The coins are booked before the flight starts, so a missing effect field costs only the
    // animation.
    if (UserDataManager* record = UserDataManager::GetInstance()) record->AddCoin(i);
    const UiSystem* ui = UiSystem::GetInstance();
    UiGetCoinEffectField* field = ui != nullptr ? ui->GetUiObject<UiGetCoinEffectField>() : nullptr;
    if (field != nullptr) field->StartEffect(posi, CoinTargetPosition(), i, nullptr);
}

engine::Vec2 TreasureBoxController::CoinTargetPosition() const {
    // The result screen's counter takes precedence; the panel's own icon is the fallback.
    if (userCoinPosition) return userCoinPosition();
    const UiManager* ui = UiManager::GetInstance();
    if (ui == nullptr || !m_CoinTarget) return {};
    return ui->ConvertToCanvasPosition(*m_CoinTarget);
}

namespace {
UiAdProgress* AdProgress() {
    const UiSystem* ui = UiSystem::GetInstance();
    return ui != nullptr ? ui->GetUiObject<UiAdProgress>() : nullptr;
}
}  // namespace

void TreasureBoxController::StartAdProgress() {
    if (UiAdProgress* progress = AdProgress()) progress->StartProgress();
}

void TreasureBoxController::FinishAdProgress() {
    if (UiAdProgress* progress = AdProgress()) progress->FinishProgress();
}

// DispMessage also takes the loading cover down, so a failed advert needs no FinishAdProgress.
void TreasureBoxController::ShowNoAdvert() {
    if (UiAdProgress* progress = AdProgress()) progress->DispMessage();
}

void TreasureBoxController::PushNothanks() {
    GetGameObject().SetActive(false);
    // PushBox and OnRewardReceived change only the count in memory, so the keys left are stored
    // here.
    SaveKeyCount(engine::SettingsOf(GetRuntime()));
}

void TreasureBoxController::PushReward() {
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) {
        ShowNoAdvert();
        return;
    }
    // The cover goes up before the request, so that a callback arriving at once can still take it
    // down.
    StartAdProgress();
    // The advert may outlast the panel, so both callbacks hold a Ref and test it instead of using
    // a bare pointer.
    adverts->StartAdReward(
        [self = engine::Ref<TreasureBoxController>(this)] {
            if (self) self->OnRewardReceived();
        },
        [self = engine::Ref<TreasureBoxController>(this)] {
            if (self) self->ShowNoAdvert();
        });
}

void TreasureBoxController::OnRewardReceived() {
    FinishAdProgress();
    // Added to the count, not set: from 0 keys this gives 3 and a full gauge. The offer stays
    // hidden until PushBox uses up the last key again.
    keyCount += KEYS_PER_ADVERT;
    ShowKeys();
    if (rewardButton) rewardButton->SetActive(false);
}

// Only content links are registered; opened, treasureData and skinIndex are set afresh while the
// panel runs.
void RegisterTreasureComponents(engine::ComponentRegistry& registry) {
    registry.Register<TreasureBox>("TreasureBox")
        .Field("box", &TreasureBox::box)
        .Field("prize", &TreasureBox::prize)
        .Field("coin", &TreasureBox::coin)
        .Field("coinTex", &TreasureBox::coinTex)
        .Field("prizeImage", &TreasureBox::prizeImage)
        .Method("PushBox", &TreasureBox::PushBox);
    registry.Register<TreasureBoxController>("TreasureBoxController")
        .Field("topprize", &TreasureBoxController::topprize)
        .Field("boxes", &TreasureBoxController::boxes)
        .Field("rewardButton", &TreasureBoxController::rewardButton)
        .Field("keys", &TreasureBoxController::keys)
        .Field("prizeCoin", &TreasureBoxController::prizeCoin)
        .Field("m_CoinTarget", &TreasureBoxController::m_CoinTarget)
        .Method("PushNothanks", &TreasureBoxController::PushNothanks)
        .Method("PushReward", &TreasureBoxController::PushReward);
}

}  // namespace keldra
