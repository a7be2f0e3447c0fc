/*
 * Adds the two animation component types to the global component registry, tying each content
 * field name to the member it fills.
 */
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Registry.h"

namespace keldra::engine {

void RegisterAnimationComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Register<Animator>("Animator")
        .Field("m_Controller", &Animator::m_Controller)
        .Field("m_Speed", &Animator::m_Speed)
        .Field("m_RealTime", &Animator::m_RealTime);
    // The quoted names are what content files use, so renaming a member is harmless to content
    // while changing a string is not.
    registry.Register<LegacyAnimation>("LegacyAnimation")
        .Field("m_Clips", &LegacyAnimation::m_Clips)
        .Field("m_PlayAutomatically", &LegacyAnimation::m_PlayAutomatically)
        .Field("m_DefaultClip", &LegacyAnimation::m_DefaultClip)
        .Field("m_RealTime", &LegacyAnimation::m_RealTime);
}

}  // namespace keldra::engine
