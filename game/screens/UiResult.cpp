/*
 * Runs the result screen from activation to the end of the reward's coin flight. UiActivate fills
 * the labels and gauges, animator events start GaugeRoutine, and that routine fires either the
 * present step or the separation step that brings up the buttons. The buttons lead to a coin
 * flight, with a rewarded advert first for the multiplied reward, and its landing starts the timer
 * that ends in FinishResult. Callbacks handed to adverts, flights and score hooks hold a Ref,
 * because they may run after the screen is gone.
 */
#include "game/screens/UiResult.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioSystem.h"
#include "game/core/Definition.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/screens/AnimatorEventController.h"
#include "game/screens/CoinMultiplyButton.h"
#include "game/screens/TreasureBoxController.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiResultMission.h"
#include "game/screens/UiSystem.h"
#include "game/screens/UiUtility.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/CameraManager.h"
#include "game/stage/EaseUtility.h"
#include "game/stage/StageColors.h"
#include "game/stage/StageVisuals.h"

namespace keldra {

namespace {
// This helper and those below accept null, so an unassigned reference drops its own part of the
// screen and leaves the rest working.
void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// The group a gauge part sits in: the object the screen shows and hides for it.
engine::GameObject* GroupOf(const engine::Component* part) {
    // Hiding the parent also hides whatever else sits under it. A part without a parent yields
    // null, which SetActive ignores.
    if (part == nullptr) return nullptr;
    engine::Transform* parent = part->GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

void SetFill(engine::Image* image, float amount) {
    if (image != nullptr) image->SetFillAmount(amount);
}

void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

void PlaySound(const char* name) {
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(name);
}

engine::Vec2 CanvasPosition(engine::RectTransform* element) {
    UiManager* manager = UiManager::GetInstance();
    if (manager == nullptr || element == nullptr) return {};
    return manager->ConvertToCanvasPosition(*element);
}

UiGetCoinEffectField* FindCoinFlightField() {
    UiSystem* ui = UiSystem::GetInstance();
    return ui != nullptr ? ui->GetUiObject<UiGetCoinEffectField>() : nullptr;
}

// The advert wait overlay around a rewarded advert: shown when it is asked for, closed when it has
// paid, and turned into its failure message when it could not be shown.
struct AdvertWait {
    static UiAdProgress* Find() {
        UiSystem* ui = UiSystem::GetInstance();
        return ui != nullptr ? ui->GetUiObject<UiAdProgress>() : nullptr;
    }
    // Start comes first on each advert path, followed by Finish when the advert has paid or Fail
    // when it could not be shown.
    static void Start() {
        if (UiAdProgress* overlay = Find()) overlay->StartProgress();
    }
    static void Finish() {
        if (UiAdProgress* overlay = Find()) overlay->FinishProgress();
    }
    static void Fail() {
        if (UiAdProgress* overlay = Find()) overlay->DispMessage();
    }
};

int32_t CurrentLevel() {
    UserDataManager* record = UserDataManager::GetInstance();
    // Falling back to level 1 keeps the index (level - 1) % 6 in ShowBossBlock at 0 when there is
    // no user record.
    return record != nullptr ? record->GetCurrentLevel() : 1;
}
}  // namespace

void UiResultGetCoin::SetCoinText(int32_t numCoin) {
    if (engine::Text* text = m_NumText.Get()) text->SetText(m_Prefix + std::to_string(numCoin));
}

// bossCount starts at 1, so the first boss reads overPlayers[0]. Zero, a negative count or a count
// beyond the table gives 99 instead of reading outside it.
std::string UiResult::OverPlayerText(int32_t bossCount) {
    int32_t percent = bossCount >= 1 && bossCount <= static_cast<int32_t>(std::size(overPlayers))
                          ? overPlayers[bossCount - 1]
                          : 99;
    return std::to_string(percent) + std::string(PERCENT_SUFFIX);
}

void UiResult::Awake() {
    UiObject::Awake();
    // The score counts from the first stage on, before the screen has ever been shown.
    scoreUp = [] { thisScore += 1; };
    // Books the running score into the stored total. The stored value is read again first, with
    // the one in memory as its default. Clearing thisScore makes a repeated call add nothing: 40
    // stored and 7 scored gives 47, and a second call leaves it at 47.
    scoreFin = [self = engine::Ref<UiResult>(this)] {
        UiResult* screen = self.Get();
        if (screen == nullptr) return;
        engine::SettingsStore& store = engine::SettingsOf(screen->GetRuntime());
        totalScore = store.GetInt(totalKey, totalScore) + thisScore;
        thisScore = 0;
        store.SetInt(totalKey, totalScore);
        store.Flush();
    };
}

// Sets the number that landing coins are added to. It also clears nothanksPushed, which UiActivate
// leaves alone, so the no-thanks button accepts a press again after this call.
void UiResult::SetUserCoin(int32_t coin) {
    m_DispUserCoin = coin;
    RedrawUserCoin();
    nothanksPushed = false;
}

engine::Vec2 UiResult::GetUserCoinPosition() const {
    return CanvasPosition(m_CoinIconTransform.Get());
}

void UiResult::PlayVfxGameClear() {
    if (CameraManager* camera = CameraManager::GetInstance()) camera->PlayVfxGameClear();
}

// Switches on the delayed part that UiActivate hid. GaugeRoutine later sends its triggers to this
// same animator.
void UiResult::FinishAnimation() {
    if (engine::Animator* delayed = m_DelayRootAnimator.Get()) delayed->GetGameObject().SetActive(true);
    PlaySound(AudioNameDefinition::SE_RESULT_CLEAR);
}

// These subscriptions are made here and not in UiActivate, which runs at each showing and would
// add the handlers again every time.
void UiResult::UiInitialize() {
    UiObject::UiInitialize();
    if (AnimatorEventController* events = m_AnimatorEventController.Get())
        events->m_OnAnimationEvent.Add(engine::Ref<engine::Object>(this),
                                       [this](E_ANIMATION_EVENT_TYPE type) { OnAnimationEvent(type); });
    if (UiResultMission* missions = m_ResultMission.Get()) {
        missions->InitializeMission();
        missions->m_OnAchievedMission.Add(
            engine::Ref<engine::Object>(this),
            [this](engine::Vec2 position, int32_t coin) { OnAchievedMission(position, coin); });
        missions->m_OnFinishMissionAnimation.Add(engine::Ref<engine::Object>(this),
                                                 [this] { OnFinishMissionAnimation(); });
    }
}

void UiResult::UiActivate() {
    const int32_t level = CurrentLevel();
    UserDataManager* record = UserDataManager::GetInstance();
    const int32_t reward = record != nullptr ? record->GetCurrentLevelRewardCoin() : 0;
    m_IsMultiply = IsMultiplyLevel(level);

    // The hook is stored outside this instance, so it holds a Ref and answers (0, 0) once the
    // screen is gone.
    TreasureBoxController::userCoinPosition = [self = engine::Ref<UiResult>(this)] {
        UiResult* screen = self.Get();
        return screen != nullptr ? screen->GetUserCoinPosition() : engine::Vec2{};
    };
    TreasureBoxController::OnResultShown();
    ShowBossBlock(level);

    if (UiResultGetCoin* label = m_GetCoin.Get()) label->SetCoinText(reward);
    if (UiResultGetCoin* label = m_NoThanksCoin.Get()) label->SetCoinText(reward);
    if (CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get()) {
        multiply->Set({.Active = m_IsMultiply,
                       .MultiplyRate = Definition::RESULT_COIN_MULTIPLY_RATE,
                       .BaseCoin = reward,
                       .IsCountDown = true,
                       .MinMultiplyRate = 5});
    }
    // Two layouts exclude each other: a multiply level offers the multiply button and the
    // no-thanks label, and any other level offers the continue button and the plain coin label.
    SetActive(m_ContiueButton.Get(), !m_IsMultiply);
    if (UiResultGetCoin* label = m_GetCoin.Get()) label->GetGameObject().SetActive(!m_IsMultiply);
    if (UiResultGetCoin* label = m_NoThanksCoin.Get()) label->GetGameObject().SetActive(m_IsMultiply);

    if (DisplaySelector* texts = m_EmotionalTextSelector.Get()) texts->SelectRandom();
    if (DisplaySelector* emoji = m_EmojiSelector.Get()) emoji->SelectRandom();

    SetPresentGauge(record != nullptr ? record->GetResultPresentProgress() : 0);
    ShowPresentTarget();

    // The delayed part waits for FinishAnimation, and the button root waits for the
    // FINISH_SEPARATION event.
    if (engine::Animator* delayed = m_DelayRootAnimator.Get()) delayed->GetGameObject().SetActive(false);
    SetActive(m_ButtonRoot.Get(), false);
    SetActive(m_SkinReactRoot.Get(), false);
    // True means that the present buttons accept a press. GaugeRoutine clears it before the full
    // animation, and the FINISH_FULL event sets it again.
    m_IsFinishFull = true;
    if (UiGetCoinEffectField* field = FindCoinFlightField()) {
        // The id is kept so that UiDeactivate can remove the listener. Without that removal each
        // new showing would add another one, and a landing coin would be counted more than once.
        m_CoinVacuumedListener = field->m_OnCoinVacuumed.Add(engine::Ref<engine::Object>(this),
                                                             [this](int value) { OnCoinVacuumed(value); });
    }
    // The missions panel shows the counts before this level; the result is booked only after
    // the screen has finished.
    if (UiResultMission* missions = m_ResultMission.Get()) missions->PrepareMission();
    GetGameObject().SetActive(true);
    ShowScore();
    // Replaces the version from Awake, which counts without drawing. The count goes up before the
    // Ref is checked, so a point is kept even when the screen no longer exists.
    scoreUp = [self = engine::Ref<UiResult>(this)] {
        thisScore += 1;
        if (UiResult* screen = self.Get()) screen->ShowScore();
    };
}

void UiResult::UiDeactivate() {
    if (UiGetCoinEffectField* field = FindCoinFlightField())
        field->m_OnCoinVacuumed.Remove(m_CoinVacuumedListener);
    // Clearing the id keeps a later call from passing one that was already removed.
    m_CoinVacuumedListener = 0;
    GetGameObject().SetActive(false);
}

void UiResult::ShowBossBlock(int32_t level) {
    SetActive(GroupOf(m_ProgressMask.Get()), AssetManager::hasBossStage);
    // Levels run in blocks of six: levels 1 to 6 read entries 0 to 5, and level 7 reads entry 0
    // again. The value is kept because GaugeRoutine needs it as the end of its animation.
    targetBossProgress = progressData[(level - 1) % 6];
    SetFill(m_ProgressMask.Get(), targetBossProgress - progressData[0]);
    // The comparison is exact, so a table entry marks a boss level only if it is precisely 1.0f.
    const bool isBossLevel = overPlayersTextIs && targetBossProgress == 1.0f;
    if (isBossLevel) {
        const int32_t bossCount = level / 6;
        SetText(overPlayerText.Get(), OverPlayerText(bossCount));
        SetActive(GroupOf(m_ProgressMask.Get()), false);
        SetActive(GroupOf(overPlayerText.Get()), true);
        // The bar starts with the bosses already beaten in its round of three. Level 12 is boss 2
        // and starts at 0.33, while level 24 is boss 4 and starts at 0 again.
        SetFill(bossProgress.Get(), static_cast<float>((bossCount - 1) % 3) * 0.33f);
        SetActive(GroupOf(bossProgress.Get()), true);
        SetActive(GroupOf(m_PresentProgressBar.Get()), false);
    } else {
        SetActive(GroupOf(bossProgress.Get()), false);
        SetActive(GroupOf(m_ProgressMask.Get()), true);
        SetActive(GroupOf(overPlayerText.Get()), false);
        SetActive(GroupOf(m_PresentProgressBar.Get()), true);
    }
}

// The cover takes the remainder of the bar, so it shrinks as the present gets closer. A progress
// of 30 fills the bar to 0.3 and the cover to 0.7.
void UiResult::SetPresentGauge(int32_t progress) {
    SetText(m_PresentProgressText.Get(), std::to_string(progress) + "%");
    SetFill(m_PresentProgressBar.Get(), static_cast<float>(progress) / 100.0f);
    SetFill(m_SkinIconCover.Get(), 1.0f - static_cast<float>(progress) / 100.0f);
}

// Chooses what the present gauge leads to. A negative index, which is also used when there is no
// user record, means that no skin is left to release, and the coin is shown in its place.
void UiResult::ShowPresentTarget() {
    UserDataManager* record = UserDataManager::GetInstance();
    const int32_t index = record != nullptr ? record->GetCurrentLevelReleaseSkinIndex() : -1;
    if (index < 0) {
        SetActive(GroupOf(m_SkinIcon.Get()), false);
        SetActive(m_PresentCoin.Get(), true);
        return;
    }
    SetActive(GroupOf(m_SkinIcon.Get()), true);
    // GaugeRoutine hides this icon and shows the movie when the gauge is full, so both are put
    // back here for the next showing.
    if (engine::Image* icon = m_SkinIcon.Get()) icon->GetGameObject().SetActive(true);
    SetActive(m_SkinIconMovie.Get(), false);
    SetActive(m_PresentCoin.Get(), false);
    SkinManager* skins = SkinManager::GetInstance();
    const ISkinSetup* setup =
        skins != nullptr ? skins->GetSkinSetup(Definition::RESULT_GET_SKIN_TYPE, index) : nullptr;
    // Without a setup the groups are already switched, and the images keep the sprites they had.
    if (setup == nullptr) return;
    if (engine::Image* icon = m_SkinIcon.Get()) icon->SetSprite(setup->GetThumbnailSprite());
    if (engine::Image* cover = m_SkinIconCover.Get()) cover->SetSprite(setup->GetThumbnailSprite());
    if (engine::GameObject* movie = m_SkinIconMovie.Get()) {
        if (auto* preview = movie->GetComponentInChildren<engine::Image>(true))
            preview->SetSprite(setup->GetThumbnailSprite());
    }
}

// Shows the stored total plus the running score without saving the sum; scoreFin does the saving.
// Since scoreFin also clears thisScore, the sum shown does not change when the score is booked.
void UiResult::ShowScore() {
    totalScore = engine::SettingsOf(GetRuntime()).GetInt(totalKey, 0);
    if (engine::Text* label = total.Get()) {
        const int32_t score = totalScore + thisScore;
        label->SetText(std::to_string(score));
        // The hue goes round once every 100 points. A score of 257 gives 57 / 100, a hue of 0.57.
        label->m_Color = ColorFromHsv(static_cast<float>(score % 100) / 100.0f, 0.8f, 0.8f);
    }
    SetActive(GroupOf(total.Get()), totalScoreIs);
}

// Links the animators' progress to the game logic. FINISH_START begins the gauges, the two
// separation events enclose the change to the buttons, and FINISH_FULL opens the present choice.
void UiResult::OnAnimationEvent(E_ANIMATION_EVENT_TYPE type) {
    CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get();
    switch (type) {
        case E_ANIMATION_EVENT_TYPE::FINISH_START:
            StartRoutine(GaugeRoutine());
            break;
        case E_ANIMATION_EVENT_TYPE::START_SEPARATION:
            // The multiply offer stays locked while the separation plays. Its countdown begins at
            // FINISH_SEPARATION, when the button root is shown, so no time runs off before the
            // player can press.
            if (m_IsMultiply && multiply != nullptr) {
                multiply->DeactivateButton();
                multiply->StopCountDown();
            }
            break;
        case E_ANIMATION_EVENT_TYPE::FINISH_SEPARATION:
            SetActive(m_ButtonRoot.Get(), true);
            if (m_IsMultiply && multiply != nullptr) {
                multiply->ActivateButton();
                multiply->StartCountDown();
            }
            break;
        case E_ANIMATION_EVENT_TYPE::FINISH_FULL:
            m_IsFinishFull = true;
            break;
    }
}

// Fills the gauges over RESULT_ANIMATION_TIME, waits, starts the missions panel, and then picks
// the next step. A present that is due leads to the full animation; otherwise the separation
// follows at once.
engine::Routine UiResult::GaugeRoutine() {
    UserDataManager* record = UserDataManager::GetInstance();
    const float current = record != nullptr ? static_cast<float>(record->GetResultPresentProgress()) : 0;
    const float target =
        current + (record != nullptr ? static_cast<float>(record->GetCurrentLevelRewardProgress()) : 0);
    // The level counter has moved on to the next level by now.
    const int32_t bossBlock = ((CurrentLevel() / 6) - 1) % 3;
    // The boss gauge is animated in whole percent and covers the last 17 points before its target.
    // A target of 1.0 becomes 100, so the gauge runs from 83 to 100.
    const auto bossTop = static_cast<int32_t>(targetBossProgress * 100.0f);
    float elapsed = 0;
    while (elapsed < Definition::RESULT_ANIMATION_TIME) {
        elapsed += static_cast<float>(GetTime().DeltaTime());
        const float eased =
            EaseUtility::Ease(elapsed / Definition::RESULT_ANIMATION_TIME, EaseUtility::TYPE::OUT_QUADRATIC);
        SetPresentGauge(static_cast<int32_t>(engine::Lerp(current, target, eased)));
        const auto boss = static_cast<int32_t>(
            engine::Lerp(static_cast<float>(bossTop - 17), static_cast<float>(bossTop), eased));
        SetFill(m_ProgressMask.Get(), static_cast<float>(boss) / 100.0f);
        // Adds one third of the round of three. After the boss of level 12 the level counter reads
        // 13, so bossBlock is (2 - 1) % 3 = 1 and the bar runs from 0.33 to 0.66, starting where
        // ShowBossBlock left it.
        SetFill(bossProgress.Get(), engine::Lerp(static_cast<float>(bossBlock) * 0.33f,
                                                 static_cast<float>(bossBlock + 1) * 0.33f, eased));
        co_await engine::WaitFrames{1};
    }
    co_await engine::WaitSeconds{GAUGE_ANIMATION_AFTER_WAIT};
    if (UiResultMission* missions = m_ResultMission.Get()) {
        if (engine::LegacyAnimation* panel = m_MissionAnimation.Get()) panel->Play();
        missions->StartAddprog();
    }
    // Frames have passed since the first lookup, so the record is fetched again instead of
    // trusting a pointer held across the waits.
    record = UserDataManager::GetInstance();
    if (record == nullptr || !record->IsGetPresent() || record->IsBeforeBoss()) {
        FireTrigger(SEPARATION_TRIGGER);
        co_return;
    }
    // Cleared before the trigger is sent, so that the FINISH_FULL event of this animation is what
    // sets it again. Until then both present buttons ignore presses.
    m_IsFinishFull = false;
    FireTrigger(FULL_TRIGGER);
    PlaySound(AudioNameDefinition::SE_GET);
    if (engine::Image* icon = m_SkinIcon.Get()) icon->GetGameObject().SetActive(false);
    if (BallRecording::settingBallMovie)
        BallRecording::settingBallMovie(record->GetCurrentLevelReleaseSkinIndex());
    SetActive(m_SkinIconMovie.Get(), true);
}

// Offers the present in exchange for a rewarded advert. If the advert fails, m_IsFinishFull is
// left as it was, so the player can try again or decline.
void UiResult::OnSelectGetSkinButton() {
    if (!m_IsFinishFull) return;
    UiUtility::OnPressButton();
    AdvertWait::Start();
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) {
        AdvertWait::Fail();
        return;
    }
    engine::Ref<UiResult> self(this);
    // The failure callback needs no screen, because the overlay is looked up through UiSystem. The
    // success callback does nothing if the screen has gone.
    adverts->StartAdReward(
        [self] {
            if (UiResult* screen = self.Get()) screen->OnPresentAdvertReceived();
        },
        [] { AdvertWait::Fail(); });
}

// Pays out the present. A skin is confirmed at once, while coins are flown first and confirmed
// when they land.
void UiResult::OnPresentAdvertReceived() {
    AdvertWait::Finish();
    UserDataManager* record = UserDataManager::GetInstance();
    if (record == nullptr) return;
    if (record->GetCurrentLevelReleaseSkinIndex() >= 0) {
        ConfirmPresent();
        return;
    }
    // Every ball skin is owned: the present is paid as coins, flown from the present's coin.
    ShowReaction(UNLOCKED_TEXT, UNLOCKED_FONT_SIZE);
    // A missing coin object gives a null origin, which CanvasPosition turns into (0, 0), so the
    // flight still runs and still confirms the present.
    engine::RectTransform* from =
        m_PresentCoin ? &engine::RectTransform::Require(*m_PresentCoin.Get()) : nullptr;
    UiGetCoinEffectField* field = FindCoinFlightField();
    if (field == nullptr) {
        ConfirmPresent();
        return;
    }
    // Confirming in the callback holds the separation back until the coins have landed. Doing it
    // right after StartEffect would bring up the buttons in the middle of the flight.
    field->StartEffect(CanvasPosition(from), GetUserCoinPosition(), Definition::PRESENT_COIN,
                       [self = engine::Ref<UiResult>(this)] {
                           if (UiResult* screen = self.Get()) screen->ConfirmPresent();
                       });
}

// The common end of both ways to receive the present. On the coin path the reaction is already
// visible, and setting the same text again changes nothing.
void UiResult::ConfirmPresent() {
    if (UserDataManager* record = UserDataManager::GetInstance()) record->ConfirmGetPresent();
    ShowReaction(UNLOCKED_TEXT, UNLOCKED_FONT_SIZE);
    FireTrigger(SEPARATION_TRIGGER);
}

// Goes on to the same separation as ConfirmPresent but leaves the user record untouched, so the
// present is not confirmed.
void UiResult::OnSelectLoseSkinButton() {
    if (!m_IsFinishFull) return;
    ShowReaction(LOST_TEXT, LOST_FONT_SIZE);
    FireTrigger(SEPARATION_TRIGGER);
    UiUtility::OnPressRevertButton();
}

void UiResult::ShowReaction(std::string_view text, int fontSize) {
    if (engine::Text* label = m_SkinReactText.Get()) {
        label->SetText(std::string(text));
        label->SetFontSize(fontSize);
    }
    SetActive(m_SkinReactRoot.Get(), true);
}

void UiResult::OnSelectContinueButton() {
    // Hidden before the flight starts, so a second press cannot start another flight and another
    // finish.
    SetActive(m_ButtonRoot.Get(), false);
    UiUtility::OnPressButton();
    StartGetCoinEffect(COIN::TAP_TO_NEXT);
}

void UiResult::OnSelectNoThanksButton() {
    // The button root stays visible on this path, so the flag is what keeps a second press from
    // starting another flight.
    if (nothanksPushed) return;
    nothanksPushed = true;
    UiUtility::OnPressButton();
    StartGetCoinEffect(COIN::NO_THANKS);
    // The flight has already taken its origin from the no-thanks label, so hiding the multiply
    // button does not affect it.
    if (CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get()) {
        multiply->StopCountDown();
        multiply->GetGameObject().SetActive(false);
    }
}

void UiResult::OnSelectGetx3Button() {
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
        analytics->LogEvent("RewardCoinUp", E_ANALYTICS_LOG_TYPE::COMPLETE);
    // The countdown and the no-thanks label are both suspended while the advert runs, and
    // OnMultiplyAdvertFailed brings them back.
    if (CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get()) multiply->StopCountDown();
    if (UiResultGetCoin* label = m_NoThanksCoin.Get()) label->GetGameObject().SetActive(false);
    UiUtility::OnPressButton();
    AdvertWait::Start();
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) {
        OnMultiplyAdvertFailed();
        return;
    }
    engine::Ref<UiResult> self(this);
    adverts->StartAdReward(
        [self] {
            if (UiResult* screen = self.Get()) screen->OnMultiplyAdvertReceived();
        },
        [self] {
            if (UiResult* screen = self.Get()) screen->OnMultiplyAdvertFailed();
        });
}

