#pragma once
// A stage's stored solution: the strokes to draw (world-space start and end points, the frame
// the finger goes down and how many frames it takes) and when the shoot control is held.
// Frames count from the first frame the stage bench plays, at the fixed 1/60 s frame time.
//
//   content/stages/solutions/<stage>.json:
//   {"strokes": [{"frame": 40, "from": [-2, 1], "to": [1, 3], "frames": 12}],
//    "holds": [{"from": 10, "to": 200}]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/input/ScriptInputSource.h"
#include "game/stage/bench/StageBench.h"

namespace keldra::engine {
class Camera;
}

namespace keldra {

struct StageSolution {
    struct Stroke {
        int frame = 0;
        engine::Vec2 from;
        engine::Vec2 to;
        int frames = 10;
    };
    struct Hold {
        int from = 0;
        int to = 0;  // exclusive
    };
    std::vector<Stroke> strokes;
    std::vector<Hold> holds;

    // The last frame on which the solution still does something.
    int LastFrame() const;
    bool IsHeldAt(int frame) const;

    static engine::Result<StageSolution> ParseAsset(const engine::JsonValue& json,
                                                    const engine::AssetSource& source);
};

// The solution's strokes as touches of finger 0, each world point mapped to screen pixels through
// `camera`; frames count from the frame the script starts.
std::vector<engine::ScriptEvent> SolutionTouches(const StageSolution& solution, const engine::Camera& camera);

// Plays a solution on the stage bench: strokes as touches through the input system (mapped to
// screen pixels through the stage camera), holds through the bench's shoot control.
class SolutionPlayer : public engine::Component {
public:
    engine::AssetPtr<StageSolution> m_Solution;
    engine::Ref<StageBench> m_Bench;

    int Frame() const { return m_Frame; }
    void Start() override;
    void Update() override;

private:
    int m_Frame = 0;
};

}  // namespace keldra
