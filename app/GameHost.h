#pragma once
// Builds the game on a runtime with the game's frame (game/GameFrame.h), for either front end:
// the window (SDL display, speakers, SDL input) or headless (offscreen display, silent audio,
// scripted input). The front end owns the display and drives frames.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace keldra::engine {
class CanvasSystem;
class InputSystem;
class InputSource;
}  // namespace keldra::engine

namespace keldra::app {

struct HostSetup {
    std::filesystem::path contentRoot;           // empty: chosen from the options (see ContentRoot.h)
    engine::Display* display = nullptr;          // borrowed; outlives the host
    engine::Vec2 screenSize{540, 960};           // the game's screen pixels
    bool speakers = false;                       // false: silent audio that still keeps time
    std::unique_ptr<engine::InputSource> input;  // null: no input at all
};

class GameHost : public engine::RenderOverlay {
public:
    static engine::Result<std::unique_ptr<GameHost>> Create(const Options& options, HostSetup setup);
    ~GameHost() override;

    engine::Runtime& GetRuntime() { return *m_Runtime; }
    engine::InputSystem& Input() { return *m_Input; }
    engine::CanvasSystem& Canvas() { return *m_Canvas; }
    engine::RenderSystem* Render() { return m_Render; }
    const std::filesystem::path& DataFolder() const { return m_DataFolder; }

    // With --solution: the name of the stage whose solution plays.
    const std::string& StageName() const { return m_StageName; }

    // The game's screen changed size (a resized window).
    void SetScreenSize(engine::Vec2 pixels);
    void DrawOverlay(engine::Painter& painter) override;

private:
    GameHost() = default;
    engine::Status Build(const Options& options, HostSetup setup);
    engine::Status AttachSolution(int level);
    engine::Status InstallPhoneServices(const Options& options);

    std::unique_ptr<engine::Runtime> m_Runtime;
    std::filesystem::path m_DataFolder;
    engine::InputSystem* m_Input = nullptr;
    engine::CanvasSystem* m_Canvas = nullptr;
    engine::RenderSystem* m_Render = nullptr;
    std::string m_StageName;
};

}  // namespace keldra::app
