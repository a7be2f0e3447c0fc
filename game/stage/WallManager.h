#pragma once
// Owns the walls the player draws: the one being drawn (its collision off, following the
// finger) and, in the order they were made, every finished wall of the current stage.
#include <list>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/stage/Wall.h"

namespace keldra {

class WallManager : public Singleton<WallManager> {
public:
    // All positions are world points.
    void StartDrawWall(engine::Vec3 position);
    void UpdateDrawWall(engine::Vec3 position);
    void EndDrawWall(engine::Vec3 position);
    // Ends the wall in progress on the tutorial line instead of where the finger went.
    void EndDrawWallTutorial(engine::Vec3 startPosition, engine::Vec3 endPosition);
    engine::Vec3 GetDrawStartPosition() const { return m_StartPosition; }
    void CancelDrawWall();
    // Removes every finished wall (a wall being drawn stays) and the stage's tutorial lines.
    void ClearWall();

    Wall* GetDrawingWall() const { return m_DrawingWall.Get(); }
    const std::list<engine::Ref<Wall>>& GetWallList() const { return m_WallList; }

private:
    void FinishWall(engine::Vec3 start, engine::Vec3 end);

    engine::Vec3 m_StartPosition;
    engine::Ref<Wall> m_DrawingWall;
    std::list<engine::Ref<Wall>> m_WallList;
    bool m_WarnedNoTemplate = false;
};

}  // namespace keldra
