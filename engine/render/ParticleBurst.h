#pragma once
// A one-shot burst of particles: Play() throws m_Count particles from the object's position
// into a cone around m_Direction; each falls under gravity and fades from its start colour and
// size to its end ones over its lifetime. Particles live in the world (moving the emitter
// afterwards does not drag them along) and are drawn as squares facing the camera, plain or
// as soft dots. Runs on game time, so slow motion slows the burst too.
#include <vector>

#include "engine/render/Pcg32.h"
#include "engine/render/Renderer.h"

namespace keldra::engine {

enum class ParticleLook { QUAD, SOFT_DOT };
template <>
struct EnumNames<ParticleLook> {
    static constexpr std::pair<const char*, ParticleLook> VALUES[] = {{"QUAD", ParticleLook::QUAD},
                                                                      {"SOFT_DOT", ParticleLook::SOFT_DOT}};
};

class ParticleBurst : public Renderer {
public:
    static constexpr int MAX_PARTICLES = 2000;

    int m_Count = 24;
    Vec3 m_Direction{0, 1, 0};
    float m_ConeAngle = 60;  // degrees, the full opening of the cone
    Vec2 m_Speed{2, 4};      // world units per second, low and high
    Vec3 m_Gravity{0, -9.81f, 0};
    Vec2 m_Lifetime{0.6f, 1.0f};  // seconds, low and high
    Color m_StartColor = Color::White();
    Color m_EndColor{1, 1, 1, 0};
    float m_StartSize = 0.2f;  // world units
    float m_EndSize = 0.05f;
    ParticleLook m_Look = ParticleLook::SOFT_DOT;
    bool m_PlayOnAwake = false;
    int m_Seed = 0;  // 0: a different burst each play (still the same across runs)

    void Play();
    void Stop() { m_Particles.clear(); }
    bool IsPlaying() const { return !m_Particles.empty(); }
    size_t AliveCount() const { return m_Particles.size(); }
    // Moves the burst on by `seconds` (Update does this with the frame's game time).
    void Simulate(float seconds);

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return m_Particles; }

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    Vec3 RandomDirection();

    std::vector<Particle> m_Particles;
    Pcg32 m_Random;
};

}  // namespace keldra::engine