void UiResult::OnMultiplyAdvertReceived() {
    AdvertWait::Finish();
    CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get();
    UserDataManager* record = UserDataManager::GetInstance();
    // The reward is multiplied before the label below and StartGetCoinEffect read it from the
    // record, so both use the new amount.
    if (record != nullptr && multiply != nullptr) record->MultiplyRewardCoin(multiply->GetMultiplyRate());
    // Paid once: the offer cannot be taken a second time while the coins fly.
    if (multiply != nullptr) multiply->DeactivateButton();
    if (UiResultGetCoin* label = m_GetCoin.Get(); label != nullptr && record != nullptr) {
        label->SetCoinText(record->GetCurrentLevelRewardCoin());
        label->GetGameObject().SetActive(true);
    }
    StartGetCoinEffect(COIN::MULTIPY);
}

// Undoes what OnSelectGetx3Button suspended, so the player can decline or try the advert again.
void UiResult::OnMultiplyAdvertFailed() {
    AdvertWait::Fail();
    if (UiResultGetCoin* label = m_NoThanksCoin.Get()) label->GetGameObject().SetActive(true);
    if (CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get()) multiply->StartCountDown();
}

// The button pressed decides where the coins start; the amount comes from the record in each case.
// An origin that is missing becomes (0, 0), and without a record the amount is 0, but the flight
// and the finish after it still run.
void UiResult::StartGetCoinEffect(COIN coin) {
    engine::RectTransform* from = nullptr;
    switch (coin) {
        case COIN::NO_THANKS:
            if (UiResultGetCoin* label = m_NoThanksCoin.Get()) from = label->GetCoinImagePosition();
            break;
        case COIN::MULTIPY:
            if (CoinMultiplyButton* multiply = m_CoinMultiplyButton.Get())
                from = multiply->GetCoinImagePosition();
            break;
        case COIN::TAP_TO_NEXT:
            if (UiResultGetCoin* label = m_GetCoin.Get()) from = label->GetCoinImagePosition();
            break;
    }
    UserDataManager* record = UserDataManager::GetInstance();
    const int32_t amount = record != nullptr ? record->GetCurrentLevelRewardCoin() : 0;
    UiGetCoinEffectField* field = FindCoinFlightField();
    if (field == nullptr) {
        // Without the flight the result still finishes, as if the coins had landed.
        OnFinishGetCoinEffect();
        return;
    }
    field->StartEffect(CanvasPosition(from), GetUserCoinPosition(), amount,
                       [self = engine::Ref<UiResult>(this)] {
                           if (UiResult* screen = self.Get()) screen->OnFinishGetCoinEffect();
                       });
}

