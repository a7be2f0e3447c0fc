#pragma once
// The engine system that owns the frame's Input and the source that fills it. First in every
// frame it starts the Input's frame, then lets the source feed what happened since the last.
//
//   auto& input = runtime.AddSystem(std::make_unique<InputSystem>());
//   auto& sdl = input.SetSource(std::make_unique<SdlInputSource>());      // window front end
//   input.SetSource(std::make_unique<ScriptInputSource>(std::move(*script))); // headless
//
// Components read it with GetRuntime().GetSystem<InputSystem>()->GetInput().
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace keldra::engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Adds this frame's events to `input` (its frame has already begun).
    virtual void Feed(Input& input) = 0;
};

class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(std::unique_ptr<InputSource> source = nullptr) : m_Source(std::move(source)) {}

    Input& GetInput() { return m_Input; }
    const Input& GetInput() const { return m_Input; }

    // Replaces the source; returns it, typed, for whoever feeds it (the event pump).
    template <class S>
    S& SetSource(std::unique_ptr<S> source) {
        S& result = *source;
        m_Source = std::move(source);
        return result;
    }
    InputSource* Source() const { return m_Source.get(); }

    void PollInput() override {
        m_Input.BeginFrame();
        if (m_Source != nullptr) m_Source->Feed(m_Input);
    }

private:
    Input m_Input;
    std::unique_ptr<InputSource> m_Source;
};

}  // namespace keldra::engine
