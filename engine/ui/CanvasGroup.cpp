/*
 * Answers whether the groups on an object and its ancestors let it be used.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

void CanvasGroup::Awake() {
    RectTransform::Require(GetGameObject()).m_Group = this;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* current = &object; current != nullptr; current = current->ParentObject()) {
        for (const CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            // One enabled group that forbids it is enough, at any level; a disabled group is
            // passed over.
            if (group->IsEnabled() && !group->m_Interactable) return false;
        }
    }
    return true;
}

}  // namespace keldra::engine
