/*
 * Three independent demonstration components: one sets a body moving, one counts button presses,
 * and one runs two endless tweens. Each works from fields filled in by content, under the names
 * registered at the end.
 */
#include "game/showcase/Showcase.h"

#include "engine/core/Registry.h"
#include "engine/tween/TransformTweens.h"

namespace keldra {

void ShowcaseLauncher::Start() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(m_Velocity);
}

void ShowcaseCounter::OnEnable() {
    if (m_Button) m_Listener = m_Button->m_OnClick.Add(this, [this] { Pressed(); });
}

void ShowcaseCounter::OnDisable() {
    if (m_Button) m_Button->m_OnClick.Remove(m_Listener);
    m_Listener = 0;
}

void ShowcaseCounter::Pressed() {
    ++m_Presses;
    // Gives "Pressed 1 time", then "Pressed 2 times". Label and sound are both optional, and the
    // count goes up without them.
    if (m_Label)
        m_Label->SetText("Pressed " + std::to_string(m_Presses) + (m_Presses == 1 ? " time" : " times"));
    if (m_Sound) m_Sound->Play();
}

void ShowcaseGlider::Start() {
    // The target is the starting position plus the offset, so the glide is relative to where
    // content placed the object.
    engine::TweenLocalMove(GetTransform(), GetTransform().LocalPosition() + m_Offset, m_Duration)
        .SetEase(engine::Ease::IN_OUT_SINE)
        .SetLoops(-1, engine::LoopKind::YOYO);
    // A full turn takes two durations, the same as one trip out and back: 3 seconds with the
    // default 1.5. Linear easing keeps the speed even where the turn restarts.
    engine::TweenLocalRotateZ(GetTransform(), 360, m_Duration * 2)
        .SetEase(engine::Ease::LINEAR)
        .SetRelative()
        .SetLoops(-1, engine::LoopKind::RESTART);
}

void RegisterShowcaseComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<ShowcaseLauncher>("ShowcaseLauncher")
        .Field("m_Velocity", &ShowcaseLauncher::m_Velocity);
    registry.Register<ShowcaseCounter>("ShowcaseCounter")
        .Field("m_Button", &ShowcaseCounter::m_Button)
        .Field("m_Label", &ShowcaseCounter::m_Label)
        .Field("m_Sound", &ShowcaseCounter::m_Sound);
    registry.Register<ShowcaseGlider>("ShowcaseGlider")
        .Field("m_Offset", &ShowcaseGlider::m_Offset)
        .Field("m_Duration", &ShowcaseGlider::m_Duration);
}

}  // namespace keldra
