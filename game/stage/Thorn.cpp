/*
 * A touch first passes the side test, which applies to flat thorns only, and then goes to
 * CatchBall, which parents the ball to the thorn's transform so that later moves and turns of the
 * thorn carry it.
 */
#include "game/stage/Thorn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/core/Definition.h"
#include "game/stage/Ball.h"

namespace keldra {

bool CatchBall(engine::GameObject& other, engine::Transform& holder) {
    if (!other.CompareTag(Definition::PLAYER_TAG)) return false;
    Ball* ball = other.GetComponent<Ball>();
    if (ball == nullptr) return false;
    ball->HitThorn();
    other.GetTransform().SetParent(&holder, true);
    return true;
}

void Thorn::Start() {
    // One prefab serves both kinds; it carries a look for each.
    if (engine::Transform* round = GetTransform().Find("Round")) round->GetGameObject().SetActive(m_IsRound);
    if (engine::Transform* flat = GetTransform().Find("Flat")) flat->GetGameObject().SetActive(!m_IsRound);
    if (!m_IsRound) return;
    // Flat thorns have returned by now, so only round ones draw from the shared generator and
    // advance its sequence.
    auto& random = engine::SharedRandom();
    float x = static_cast<float>(random.Range(0, 180));
    float y = static_cast<float>(random.Range(0, 180));
    GetTransform().SetRotation(engine::Quat::Euler(x, y, 0));
}

bool Thorn::IsOnSafeSide(const engine::GameObject& other) const {
    engine::Vec3 offset = other.GetTransform().Position() - GetTransform().Position();
    engine::Vec3 safeSide = GetTransform().Rotation().Rotate({1, 0, 0});
    // For an unrotated thorn, a ball 0.5 to the right gives 0.5 and is let through, while one 0.5
    // to the left gives -0.5 and is caught.
    return engine::Vec3::Dot(offset, safeSide) > 0;
}

void Thorn::OnTriggerEnter2D(engine::GameObject& other) {
    if (!m_IsRound && IsOnSafeSide(other)) return;
    CatchBall(other, GetTransform());
}

void ThornMove::Update() {
    if (posi.size() < 2 || !posi[0] || !posi[1] || !thorn) return;
    // The sine's -1..1 becomes 0..1: 1 puts the thorn at posi[0], 0 at posi[1], and game time 0
    // halfway.
    float along = 0.5f + 0.5f * static_cast<float>(std::sin(GetTime().GameTime()));
    engine::Vec3 first = posi[0]->GetTransform().Position();
    engine::Vec3 second = posi[1]->GetTransform().Position();
    engine::Transform& moved = thorn->GetTransform();
    moved.SetPosition(first * along + second * (1 - along));
    moved.Rotate({0, 0, SPIN_SPEED * GetTime().DeltaTime()});
}

}  // namespace keldra
