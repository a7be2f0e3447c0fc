#pragma once
// Everything the render module adds to the content files: cameras, shape, mesh and sprite
// renderers, world text and particle bursts.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace keldra::engine {

// Registers every render component type with its content fields; safe to call again.
void RegisterRenderComponents();

}  // namespace keldra::engine
