/*
 * Reads a recorded solution from JSON and plays it back on a stage. Parsing stops at the first bad
 * entry and returns its error, so a half-read solution never gets out. Strokes and holds then
 * travel separately: SolutionPlayer turns the strokes into scripted touches once, at start, while
 * it asks IsHeldAt for the hold on each update and passes the answer to the bench.
 */
#include "game/stage/bench/StageSolution.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

namespace {
// Replays are short: anything longer than ten minutes of frames is not a solution.
constexpr int MAX_FRAME = 60 * 600;
// Applies to strokes and holds separately, so a solution may have 256 of each.
constexpr size_t MAX_ENTRIES = 256;

// The range is checked on the 64-bit value, before the cast, so a huge number is refused instead
// of being cut down to a valid-looking int.
engine::Status ReadFrame(const engine::JsonValue& value, int& out) {
    auto frame = value.WholeNumber64();
    if (!frame || frame.Value() < 0 || frame.Value() > MAX_FRAME)
        return value.Fail("expected a frame number 0.." + std::to_string(MAX_FRAME));
    out = static_cast<int>(frame.Value());
    return {};
}

// `out` is written only after both coordinates have been read, so a failure leaves it as it was.
engine::Status ReadPoint(const engine::JsonValue& value, engine::Vec2& out) {
    if (!value.IsList() || value.Size() != 2 || !value.At(0).IsNumber() || !value.At(1).IsNumber())
        return value.Fail("expected a world point [x, y]");
    auto x = value.At(0).Float();
    if (!x) return x.GetError();
    auto y = value.At(1).Float();
    if (!y) return y.GetError();
    out = {x.Value(), y.Value()};
    return {};
}

engine::Result<StageSolution::Stroke> ReadStroke(const engine::JsonValue& entry) {
    if (engine::Status status = entry.ExpectObject(); !status) return status.GetError();
    if (engine::Status known = entry.CheckKeys({"frame", "frames", "from", "to"}, "key"); !known)
        return known.GetError();
    if (!entry.Has("frame") || !entry.Has("from") || !entry.Has("to"))
        return entry.Fail("needs \"frame\", \"from\" and \"to\"");
    StageSolution::Stroke stroke;
    // CheckKeys has already refused other names, so what is neither "from" nor "to" must be
    // "frame" or "frames".
    for (const auto& [key, value] : entry.Members()) {
        engine::Status status = key == "from" ? ReadPoint(value, stroke.from)
                                : key == "to"
                                    ? ReadPoint(value, stroke.to)
                                    : ReadFrame(value, key == "frame" ? stroke.frame : stroke.frames);
        if (!status) return status.GetError();
    }
    // "frames" is optional, yet Find is dereferenced unchecked. This relies on the default in
    // Stroke being at least 1, so that a smaller value can only have come from the key.
    if (stroke.frames < 1) return entry.Find("frames")->Fail("a stroke takes at least one frame");
    return stroke;
}

engine::Result<StageSolution::Hold> ReadHold(const engine::JsonValue& entry) {
    // Two entries with both names present leaves no room for an unknown key, so CheckKeys is not
    // needed.
    if (!entry.IsObject() || !entry.Has("from") || !entry.Has("to") || entry.Size() != 2)
        return entry.Fail("expected {\"from\": frame, \"to\": frame}");
    StageSolution::Hold hold;
    if (engine::Status s = ReadFrame(*entry.Find("from"), hold.from); !s) return s.GetError();
    if (engine::Status s = ReadFrame(*entry.Find("to"), hold.to); !s) return s.GetError();
    if (hold.to <= hold.from) return entry.Fail("\"to\" must come after \"from\"");
    return hold;
}
}  // namespace

// Must agree with the timing in SolutionTouches: a stroke at frame 10 taking 5 frames lifts the
// finger on 10 + 5 + 1 = 16. A hold counts up to its release frame, and an empty solution gives 0.
int StageSolution::LastFrame() const {
    int last = 0;
    for (const Stroke& stroke : strokes) last = std::max(last, stroke.frame + stroke.frames + 1);
    for (const Hold& hold : holds) last = std::max(last, hold.to);
    return last;
}

