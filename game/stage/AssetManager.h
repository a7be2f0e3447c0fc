#pragma once
// The catalogue of everything the game makes from data: the three stage lists, the ball, wall
// and pen templates, and the skin and mission setups. Its one rule maps a level to its stage:
// ordinary stages cycle through the first list and then the after list, with a boss stage on
// every sixth level.
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/core/Singleton.h"
#include "game/player/MissionSetup.h"
#include "game/player/SkinListSetup.h"

namespace keldra {

// A list of stage templates in play order (content/stages/lists/<name>.json:
// {"m_StageList": ["stages/stage_001", ...]}).
struct StageListSetup {
    std::vector<engine::TemplatePtr> m_StageList;

    static engine::Result<StageListSetup> ParseAsset(const engine::JsonValue& json,
                                                     const engine::AssetSource& source);
};

class AssetManager : public Singleton<AssetManager> {
public:
    // The game has boss levels; fixed at start-up by the player record's switches.
    static inline bool hasBossStage = true;

    engine::AssetPtr<StageListSetup> m_StageListSetup;
    engine::AssetPtr<StageListSetup> m_StageListSetupAfter;
    engine::AssetPtr<StageListSetup> m_BossStageListSetup;
    engine::TemplatePtr m_BallTemplate;
    engine::TemplatePtr m_WallTemplate;
    engine::TemplatePtr m_PenTemplate;
    engine::AssetPtr<SkinListSetup> m_SkinListSetup;
    engine::AssetPtr<MissionSetup> m_MissionSetup;
    int bossInterbal = 6;

    // Stage index is 0-based (level - 1).
    engine::TemplatePtr GetStageTemplate(int index) const;
    int CalcStageIndex(int index) const;
    // "Level N" or "Boss N" for a 1-based level.
    std::string GetStageTex(int stageNumber) const;
    int GetNumStageAll() const;
    int GetNowWorld(int index) const;

    const engine::TemplatePtr& GetBallTemplate() const { return m_BallTemplate; }
    const engine::TemplatePtr& GetWallTemplate() const { return m_WallTemplate; }
    const engine::TemplatePtr& GetPenTemplate() const { return m_PenTemplate; }
    const engine::AssetPtr<SkinListSetup>& GetSkinListSetup() const { return m_SkinListSetup; }
    const engine::AssetPtr<MissionSetup>& GetMissionSetup() const { return m_MissionSetup; }

private:
    static size_t ListSize(const engine::AssetPtr<StageListSetup>& list) {
        return list ? list->m_StageList.size() : 0;
    }
};

}  // namespace keldra
