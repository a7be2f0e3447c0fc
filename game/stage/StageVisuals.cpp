/*
 * Holds the behaviour of the stage's visuals: the background colour, the clear effects, swinging
 * and jumping objects, and a fill bar that stays in view. Most of the components work alone,
 * driven by Start and the update calls, while the background, the effects and the selector wait to
 * be called. The background and the selector draw from the same shared random generator, so the
 * seed the background sets also decides later picks. Optional references are tested before use, so
 * a part left unset in content is skipped.
 */
#include "game/stage/StageVisuals.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AudioSystem.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/Ball.h"
#include "game/stage/StageColors.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

void Background::SetSkinMaterial(engine::MaterialPtr material) {
    if (m_Renderer) m_Renderer->SetSharedMaterial(std::move(material));
}

// Loads the material by name and passes it to the overload above. Without a render system nothing
// happens; a failed load is logged and the current material stays.
void Background::SetSkinMaterial(const std::string& materialName) {
    engine::RenderSystem* render = engine::RenderSystem::Find(*this);
    if (render == nullptr) return;
    auto material = render->Materials().Load(materialName);
    if (!material) {
        engine::LogError("Background: ", material.ErrorMessage());
        return;
    }
    SetSkinMaterial(material.Value());
}

void Background::SetRandomColor() {
    // This overwrites the field itself, so the interval set in content is lost once this runs with
    // the variation switched off.
    if (!StageManagerSwitches::stageColorVariation) stageColorInterval = 18;
    UserDataManager* record = UserDataManager::GetInstance();
    int level = record != nullptr ? record->GetCurrentLevel() : 1;
    // A chosen theme skin other than the first keeps its own look, and the generator is not
    // reseeded either.
    if (record != nullptr && record->GetSelectedSkinIndex(E_SKIN_TYPE::THEME) > 0) return;
    // An interval of 0 or less turns the colours off and keeps the division below from dividing by
    // zero. The first block keeps its colour, and so does a game without a record, whose level
    // counts as 1.
    if (stageColorInterval <= 0 || level <= stageColorInterval) return;
    // Every player sees the same colour for the same block; the seed also fixes later draws.
    engine::SharedRandom().Seed(static_cast<uint64_t>((level - 1) / stageColorInterval + 16));
    float hue = engine::SharedRandom().Range(0.0f, 1.0f);
    SetColor(ColorFromHsv(hue, 0.3f, 0.8f));
}

void Background::SetColor(engine::Color color) {
    if (m_Renderer) m_Renderer->GetMaterial().SetColor("_Color", color);
}

void GameClearParticleEffect::Play() {
    // Effects still waiting from an earlier call are cancelled first, or a quick second call would
    // play them twice.
    for (engine::TimerHandle& pending : effectDelayDisposables) pending.Cancel();
    effectDelayDisposables.assign(effects.size(), engine::TimerHandle());
    for (size_t i = 0; i < effects.size(); ++i) {
        // The integer division starts the effects in pairs: with a delay of 0.5 s, effects 0 and 1
        // start at 0 s, 2 and 3 at 0.5 s, and 4 and 5 at 1 s.
        double delay = static_cast<double>(delaySecond) * static_cast<double>(i / 2);
        effectDelayDisposables[i] = GetRuntime().Timers().Start(
            engine::Ref<engine::Object>(this), delay, engine::TimeKind::SCALED, [this, i] {
                // The list is checked again because it may have changed during the delay. The
                // sound plays even when the slot is empty.
                if (i < effects.size() && effects[i]) effects[i]->Play();
                if (AudioSystem* audio = AudioSystem::GetInstance())
                    audio->Play(AudioNameDefinition::SE_CRACKER);
            });
    }
}

void DisplaySelector::SelectRandom() {
    for (auto& candidate : m_DisplayObjects) {
        if (candidate) candidate->SetActive(false);
    }
    if (m_DisplayObjects.empty()) return;
    // The result is used as an index, so this relies on the integer Range leaving out its upper
    // bound: three objects give 0, 1 or 2. If the chosen slot is empty, nothing is shown.
    int chosen = engine::SharedRandom().Range(0, static_cast<int>(m_DisplayObjects.size()));
    if (auto& pick = m_DisplayObjects[static_cast<size_t>(chosen)]) pick->SetActive(true);
}

void UpDown::Start() {
    defV = GetTransform().LocalPosition();
}

void UpDown::Update() {
    // The offset is always added to the position stored in Start, so the swing does not drift. The
    // sine takes seconds as radians, so one full swing lasts about 6.28 s, and objects with the
    // same sign of height swing in step.
    float swing = high * static_cast<float>(std::sin(GetTime().GameTime()));
    GetTransform().SetLocalPosition(wide ? defV + engine::Vec3{swing, 0, 0}
                                         : defV + engine::Vec3{0, swing, 0});
}

void BallRecording::Start() {
    // The callback keeps a Ref and tests it on each call, so it does nothing once this component
    // is gone.
    settingBallMovie = [self = engine::Ref<BallRecording>(this)](int index) {
        if (self) self->ShowSkin(index);
    };
    StartJumping();
    // The ball stays hidden until ShowSkin has put a skin on it.
    if (ball) ball->GetGameObject().SetActive(false);
}

// A bad index, a setup of another type or a failed load leaves the ball as it was, hidden or in
// its last skin, because it is activated only after the new skin is on.
void BallRecording::ShowSkin(int index) {
    SkinManager* skins = SkinManager::GetInstance();
    if (skins == nullptr || !ball || index < 0 || index >= skins->GetNumSkin(E_SKIN_TYPE::BALL)) return;
    const auto* setup = dynamic_cast<const SkinSetupBall*>(skins->GetSkinSetup(E_SKIN_TYPE::BALL, index));
    if (setup == nullptr) return;
    auto skin = GetRuntime().Templates().Load(setup->GetTemplate());
    if (!skin) {
        engine::LogError("BallRecording: ", skin.ErrorMessage());
        return;
    }
    ball->SetSkinTemplate(*skin.Value());
    ball->GetGameObject().SetActive(true);
}