// The end is exclusive: a hold from 30 to 60 covers frames 30 to 59 and is released on 60. Holds
// 30 to 60 and 60 to 90 therefore act as one long press.
bool StageSolution::IsHeldAt(int frame) const {
    return std::any_of(holds.begin(), holds.end(),
                       [frame](const Hold& h) { return frame >= h.from && frame < h.to; });
}

engine::Result<StageSolution> StageSolution::ParseAsset(const engine::JsonValue& json,
                                                        const engine::AssetSource&) {
    if (engine::Status status = json.ExpectObject("an object with \"strokes\" and \"holds\""); !status)
        return status.GetError();
    if (engine::Status known = json.CheckKeys({"strokes", "holds"}, "key"); !known) return known.GetError();
    StageSolution solution;
    // Both keys may be left out; the matching list then stays empty.
    for (const auto& [key, list] : json.Members()) {
        if (!list.IsList() || list.Size() > MAX_ENTRIES)
            return list.Fail("expected a list of at most " + std::to_string(MAX_ENTRIES));
        for (size_t i = 0; i < list.Size(); ++i) {
            if (key == "strokes") {
                auto stroke = ReadStroke(list.At(i));
                if (!stroke) return stroke.GetError();
                solution.strokes.push_back(stroke.Value());
            } else {
                auto hold = ReadHold(list.At(i));
                if (!hold) return hold.GetError();
                solution.holds.push_back(hold.Value());
            }
        }
    }
    return solution;
}

std::vector<engine::ScriptEvent> SolutionTouches(const StageSolution& solution,
                                                 const engine::Camera& camera) {
    // World points are taken on the plane z = 0 and projected with the camera as it is now; events
    // already made do not follow a later camera move.
    auto toScreen = [&camera](engine::Vec2 world) {
        return camera.WorldToScreenPoint(engine::Vec3(world, 0)).XY();
    };
    std::vector<engine::ScriptEvent> events;
    auto touch = [&](int64_t frame, engine::ScriptEvent::Kind kind, engine::Vec2 world) {
        engine::ScriptEvent event;
        event.frame = frame;
        event.kind = kind;
        event.finger = 0;
        event.hasPosition = true;
        event.position = toScreen(world);
        events.push_back(event);
    };
    for (const StageSolution::Stroke& stroke : solution.strokes) {
        touch(stroke.frame, engine::ScriptEvent::Kind::TOUCH_DOWN, stroke.from);
        // Step 0 is the touch down itself. A stroke at frame 10 with 4 frames moves on frames 11
        // to 14, at t = 0.25, 0.5, 0.75 and 1, and lifts on 15, so its down, moves and lift never
        // share a frame.
        for (int step = 1; step <= stroke.frames; ++step) {
            float t = static_cast<float>(step) / static_cast<float>(stroke.frames);
            touch(stroke.frame + step, engine::ScriptEvent::Kind::TOUCH_MOVE,
                  engine::Vec2::Lerp(stroke.from, stroke.to, t));
        }
        touch(stroke.frame + stroke.frames + 1, engine::ScriptEvent::Kind::TOUCH_UP, stroke.to);
    }
    return events;
}

// The target size has to be set before SolutionTouches runs, because the projection to screen
// points depends on it.
void SolutionPlayer::Start() {
    if (!m_Solution) return;
    engine::Camera* camera = StageCamera::Get();
    if (camera == nullptr) camera = engine::Camera::Main(GetScene());
    auto* inputSystem = GetRuntime().GetSystem<engine::InputSystem>();
    if (camera == nullptr || inputSystem == nullptr) {
        engine::LogError("SolutionPlayer: needs a stage camera and an input system");
        return;
    }
    // A replay without drawing still maps points as the phone-sized screen would.
    if (engine::RenderSystem::Find(*this) == nullptr) camera->SetTargetSize(540, 960);
    // The script source puts the events in frame order itself.
    inputSystem->SetSource(
        std::make_unique<engine::ScriptInputSource>(SolutionTouches(*m_Solution, *camera)));
}

// The hold is set before the counter moves on, so the first update tests the starting value of
// m_Frame. The counter advances even without a bench or a solution.
void SolutionPlayer::Update() {
    if (m_Solution && m_Bench) m_Bench->SetHold(m_Solution->IsHeldAt(m_Frame));
    ++m_Frame;
}

}  // namespace keldra
