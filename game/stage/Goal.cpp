/*
 * Counts ball hits on a goal and announces its completion once. OnEnable publishes the button as
 * the shared aim and sets the number of hits needed; Start then subscribes to the child sensors
 * and zeroes the count. Each report enters OnCollisionBall, which sends a boss goal with a figure
 * to BossCollision and other goals through the counter and button steps. Both paths complete
 * through RaisePressedGoalOnce.
 */
#include "game/stage/Goal.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"
#include "game/player/UserDataManager.h"
#include "game/stage/CollisionSwitch.h"
#include "game/stage/Spring.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {
namespace {

constexpr engine::Color COMPLETED_BUTTON_COLOR{0, 0.6f, 0, 0.6f};
constexpr float COUNTER_POP_FROM = 0.4f;
constexpr float COUNTER_POP_TO = 0.6f;
constexpr float COUNTER_POP_TIME = 0.1f;
constexpr float BOSS_SHRINK = -0.2f;
constexpr float BOSS_SHRINK_TIME = 0.05f;

void PlaySound(const char* name) {
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(name);
}

}  // namespace

// Level 5 gives 5 - 0 = 5 and level 6 gives 6 - 1 = 5, so both show the key; level 7 gives 7 - 1 =
// 6 and does not.
bool Goal::IsKeyLevel(int32_t level) {
    // level - level / 6 is the number on the level's label (boss levels share their predecessor's).
    return (level - level / 6) % KEY_RHYTHM == 0;
}

void Goal::OnEnable() {
    if (iceController) iceController->GetGameObject().SetActive(false);
    if (m_ButtonRenderer) {
        engine::GameObject& button = m_ButtonRenderer->GetGameObject();
        if (StageManagerSwitches::ballHideInGoal) button.SetTag(Ball::GOAL_BUTTON_TAG);
        nowGoal = button;
    }
    SetGoalCount();
}

// Overwrites any earlier goalCount. The saver check comes first because its single hit outranks
// the boss settings.
void Goal::SetGoalCount() {
    goalCount = BOSS_HITS;
    if (m_IsSaver) {
        // One hit whatever the switches; the counter stays as the template has it.
        goalCount = 1;
        return;
    }
    if (isSubBoss) goalCount = SUB_BOSS_HITS;
    if (m_IsBoss) return;
    goalCount = ORDINARY_HITS;
    if (StageManagerSwitches::goalOnce) {
        goalCount = 1;
        if (count) count->GetGameObject().SetActive(false);
    }
    if (count) {
        count->m_Text = std::to_string(std::max(0, goalCount - goaled));
        count->GetTransform().SetRotation(engine::Quat::Identity());
    }
}

void Goal::Start() {
    const UserDataManager* record = UserDataManager::GetInstance();
    if (StageManagerSwitches::keyIs && key && record != nullptr)
        key->SetActive(IsKeyLevel(record->GetCurrentLevel()));
    if (subBoss) subBoss->SetActive(false);
    for (CollisionSwitch* sensor : GetGameObject().GetComponentsInChildren<CollisionSwitch>()) {
        if (!sensor->IsEnabled()) continue;
        // Holds a reference that is checked on each report, since a sensor could outlive the goal.
        sensor->m_OnCollisionBall.Add([goal = engine::Ref<Goal>(this)] {
            if (goal) goal->OnCollisionBall();
        });
    }
    goaled = 0;
    if (human) human->SetActive(false);
}

void Goal::Update() {
    if (m_IsBoss) UpdateBossHp();
}

// With 15 hits needed, 6 taken leave (15 - 6) / 15 = 0.6 of the bar. The check on goalCount
// prevents a division by zero.
void Goal::UpdateBossHp() const {
    if (bossHP && goalCount != 0)
        bossHP->SetFillAmount(static_cast<float>(goalCount - goaled) / static_cast<float>(goalCount));
}

void Goal::OnCollisionBall() {
    ++goaled;
    // Every hit counts for the stage's score, also after completion.
    if (UiResultCallbacks::scoreUp) UiResultCallbacks::scoreUp();
    if (m_IsBoss) {
        UpdateBossHp();
        if (boss) {
            BossCollision();
            return;
        }
    }
    AnimateCounter();
    if (m_Animation) m_Animation->Play(PUSH_ANIMATION);
    // Only holdGame makes an ordinary goal wait for its full count: with 10 needed, hits 1 to 9
    // return here and the tenth goes on. Without it the first hit completes the goal.
    if (StageManagerSwitches::holdGame && goaled < goalCount) {
        PlaySound(AudioNameDefinition::SE_BUTTON);
        VibrationUtility::PlayVib(VIB_TYPE::ImpactLight);
        return;
    }
    if (iceController) iceController->Finish();
    // Later hits stop here, so this goal colours its button and informs the spring only once.
    if (m_PressedGoalRaised) return;
    if (StageManagerSwitches::goalColorChange && m_ButtonRenderer)
        m_ButtonRenderer->GetMaterial().SetColor(engine::Material::COLOR, COMPLETED_BUTTON_COLOR);
    RaisePressedGoalOnce();
    if (Spring* spring = Spring::nowSpringPosition.Get()) spring->Goal();
}

// Hit 15 gives a share of 15 / 30 = 0.5, hence a pitch of 0.5 + 3 * 0.5 = 2 and the colour (0.5,
// 1, 0.5).
void Goal::AnimateCounter() {
    float share = static_cast<float>(goaled) / COLOUR_HITS;
    if (po) {
        po->SetPitch(0.5f + 3 * share);
        po->Play();
    }
    if (!count) return;
    count->GetGameObject().SetActive(true);
    count->m_Text = std::to_string(goaled);
    // White to green over COLOUR_HITS hits, alpha included (both are opaque).
    count->m_Color = engine::Color{1 - share, 1, 1 - share, 1};
    engine::Transform& counter = count->GetTransform();
    counter.SetLocalScale({COUNTER_POP_FROM, COUNTER_POP_FROM, COUNTER_POP_FROM});
    engine::TweenScale(counter, COUNTER_POP_TO, COUNTER_POP_TIME);
}

void Goal::BossCollision() {
    engine::Transform& figure = boss->GetTransform();
    // Read before the tweens start, because the second one restores it. From a scale of 1 the
    // relative step leads to 0.8 after 0.05 s, and the delayed tween is back at 1 after 0.1 s.
    engine::Vec3 before = figure.LocalScale();
    engine::TweenScale(figure, engine::Vec3{BOSS_SHRINK, BOSS_SHRINK, BOSS_SHRINK}, BOSS_SHRINK_TIME)
        .SetRelative();
    engine::TweenScale(figure, before, BOSS_SHRINK_TIME).SetDelay(BOSS_SHRINK_TIME);
    if (goaled < goalCount) {
        PlaySound(AudioNameDefinition::SE_BISHI);
        VibrationUtility::PlayVib(VIB_TYPE::ImpactLight);
        return;
    }
    if (bossSelector) bossSelector->Dead();
    RaisePressedGoalOnce();
}

bool Goal::RaisePressedGoalOnce() {
    if (m_PressedGoalRaised) return false;
    // Set before the listeners run, so one that causes another hit on this goal cannot raise the
    // event again.
    m_PressedGoalRaised = true;
    // Listeners go before the raise, so one that completes another goal cannot hear this one twice.
    engine::Event<> listeners = m_OnPressedGoalOnce.DetachListeners();
    listeners.Raise();
    return true;
}

}  // namespace keldra
