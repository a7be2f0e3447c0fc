#pragma once
// One camera's worth of drawing, collected from every renderer and then painted back to front.
// Each renderer adds one item (a set of triangles with one texture, or a line of text) with
// its depth and sorting order; Execute sorts the items and hands runs of items that share a
// texture to the painter in one call. The buffers keep their capacity from frame to frame,
// so a steady scene draws without allocating.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Painter.h"

namespace keldra::engine {

class DrawList {
public:
    void Clear();

    // Starts a triangle item; the vertices and triangles that follow belong to it.
    void BeginItem(float depth, int sortingOrder, const Texture* texture);
    // Returns the vertex's index within the current item.
    int AddVertex(const PaintVertex& vertex);
    void AddTriangle(int a, int b, int c);
    // Two triangles in the order the software renderer recognises as a rectangle.
    void AddQuad(int a, int b, int c, int d);
    // A line of text; `text` must stay valid until Execute (renderers pass their own string).
    void AddText(std::string_view text, Vec2 origin, const TextStyle& style, float depth, int sortingOrder);

    // Higher sorting orders on top; within one order, farther items first; ties keep the
    // order they were added in.
    void Execute(Painter& painter);

    size_t ItemCount() const { return m_Items.size(); }
    size_t VertexCount() const { return m_Vertices.size(); }

private:
    struct Item {
        float depth = 0;
        int sortingOrder = 0;
        const Texture* texture = nullptr;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        int text = -1;  // index into m_Texts for a text item
    };
    struct TextItem {
        std::string_view text;
        Vec2 origin;
        TextStyle style;
    };
    void FlushBatch(Painter& painter, const Texture* texture);

    std::vector<Item> m_Items;
    std::vector<TextItem> m_Texts;
    std::vector<PaintVertex> m_Vertices;
    std::vector<int> m_Indices;  // relative to their item's first vertex
    std::vector<uint32_t> m_Order;
    std::vector<PaintVertex> m_BatchVertices;
    std::vector<int> m_BatchIndices;
};

}  // namespace keldra::engine
