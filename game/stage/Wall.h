#pragma once
// One drawn wall: a straight bar from where a stroke began to where the finger is (or was
// lifted). The template is a bar one unit long along its local x axis, with a 2D collision
// shape and a renderer whose material has "_Color", "_HColor", "_SColor" and "_MainTex".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace keldra {

class Wall : public engine::Component {
public:
    // The texture of the selected wall skin (a content path, as a material's texture file), or
    // empty for the plain wall. Read by each wall when it sets up its look, so changing it
    // affects only walls drawn afterwards.
    static inline std::string nowWallTex;

    engine::Ref<engine::Collider2D> m_Collider;
    engine::Ref<engine::ShapeRenderer> m_Renderer;
    // A tutorial hand's preview wall keeps the look its template gives it.
    bool isTutorial = false;
    // The wall's colours ("_Color", "_HColor", "_SColor") for the plain wall and for a textured
    // skin. The template decides them: the player's wall must be the clearest thing on screen.
    engine::Color m_PlainColor = Grey(120), m_PlainHighlight = Grey(200), m_PlainShadow = Grey(50);
    engine::Color m_SkinColor = Grey(200), m_SkinHighlight = Grey(255), m_SkinShadow = Grey(120);

    // Places, turns and stretches the wall between two world points.
    void ChangeSize(engine::Vec3 start, engine::Vec3 end);
    void SetColliderEnabled(bool enabled);

    // Grey level n of 255 in all four channels, alpha included.
    static constexpr engine::Color Grey(int level) {
        float value = static_cast<float>(level) / 255.0f;
        return {value, value, value, value};
    }

protected:
    void Start() override;

private:
    void ApplySkin(engine::Material& material) const;
};

}  // namespace keldra
