#pragma once
// A runtime drawing into a small offscreen display, with nothing but SDL's software renderer:
// no window, no GPU, no SDL video.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderComponents.h"

namespace keldra::engine {
inline void PrintTo(const Rgba8& pixel, std::ostream* out) {
    *out << "rgba(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a)
         << ")";
}
}  // namespace keldra::engine

namespace keldra::engine::testing {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 BLACK{0, 0, 0, 255};
constexpr Rgba8 WHITE{255, 255, 255, 255};

class RenderFixture : public ::testing::Test {
protected:
    // 9:16 and small: 10 pixels per world unit through the default orthographic camera.
    static constexpr int WIDTH = 90;
    static constexpr int HEIGHT = 160;

    void SetUp() override {
        RegisterRenderComponents();
        OffscreenOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        auto display = OffscreenDisplay::Create(options);
        ASSERT_TRUE(display) << display.ErrorMessage();
        m_Display = std::move(display.Value());
        m_Runtime = std::make_unique<Runtime>();
        m_System =
            &m_Runtime->AddSystem(std::make_unique<RenderSystem>(*m_Display, m_Runtime->ContentRoot()));
    }
    void TearDown() override {
        m_Runtime.reset();  // the display must outlive everything that draws on it
        m_Display.reset();
    }

    Scene& GetScene() { return m_Runtime->GetScene(); }

    // Looks at the x-y plane from z = -10; orthographic with half height 8 unless asked.
    Camera& AddCamera(bool orthographic = true, Color background = Color::Black()) {
        GameObject& object = GetScene().CreateObject("Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        Camera& camera = object.AddComponent<Camera>();
        camera.m_Orthographic = orthographic;
        camera.m_OrthographicSize = 8;
        camera.m_BackgroundColor = background;
        return camera;
    }

    template <class T>
    T& AddRenderer(const char* name, Vec3 position) {
        GameObject& object = GetScene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>();
    }

    BoxRenderer& AddBox(const char* name, Vec3 position, Vec2 size, Color color) {
        BoxRenderer& box = AddRenderer<BoxRenderer>(name, position);
        box.m_Size = size;
        box.GetMaterial().SetColor(Material::COLOR, color);
        return box;
    }

    void Render() { m_System->Render(); }
    Rgba8 Pixel(int x, int y) { return m_Display->ReadPixel(x, y); }

    std::unique_ptr<OffscreenDisplay> m_Display;
    std::unique_ptr<Runtime> m_Runtime;
    RenderSystem* m_System = nullptr;
};

}  // namespace keldra::engine::testing