// Changes the displayed number and not the user record. With 120 on display, a landing worth 10
// shows 130.
void UiResult::OnCoinVacuumed(int value) {
    m_DispUserCoin += value;
    RedrawUserCoin();
}

// No finish callback is passed, so mission coins can land without starting the timer that closes
// the screen. That is left to the flight of the level's reward.
void UiResult::OnAchievedMission(engine::Vec2 position, int32_t coin) {
    if (UiGetCoinEffectField* field = FindCoinFlightField())
        field->StartEffect(position, GetUserCoinPosition(), coin, nullptr);
    PlaySound(AudioNameDefinition::SE_GET);
}

void UiResult::OnFinishGetCoinEffect() {
    // Cancelling first means that a repeated finish restarts the delay, and FinishResult runs
    // once.
    m_FinishTimer.Cancel();
    m_FinishTimer = GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), FINISH_DELAY,
                                                engine::TimeKind::SCALED, [this] { FinishResult(); });
}

// UiSystem receives the transition before the event is raised, so listeners of m_OnFinishResult
// must not count on this screen still being on.
void UiResult::FinishResult() {
    if (UiSystem* ui = UiSystem::GetInstance()) ui->ExecuteTransition({}, UiSystem::Types<UiResult>());
    m_OnFinishResult.Raise();
}

void UiResult::FireTrigger(std::string_view trigger) {
    if (engine::Animator* delayed = m_DelayRootAnimator.Get()) delayed->SetTrigger(trigger);
}

void UiResult::RedrawUserCoin() {
    SetText(m_UserCoinText.Get(), std::to_string(m_DispUserCoin));
}

}  // namespace keldra
