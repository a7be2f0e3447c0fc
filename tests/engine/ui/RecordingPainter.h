/*
 * Keeps the arguments of draw calls in lists that tests read once drawing is done. There is one
 * list for each kind of call, and m_Calls holds the order between kinds, such as whether a text
 * came before a pop. Loading works without files: the path alone decides whether it succeeds.
 */
#pragma once
// A painter that draws nothing and writes down every call, with text measured by a simple
// rule (each character half as wide as the size, a line as tall as the size) so layouts can be
// worked out by hand.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace keldra::testing {

class FakeTexture final : public engine::Texture {
public:
    FakeTexture(int width, int height) : m_Width(width), m_Height(height) {}
    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }

private:
    int m_Width, m_Height;
};

class RecordingPainter final : public engine::Painter {
public:
    struct Triangles {
        std::vector<engine::PaintVertex> vertices;
        std::vector<int> indices;
        // Not owned: it may be compared or read only while something else keeps the texture alive.
        // Null means plain colour.
        const engine::Texture* texture = nullptr;
        // Starts from the first vertex, so the call must have at least one. Indices are ignored: a
        // vertex that no triangle uses still widens the result.
        engine::PixelRect Bounds() const {
            float left = vertices[0].position.x, right = left, bottom = vertices[0].position.y, top = bottom;
            for (const auto& vertex : vertices) {
                left = std::min(left, vertex.position.x);
                right = std::max(right, vertex.position.x);
                bottom = std::min(bottom, vertex.position.y);
                top = std::max(top, vertex.position.y);
            }
            return {left, bottom, right - left, top - bottom};
        }
    };
    struct TextCall {
        std::string text;
        engine::Vec2 origin;
        engine::TextStyle style;
    };

    static constexpr float CHARACTER_WIDTH = 0.5f;  // of the size

    int m_Width = 1080;
    int m_Height = 1920;
    std::vector<Triangles> m_Triangles;
    std::vector<TextCall> m_Texts;
    // A history of pushes, not the current stack; PopClip leaves it alone.
    std::vector<engine::PixelRect> m_Clips;
    // Every call in order: "triangles", "text:<text>", "push", "pop".
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Loads;

    // m_Loads is kept on purpose, so a test can draw several times and still count the loads over
    // all of them.
    void Reset() {
        m_Triangles.clear();
        m_Texts.clear();
        m_Clips.clear();
        m_Calls.clear();
    }

    int TargetWidth() const override { return m_Width; }
    int TargetHeight() const override { return m_Height; }
    void Clear(engine::Color) override {}
    void DrawTriangles(std::span<const engine::PaintVertex> vertices, std::span<const int> indices,
                       const engine::Texture* texture) override {
        // The spans are copied because the caller's buffers need not outlive the call.
        m_Triangles.push_back(
            {{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, texture});
        m_Calls.push_back("triangles");
    }
    void PushClip(engine::PixelRect rect) override {
        m_Clips.push_back(rect);
        m_Calls.push_back("push");
    }
    void PopClip() override { m_Calls.push_back("pop"); }
    engine::Result<engine::TexturePtr> LoadTexture(const std::string& path) override {
        // Recorded before the check, so failed attempts are counted too.
        m_Loads.push_back(path);
        if (path.find("missing") != std::string::npos) return engine::Error{path + ": no such file"};
        return engine::TexturePtr(std::make_shared<FakeTexture>(64, 32));
    }
    engine::TexturePtr CreateTexture(int width, int height, std::span<const uint8_t>) override {
        return std::make_shared<FakeTexture>(width, height);
    }
    engine::Vec2 MeasureText(std::string_view utf8, const engine::TextStyle& style) override {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte
        // letter counts once. Three characters at size 20 measure 30 x 20.
        size_t characters =
            std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
        return {static_cast<float>(characters) * CHARACTER_WIDTH * style.size, style.size};
    }
    void DrawText(std::string_view utf8, engine::Vec2 origin, const engine::TextStyle& style) override {
        m_Texts.push_back({std::string(utf8), origin, style});
        m_Calls.push_back("text:" + std::string(utf8));
    }
};

}  // namespace keldra::testing
