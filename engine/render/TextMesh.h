#pragma once
// Text standing in the world: its size is in world units, so it grows and shrinks with the
// camera like everything else. Drawn by the painter as a line centred vertically on the
// object, aligned left, centre or right on it.
#include <string>

#include "engine/render/Renderer.h"

namespace keldra::engine {

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> VALUES[] = {
        {"LEFT", TextAlign::LEFT}, {"CENTER", TextAlign::CENTER}, {"RIGHT", TextAlign::RIGHT}};
};

class TextMesh : public Renderer {
public:
    std::string m_Text;
    float m_FontSize = 0.5f;  // world units
    Color m_Color = Color::White();
    bool m_Bold = false;
    float m_OutlineWidth = 0;  // world units
    Color m_OutlineColor = Color::Black();
    TextAlign m_Alignment = TextAlign::CENTER;

    void Draw(RenderContext& context) override;
};

}  // namespace keldra::engine