void BallRecording::StartJumping() {
    auto* tweens = GetRuntime().GetSystem<engine::TweenSystem>();
    if (tweens == nullptr || !ball) return;
    engine::Transform& body = ball->GetTransform();
    auto scaleY = [&body](float endY, float duration) {
        return engine::TweenScale(body, {body.LocalScale().x, endY, body.LocalScale().z}, duration);
    };
    auto worldY = [tweens, &body](float offset, float duration) {
        return tweens->To<float>(
            body.GetGameObject(), [&body] { return body.Position().y; },
            [&body](float y) {
                engine::Vec3 p = body.Position();
                body.SetPosition({p.x, y, p.z});
            },
            offset, duration);
    };
    // One loop is 1.9 s: squash, jump with a somersault about x, and land with a bounce.
    float restY = body.LocalScale().y;
    // The relative moves dip 0.05 and then rise 0.65, which leaves the ball 0.6 above its start at
    // 1.3 s; the last move brings it to local height 0, whatever height it began at.
    tweens->CreateSequence()
        .Insert(0.0f, scaleY(restY - 0.1f, 0.1f))
        .Insert(0.0f, worldY(-0.05f, 0.1f).SetRelative())
        .Insert(0.1f, scaleY(restY, 0.1f))
        .Insert(0.1f, worldY(0.65f, 1.2f).SetRelative())
        .Insert(0.2f, engine::TweenRotateUnwrapped(body, {360, 0, 0}, 1.7f))
        .Insert(1.3f, engine::TweenLocalMove(body, {body.LocalPosition().x, 0, body.LocalPosition().z}, 0.6f)
                          .SetEase(engine::Ease::OUT_BOUNCE))
        .SetLoops(-1)
        .LinkTo(GetGameObject());
}

// Clears the flag only on the update in which the state is entered. If other code sets it again
// while the state lasts, it stays set until the state is left and entered anew.
void AnimationSetBool::Update() {
    bool inState = m_Animator && m_Animator->IsInState(m_State);
    if (inState && !m_WasInState && !m_boolName.empty()) m_Animator->SetBool(m_boolName, false);
    m_WasInState = inState;
}

void WorldFillBar::KeepInView() {
    engine::Transform& holder = GetTransform();
    if (!m_HasRestPosition) {
        m_RestPosition = holder.LocalPosition();
        m_HasRestPosition = true;
    }
    // Starts from the rest position each time, so the bar goes back up when the view has room
    // again instead of staying where it was last pushed down.
    holder.SetLocalPosition(m_RestPosition);
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const engine::Vec3 at = holder.Position();
    const float depth = at.z - camera->GetTransform().Position().z;
    // Half the height is taken off because the position is the bar's centre. With the view's top
    // at 5, a margin of 0.2 and a height of 0.4, the limit is 4.6: a bar at 5 moves down to 4.6
    // and one at 3 stays.
    const float top = camera->ViewportToWorldPoint({0.5f, 1, depth}).y - m_TopMargin - m_Height * 0.5f;
    if (at.y > top) holder.SetPosition({at.x, top, at.z});
}

void WorldFillBar::LateUpdate() {
    KeepInView();
    if (!m_Source || !m_Bar) return;
    float fill = engine::Clamp01(m_Source->FillAmount());
    engine::Transform& bar = m_Bar->GetTransform();
    engine::Vec3 scale = bar.LocalScale();
    bar.SetLocalScale({fill * m_Width, scale.y, scale.z});
    engine::Vec3 position = bar.LocalPosition();
    // Shifting by half the missing width keeps the left end still for a bar one unit wide at scale
    // 1. With a width of 2 and a fill of 0.25, the scale is 0.5 and the centre is at -0.75, so the
    // bar runs from -1 to -0.5.
    bar.SetLocalPosition({(fill - 1) * m_Width * 0.5f, position.y, position.z});
    m_Bar->SetActive(fill > 0);
}

// Only values set in content are registered. Running state, such as the stored positions and the
// last animator state, is left out.
void RegisterStageVisualComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<Background>("Background")
        .Field("m_Renderer", &Background::m_Renderer)
        .Field("stageColorInterval", &Background::stageColorInterval);
    registry.Register<GameClearParticleEffect>("GameClearParticleEffect")
        .Field("effects", &GameClearParticleEffect::effects)
        .Field("delaySecond", &GameClearParticleEffect::delaySecond);
    registry.Register<DisplaySelector>("DisplaySelector")
        .Field("m_DisplayObjects", &DisplaySelector::m_DisplayObjects);
    registry.Register<BallRecording>("BallRecording").Field("ball", &BallRecording::ball);
    registry.Register<AnimationSetBool>("AnimationSetBool")
        .Field("m_Animator", &AnimationSetBool::m_Animator)
        .Field("m_State", &AnimationSetBool::m_State)
        .Field("m_boolName", &AnimationSetBool::m_boolName);
    registry.Register<WorldFillBar>("WorldFillBar")
        .Field("m_Source", &WorldFillBar::m_Source)
        .Field("m_Bar", &WorldFillBar::m_Bar)
        .Field("m_Width", &WorldFillBar::m_Width)
        .Field("m_Height", &WorldFillBar::m_Height)
        .Field("m_TopMargin", &WorldFillBar::m_TopMargin);
    registry.Register<UpDown>("UpDown").Field("wide", &UpDown::wide).Field("high", &UpDown::high);
}

}  // namespace keldra
