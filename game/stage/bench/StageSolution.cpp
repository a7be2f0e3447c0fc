#include "game/stage/bench/StageSolution.h"

#include <algorithm>

#include <nlohmann/json.hpp>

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
constexpr size_t MAX_ENTRIES = 256;

engine::Status ReadFrame(const nlohmann::json& value, const std::string& where, int& out) {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > MAX_FRAME)
        return engine::Error{where + ": expected a frame number 0.." + std::to_string(MAX_FRAME)};
    out = value.get<int>();
    return {};
}

engine::Status ReadPoint(const nlohmann::json& value, const std::string& where, engine::Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return engine::Error{where + ": expected a world point [x, y]"};
    out = {value[0].get<float>(), value[1].get<float>()};
    return {};
}
}  // namespace

int StageSolution::LastFrame() const {
    int last = 0;
    for (const Stroke& stroke : strokes) last = std::max(last, stroke.frame + stroke.frames + 1);
    for (const Hold& hold : holds) last = std::max(last, hold.to);
    return last;
}

bool StageSolution::IsHeldAt(int frame) const {
    return std::any_of(holds.begin(), holds.end(),
                       [frame](const Hold& h) { return frame >= h.from && frame < h.to; });
}

engine::Result<StageSolution> StageSolution::ParseAsset(const nlohmann::json& json,
                                                        const engine::AssetSource& source) {
    const std::string& file = source.file;
    if (!json.is_object()) return engine::Error{file + ": expected an object with \"strokes\" and \"holds\""};
    StageSolution solution;
    for (const auto& [key, value] : json.items()) {
        if (key != "strokes" && key != "holds") return engine::Error{file + ": unknown key '" + key + "'"};
        if (!value.is_array() || value.size() > MAX_ENTRIES)
            return engine::Error{file + ": " + key + ": expected a list of at most " +
                                 std::to_string(MAX_ENTRIES)};
    }
    if (json.contains("strokes")) {
        const auto& strokes = json["strokes"];
        for (size_t i = 0; i < strokes.size(); ++i) {
            std::string where = file + ": strokes[" + std::to_string(i) + "]";
            const auto& entry = strokes[i];
            if (!entry.is_object()) return engine::Error{where + ": expected an object"};
            Stroke stroke;
            for (const auto& [key, value] : entry.items()) {
                engine::Status status;
                if (key == "frame")
                    status = ReadFrame(value, where + "/frame", stroke.frame);
                else if (key == "frames")
                    status = ReadFrame(value, where + "/frames", stroke.frames);
                else if (key == "from")
                    status = ReadPoint(value, where + "/from", stroke.from);
                else if (key == "to")
                    status = ReadPoint(value, where + "/to", stroke.to);
                else
                    status = engine::Error{where + ": unknown key '" + key + "'"};
                if (!status) return status.GetError();
            }
            if (!entry.contains("frame") || !entry.contains("from") || !entry.contains("to"))
                return engine::Error{where + ": needs \"frame\", \"from\" and \"to\""};
            if (stroke.frames < 1) return engine::Error{where + "/frames: a stroke takes at least one frame"};
            solution.strokes.push_back(stroke);
        }
    }
    if (json.contains("holds")) {
        const auto& holds = json["holds"];
        for (size_t i = 0; i < holds.size(); ++i) {
            std::string where = file + ": holds[" + std::to_string(i) + "]";
            const auto& entry = holds[i];
            if (!entry.is_object() || !entry.contains("from") || !entry.contains("to") || entry.size() != 2)
                return engine::Error{where + ": expected {\"from\": frame, \"to\": frame}"};
            Hold hold;
            if (engine::Status s = ReadFrame(entry["from"], where + "/from", hold.from); !s)
                return s.GetError();
            if (engine::Status s = ReadFrame(entry["to"], where + "/to", hold.to); !s) return s.GetError();
            if (hold.to <= hold.from) return engine::Error{where + ": \"to\" must come after \"from\""};
            solution.holds.push_back(hold);
        }
    }
    return solution;
}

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
    auto toScreen = [camera](engine::Vec2 world) {
        return camera->WorldToScreenPoint(engine::Vec3(world, 0)).XY();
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
    for (const StageSolution::Stroke& stroke : m_Solution->strokes) {
        touch(stroke.frame, engine::ScriptEvent::Kind::TOUCH_DOWN, stroke.from);
        for (int step = 1; step <= stroke.frames; ++step) {
            float t = static_cast<float>(step) / static_cast<float>(stroke.frames);
            touch(stroke.frame + step, engine::ScriptEvent::Kind::TOUCH_MOVE,
                  engine::Vec2::Lerp(stroke.from, stroke.to, t));
        }
        touch(stroke.frame + stroke.frames + 1, engine::ScriptEvent::Kind::TOUCH_UP, stroke.to);
    }
    // The script source puts the events in frame order itself.
    inputSystem->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(events)));
}

void SolutionPlayer::Update() {
    if (m_Solution && m_Bench) m_Bench->SetHold(m_Solution->IsHeldAt(m_Frame));
    ++m_Frame;
}

}  // namespace keldra
