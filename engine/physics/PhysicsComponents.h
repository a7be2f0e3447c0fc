#pragma once
// Everything the physics module offers to game code, and its content registration.
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace keldra::engine {

// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D,
// BoxCollider3D and Rigidbody3D with their content fields. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace keldra::engine
