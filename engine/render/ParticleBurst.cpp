/*
 * Simulates a burst of particles on the CPU and draws each as a camera-facing square. Play reseeds
 * the generator and fills the particle list, Simulate moves and ages the particles and drops the
 * expired ones, and Draw derives colour and size from each one's age. The list is the only sign of
 * activity, so a burst ends by itself when its last particle expires.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

namespace {
// Unseeded bursts draw their seeds from one sequence, so a run replays the same bursts.
uint64_t NextAutomaticSeed() {
    static uint64_t counter = 0;
    return ++counter * 0x9E3779B97F4A7C15ull;
}
}  // namespace

void ParticleBurst::Awake() {
    if (m_PlayOnAwake) Play();
}

Vec3 ParticleBurst::RandomDirection() {
    Vec3 axis = m_Direction.Normalized();
    // A direction without length gives the cone no axis, so straight up stands in.
    if (axis.SquaredLength() == 0) axis = {0, 1, 0};
    // Two directions across the axis.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // The helper is never within about 25 degrees of the axis, so this cross product stays well
    // away from zero length.
    const Vec3 across = Vec3::Cross(axis, helper).Normalized();
    const Vec3 other = Vec3::Cross(axis, across);
    // Uniform over the cone's cap of the unit sphere.
    const float halfAngle = Clamp(m_ConeAngle, 0.0f, 360.0f) * 0.5f * DEG_TO_RAD;
    // Equal steps in the cosine cover equal areas of the sphere. A 60 degree cone has a half angle
    // of 30, so the cosine runs from 1 to about 0.866.
    const float cosine = Lerp(1.0f, std::cos(halfAngle), m_Random.NextFloat());
    // Rounding could push the difference just below zero, and its root would then be NaN.
    const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
    const float turn = 2 * PI * m_Random.NextFloat();
    return axis * cosine + (across * std::cos(turn) + other * std::sin(turn)) * sine;
}

void ParticleBurst::Play() {
    m_Random.Seed(m_Seed != 0 ? static_cast<uint64_t>(m_Seed) : NextAutomaticSeed());
    const int count = std::clamp(m_Count, 0, MAX_PARTICLES);
    // Playing again replaces a burst still in flight.
    m_Particles.clear();
    m_Particles.reserve(static_cast<size_t>(count));
    const Vec3 origin = GetTransform().Position();
    // The two lifetimes may come in either order. The floor of 0.01 keeps the division by lifetime
    // in Draw away from zero.
    const float lowLife = std::max(0.01f, std::min(m_Lifetime.x, m_Lifetime.y));
    const float highLife = std::max(lowLife, std::max(m_Lifetime.x, m_Lifetime.y));
    for (int i = 0; i < count; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = RandomDirection() * m_Random.Range(m_Speed.x, m_Speed.y);
        particle.lifetime = m_Random.Range(lowLife, highLife);
        m_Particles.push_back(particle);
    }
}

void ParticleBurst::Simulate(float seconds) {
    // Written as a negation so that a NaN step is turned away too.
    if (m_Particles.empty() || !(seconds > 0)) return;
    for (Particle& particle : m_Particles) {
        // Velocity changes before position, so the result depends slightly on the step length.
        particle.velocity += m_Gravity * seconds;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleBurst::Update() {
    Simulate(GetTime().DeltaTime());
}

void ParticleBurst::Draw(RenderContext& context) {
    if (m_Particles.empty()) return;
    const Texture* texture = nullptr;
    if (m_Look == ParticleLook::SOFT_DOT) {
        ProceduralSpriteRecipe recipe;
        recipe.shape = ProceduralShape::SOFT_DOT;
        recipe.width = recipe.height = 32;
        texture = context.system.GetProceduralTexture(recipe);
    }
    const CameraProjection& projection = context.projection;
    // The whole burst is one item with one depth, so its particles are not sorted among
    // themselves.
    context.drawList.BeginItem(ViewDepth(context), m_SortingOrder, texture);
    for (const Particle& particle : m_Particles) {
        const float t = Clamp01(particle.age / particle.lifetime);
        const Color color = Color::Lerp(m_StartColor, m_EndColor, t);
        const Vec3 screen = projection.WorldToScreen(particle.position);
        if (color.a <= 0 || screen.z < projection.nearPlane || screen.z > projection.farPlane) continue;
        // Halfway from size 0.2 to 0.05 is 0.125 units; at 80 pixels per unit the half side is 5
        // pixels.
        const float half = Lerp(m_StartSize, m_EndSize, t) * projection.PixelsPerUnit(screen.z) * 0.5f;
        if (screen.x + half < 0 || screen.y + half < 0 || screen.x - half > projection.width ||
            screen.y - half > projection.height) {
            continue;
        }
        const int a = context.drawList.AddVertex({{screen.x - half, screen.y - half}, color, {0, 1}});
        const int b = context.drawList.AddVertex({{screen.x + half, screen.y - half}, color, {1, 1}});
        const int c = context.drawList.AddVertex({{screen.x + half, screen.y + half}, color, {1, 0}});
        const int d = context.drawList.AddVertex({{screen.x - half, screen.y + half}, color, {0, 0}});
        context.drawList.AddQuad(a, b, c, d);
    }
}

}  // namespace keldra::engine
