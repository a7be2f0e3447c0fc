/*
 * Registers the balls, spring, goals, hazards and pickups, and supplies the start-up functions
 * that the stage wiring calls for them. Registration is split by kind into local helpers that fill
 * the one global registry. The switch function sets static members, so it acts on every instance
 * at once. The two connect functions fill player-side slots: one hands over collected coins, the
 * other loads a skin template by name and gives it to a ball.
 */
#include "game/stage/StageObjectComponents.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/player/PlayerHooks.h"
#include "game/stage/Ball.h"
#include "game/stage/BallManager.h"
#include "game/stage/BossSelector.h"
#include "game/stage/CoinController.h"
#include "game/stage/CollisionSwitch.h"
#include "game/stage/Goal.h"
#include "game/stage/IceController.h"
#include "game/stage/RotateWall.h"
#include "game/stage/Spring.h"
#include "game/stage/Thorn.h"
#include "game/stage/ThronBall.h"

namespace keldra {
namespace {

// The strings are the names under which content refers to a class and its members. They are
// separate from the C++ names, so renaming a member does not require a new string, and changing a
// string breaks content that uses the old one.
void RegisterBallComponents(engine::ComponentRegistry& registry) {
    registry.Register<Ball>("Ball")
        .Field("m_SkinRoot", &Ball::m_SkinRoot)
        .Field("m_Speed", &Ball::m_Speed)
        .Field("collider", &Ball::collider)
        .Method("Shot", &Ball::Shot)
        .Method("Stop", &Ball::Stop)
        .Method("Die", &Ball::Die);
    registry.Register<BallParent>("BallParent");
    registry.Register<BallManager>("BallManager");
}

void RegisterSpringComponents(engine::ComponentRegistry& registry) {
    registry.Register<Spring>("Spring")
        .Field("m_SetPlayerTransform", &Spring::m_SetPlayerTransform)
        .Field("m_Animator", &Spring::m_Animator)
        .Field("count", &Spring::count)
        .Field("human", &Spring::human)
        .Field("shotSpan", &Spring::shotSpan)
        .Field("ballCounter", &Spring::ballCounter)
        .Method("ShotBallAnimation", &Spring::ShotBallAnimation)
        .Method("StartShot", &Spring::StartShot);
    // The registered spelling is the class's own and has to stay the same in content. The receiver
    // offers a method of the same name as the spring's, plus a field that says which spring it
    // belongs to.
    registry.Register<SpringAnimationReciever>("SpringAnimationReciever")
        .Field("spring", &SpringAnimationReciever::spring)
        .Method("ShotBallAnimation", &SpringAnimationReciever::ShotBallAnimation);
}

void RegisterGoalComponents(engine::ComponentRegistry& registry) {
    registry.Register<Goal>("Goal")
        .Field("m_Animation", &Goal::m_Animation)
        .Field("m_ButtonRenderer", &Goal::m_ButtonRenderer)
        .Field("m_IsBoss", &Goal::m_IsBoss)
        .Field("m_IsSaver", &Goal::m_IsSaver)
        .Field("boss", &Goal::boss)
        .Field("count", &Goal::count)
        .Field("bossHP", &Goal::bossHP)
        .Field("bossSelector", &Goal::bossSelector)
        .Field("subBoss", &Goal::subBoss)
        .Field("isSubBoss", &Goal::isSubBoss)
        .Field("human", &Goal::human)
        .Field("iceController", &Goal::iceController)
        .Field("key", &Goal::key)
        .Field("po", &Goal::po)
        .Field("goalCount", &Goal::goalCount);
    // The odd spelling of the field name is part of the registered name too, so correcting it here
    // alone would cut off content that sets it.
    registry.Register<BossSelector>("BossSelector")
        .Field("bosss", &BossSelector::bosss)
        .Field("bossRenders", &BossSelector::bossRenders)
        .Method("Dead", &BossSelector::Dead);
    registry.Register<IceController>("IceController")
        .Field("ice_crush", &IceController::ice_crush)
        .Field("finished", &IceController::finished)
        .Method("Finish", &IceController::Finish);
    // Registered without fields, so content can add the component but has nothing to set on it
    // through the registry.
    registry.Register<CollisionSwitch>("CollisionSwitch");
}

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
    registry.Register<Thorn>("Thorn")
        .Field("m_IsRound", &Thorn::m_IsRound)
        .Field("m_Renderer", &Thorn::m_Renderer);
    registry.Register<ThornMove>("ThornMove")
        .Field("posi", &ThornMove::posi)
        .Field("thorn", &ThornMove::thorn);
    registry.Register<ThronBall>("ThronBall")
        .Field("m_RigidBody", &ThronBall::m_RigidBody)
        .Field("m_SkinRoot", &ThronBall::m_SkinRoot)
        .Field("move", &ThronBall::move)
        .Field("m_MoveSpeed", &ThronBall::m_MoveSpeed);
    registry.Register<RotateWall>("RotateWall").Field("kakudo", &RotateWall::kakudo);
}

void RegisterPickupComponents(engine::ComponentRegistry& registry) {
    registry.Register<CoinController>("CoinController")
        .Field("coin", &CoinController::coin)
        .Field("isKey", &CoinController::isKey)
        .Field("rotateSpeed", &CoinController::rotateSpeed);
}

}  // namespace

void RegisterStageObjectComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    RegisterBallComponents(registry);
    RegisterSpringComponents(registry);
    RegisterGoalComponents(registry);
    RegisterHazardComponents(registry);
    RegisterPickupComponents(registry);
}

// These are static members and not registered fields, so a stage template cannot choose its own
// values through this registry. WireStageHooks calls this as part of the player's feature
// switches.
void ApplyStageObjectSwitches() {
    Ball::orbitSupport = true;
    Goal::keyLong = true;
    Spring::autoBall = false;
}

// Only fills the slot; the coins are taken when the player side calls it.
void ConnectPickupHook() {
    PlayerHooks::TakeCollectedCoins = [] { return CoinController::TakeCollectedCoins(); };
}

void ConnectBallSkinHook() {
    PlayerHooks::ApplyBallSkin = [](engine::GameObject& object, const std::string& skinTemplate) {
        Ball* ball = object.GetComponent<Ball>();
        // An object without a Ball is passed over before the template is loaded, so it causes
        // neither a load nor an error line.
        if (ball == nullptr) return;
        auto loaded = object.GetScene().GetRuntime().Templates().Load(skinTemplate);
        if (!loaded) {
            // The same skin is put on every ball of the pool: one line per skin is enough.
            static std::set<std::string, std::less<>> reported;
            // insert reports true only for a name not yet in the set: ten balls with the same
            // broken skin make ten calls but one log line. The set lasts as long as the program,
            // so a later failure of that skin stays silent as well.
            if (reported.insert(skinTemplate).second)
                engine::LogError("Ball:SetSkinTemplate: ", loaded.ErrorMessage());
            // Leaving here keeps the skin the ball already wears.
            return;
        }
        ball->SetSkinTemplate(*loaded.Value());
    };
}

}  // namespace keldra
