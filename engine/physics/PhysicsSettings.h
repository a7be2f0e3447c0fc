#pragma once
// World-wide physics settings from content: gravity, solver iterations and which layers
// collide. Parsed and checked once; the world turns the layer matrix into Box2D filter bits.
//
//   {"gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
//    "collisionMatrix": {"Ball": ["Default", "Wall"], "Ghost": []}}
//
// A layer listed in "collisionMatrix" collides only with the layers in its list; a layer
// not listed collides with everything. A pair collides only when neither side rules the
// other out, so {"Ball": ["Wall"]} alone keeps balls from hitting each other, and the
// matrix can be read row by row without looking for the mirrored entry.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/TagsAndLayers.h"

namespace keldra::engine {

struct PhysicsSettings {
    static constexpr int LAYER_COUNT = TagsAndLayers::LAYER_COUNT;
    // Box2D filters with 16 category bits; layers that collide alike share one.
    static constexpr int MAX_LAYER_GROUPS = 16;
    static constexpr int MAX_ITERATIONS = 100;

    Vec2 gravity{0, -9.81f};  // metres per second squared
    int velocityIterations = 8;
    int positionIterations = 3;
    // Bit b of collisionMasks[a] is set when layer a collides with layer b (kept symmetric).
    std::array<uint32_t, LAYER_COUNT> collisionMasks = AllCollide();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

    // Box2D's filter bits for a layer: layers with the same row share one category bit.
    // Fails when the matrix needs more than MAX_LAYER_GROUPS different rows.
    struct Filter {
        uint16_t categoryBits = 1;
        uint16_t maskBits = 0xFFFF;
    };
    Result<std::array<Filter, LAYER_COUNT>> Filters() const;

    // Layer names come from `names`; errors name the file `json` was read from.
    static Result<PhysicsSettings> Parse(const JsonValue& json, const TagsAndLayers& names);
    static Result<PhysicsSettings> Load(const std::filesystem::path& path, std::string_view file,
                                        const TagsAndLayers& names);

private:
    static std::array<uint32_t, LAYER_COUNT> AllCollide() {
        std::array<uint32_t, LAYER_COUNT> masks{};
        masks.fill(0xFFFFFFFFu);
        return masks;
    }
};

}  // namespace keldra::engine
