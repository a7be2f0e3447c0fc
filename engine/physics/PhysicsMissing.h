#pragma once
// A physics component in a runtime without a PhysicsWorld does nothing; say so once.
#include <string_view>

namespace keldra::engine {
class Component;
void WarnNoPhysicsWorld(const Component& component, std::string_view type);
}  // namespace keldra::engine
