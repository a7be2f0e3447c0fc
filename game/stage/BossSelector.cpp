#include "game/stage/BossSelector.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/player/UserDataManager.h"
#include "game/stage/StageColors.h"

namespace keldra {

void BossSelector::OnEnable() {
    if (const UserDataManager* record = UserDataManager::GetInstance()) SetBoss(record->GetCurrentLevel());
}

void BossSelector::SetBoss(int32_t level) {
    const auto figures = static_cast<int32_t>(bosss.size());
    if (figures == 0) return;
    int32_t chosen = ((level - 1) / LEVELS_PER_BOSS + 1) % figures;
    for (const engine::Ref<engine::Animator>& figure : bosss) {
        if (figure) figure->GetGameObject().SetActive(false);
    }
    target = bosss[static_cast<size_t>(chosen)];
    if (target) target->GetGameObject().SetActive(true);
    if (figures >= level / LEVELS_PER_BOSS) return;
    // More boss levels reached than there are figures: the boss comes back in a dark colour.
    engine::Color dark = ColorFromHsv(engine::SharedRandom().Range(0.0f, 1.0f), 0.7f, 0.3f);
    for (const engine::Ref<engine::ShapeRenderer>& renderer : bossRenders) {
        if (renderer) renderer->GetMaterial().SetColor(engine::Material::COLOR, dark);
    }
}

void BossSelector::Dead() {
    // Hidden figures have nothing to play; they start afresh if they are ever shown.
    for (const engine::Ref<engine::Animator>& figure : bosss) {
        if (figure && figure->GetGameObject().ActiveInHierarchy()) figure->SetTrigger(DEAD_TRIGGER);
    }
}

}  // namespace keldra
