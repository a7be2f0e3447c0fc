#pragma once
// A runtime with a canvas system fed by a hand-driven Input, and helpers that build UI trees.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/RecordingPainter.h"

namespace keldra::testing {

class UiFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    UiFixture() {
        engine::RegisterUiComponents();
        m_System = &m_Runtime.AddSystem(std::make_unique<engine::CanvasSystem>());
        m_System->SetInput(m_Input);
    }

    engine::Scene& GetScene() { return m_Runtime.GetScene(); }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::GameObject& object = GetScene().CreateObject(name);
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        canvas.m_SortOrder = sortOrder;
        return canvas;
    }

    // A rect under `parent` anchored at a point of it: `position` is the pivot's offset.
    engine::RectTransform& MakeRect(engine::GameObject& parent, const std::string& name,
                                    engine::Vec2 position, engine::Vec2 size,
                                    engine::Vec2 anchor = {0.5f, 0.5f}) {
        engine::GameObject& object = GetScene().CreateObject(name, &parent.GetTransform());
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                             engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f}) {
        return MakeRect(parent, name, position, size, anchor).GetGameObject().AddComponent<engine::Image>();
    }

    // One frame with the given input changes (the input system's part, done by hand).
    void Step(const std::function<void(engine::Input&)>& feed = {}) {
        m_Input.BeginFrame();
        if (feed) feed(m_Input);
        m_Runtime.Frame(FRAME);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }

    void Draw() {
        m_Painter.Reset();
        m_System->DrawCanvases(m_Painter);
    }

    engine::Runtime m_Runtime;
    engine::Input m_Input;
    engine::CanvasSystem* m_System = nullptr;
    RecordingPainter m_Painter;
};

}  // namespace keldra::testing
