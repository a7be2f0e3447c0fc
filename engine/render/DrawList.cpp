/*
 * Gathers a frame's drawing as items that point into shared vertex, index and text buffers, then
 * replays them in sorted order. BeginItem has to come before AddVertex and AddTriangle, since both
 * write to the last item; AddText appends an item too, so a shape must be complete before text is
 * added. Execute sorts a list of indices, not the items, and leaves the items in place, so without
 * a Clear they would be painted again with the next collection.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace keldra::engine {

namespace {
// A depth that is not a number would break the sort's ordering; such an item goes to the back.
float SortableDepth(float depth) {
    // Infinite depths of either sign are replaced as well, so minus infinity also sorts to the
    // back.
    return std::isfinite(depth) ? depth : std::numeric_limits<float>::max();
}
}  // namespace

void DrawList::Clear() {
    m_Items.clear();
    m_Texts.clear();
    m_Vertices.clear();
    m_Indices.clear();
}

void DrawList::BeginItem(float depth, int sortingOrder, const Texture* texture) {
    Item item;
    item.depth = SortableDepth(depth);
    item.sortingOrder = sortingOrder;
    item.texture = texture;
    item.firstVertex = static_cast<uint32_t>(m_Vertices.size());
    item.firstIndex = static_cast<uint32_t>(m_Indices.size());
    m_Items.push_back(item);
}

int DrawList::AddVertex(const PaintVertex& vertex) {
    Item& item = m_Items.back();
    m_Vertices.push_back(vertex);
    return static_cast<int>(item.vertexCount++);
}

void DrawList::AddTriangle(int a, int b, int c) {
    m_Indices.push_back(a);
    m_Indices.push_back(b);
    m_Indices.push_back(c);
    m_Items.back().indexCount += 3;
}

void DrawList::AddQuad(int a, int b, int c, int d) {
    // Corners 0, 1, 2, 3 become the triangles 0, 1, 2 and 0, 2, 3, sharing the diagonal from a to
    // c.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void DrawList::AddText(std::string_view text, Vec2 origin, const TextStyle& style, float depth,
                       int sortingOrder) {
    Item item;
    item.depth = SortableDepth(depth);
    item.sortingOrder = sortingOrder;
    item.text = static_cast<int>(m_Texts.size());
    m_Texts.push_back({text, origin, style});
    m_Items.push_back(item);
}

void DrawList::FlushBatch(Painter& painter, const Texture* texture) {
    if (!m_BatchIndices.empty()) painter.DrawTriangles(m_BatchVertices, m_BatchIndices, texture);
    m_BatchVertices.clear();
    m_BatchIndices.clear();
}

void DrawList::Execute(Painter& painter) {
    m_Order.resize(m_Items.size());
    for (uint32_t i = 0; i < m_Order.size(); ++i) m_Order[i] = i;
    // Ties fall back to the order of adding, which keeps the sort stable without the buffer
    // std::stable_sort would allocate every frame.
    std::sort(m_Order.begin(), m_Order.end(), [this](uint32_t a, uint32_t b) {
        const Item& first = m_Items[a];
        const Item& second = m_Items[b];
        if (first.sortingOrder != second.sortingOrder) return first.sortingOrder < second.sortingOrder;
        if (first.depth != second.depth) return first.depth > second.depth;
        return a < b;
    });
    const Texture* batchTexture = nullptr;
    for (uint32_t index : m_Order) {
        const Item& item = m_Items[index];
        if (item.text >= 0) {
            // Triangles sorted before the text must reach the painter first, or they would cover
            // it.
            FlushBatch(painter, batchTexture);
            const TextItem& text = m_Texts[static_cast<size_t>(item.text)];
            painter.DrawText(text.text, text.origin, text.style);
            continue;
        }
        // Skipped before the texture comparison, so an empty item never splits a batch.
        if (item.indexCount == 0) continue;
        if (item.texture != batchTexture) {
            FlushBatch(painter, batchTexture);
            batchTexture = item.texture;
        }
        // Indices count from the item's own first vertex and have to be shifted to its place in
        // the batch: with 4 vertices already batched, index 2 becomes 6.
        const int base = static_cast<int>(m_BatchVertices.size());
        m_BatchVertices.insert(m_BatchVertices.end(), m_Vertices.begin() + item.firstVertex,
                               m_Vertices.begin() + item.firstVertex + item.vertexCount);
        for (uint32_t i = 0; i < item.indexCount; ++i)
            m_BatchIndices.push_back(base + m_Indices[item.firstIndex + i]);
    }
    // The loop paints a batch only when something interrupts it, so the last one is still waiting
    // here.
    FlushBatch(painter, batchTexture);
}

}  // namespace keldra::engine
