/*
 * Stretches a bar between two world points and dresses its material. ChangeSize can run again and
 * again while a stroke grows and touches only placement and texture tiling; colours and texture
 * are applied once, in Start, from the skin path that walls share. A tutorial preview gets the
 * placement alone.
 */
#include "game/stage/Wall.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace keldra {

using engine::Material;
using engine::Vec3;

void Wall::ChangeSize(Vec3 start, Vec3 end) {
    engine::Transform& transform = GetTransform();
    const Vec3 delta = end - start;
    const float length = delta.Length();
    // A wall of length 0 has no direction; it keeps whatever turn it had.
    if (length > 0) transform.SetRotation(engine::Quat::FromTo({1, 0, 0}, delta));
    // The midpoint suits a bar centred on its own origin: from x = 2 to x = 6 it sits at 4 with
    // length 4 and so covers both ends.
    transform.SetPosition(start + delta * 0.5f);
    Vec3 scale = transform.LocalScale();
    transform.SetLocalScale({length, scale.y, scale.z});
    if (isTutorial) return;
    engine::ShapeRenderer* renderer = m_Renderer.Get();
    if (renderer == nullptr) return;
    // One repeat per world unit, with the pattern pinned to the far end as the wall grows.
    Material& material = renderer->GetMaterial();
    material.SetTextureScale(Material::MAIN_TEXTURE, {length, 1});
    // Length 2.75 gives 2 - 2.75 = -0.75, so the far end samples 2.75 - 0.75 = 2, a whole repeat.
    material.SetTextureOffset(Material::MAIN_TEXTURE, {std::trunc(length) - length, 0});
}

void Wall::SetColliderEnabled(bool enabled) {
    if (engine::Collider2D* collider = m_Collider.Get()) collider->SetEnabled(enabled);
}

void Wall::Start() {
    if (isTutorial) return;
    if (engine::ShapeRenderer* renderer = m_Renderer.Get()) ApplySkin(renderer->GetMaterial());
}

void Wall::ApplySkin(Material& material) const {
    const bool plain = nowWallTex.empty();
    material.SetColor(Material::COLOR, plain ? m_PlainColor : m_SkinColor);
    material.SetColor(Material::HIGHLIGHT_COLOR, plain ? m_PlainHighlight : m_SkinHighlight);
    material.SetColor(Material::SHADOW_COLOR, plain ? m_PlainShadow : m_SkinShadow);
    if (plain) {
        material.SetTexture(Material::MAIN_TEXTURE, nullptr);
    } else {
        material.SetTexturePath(Material::MAIN_TEXTURE, nowWallTex);
    }
}

}  // namespace keldra
