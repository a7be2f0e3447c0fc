/*
 * Ties the strings that content uses to the public fields and methods of the service components,
 * through the one global registry. Each chain names a component type first, then the fields
 * content may fill in and the methods it may call. The strings are separate from the C++
 * identifiers, so renaming a member here means keeping its string or changing the content as well.
 */
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ClickCall.h"
#include "game/services/DebugController.h"
#include "game/services/ReviewController.h"
#include "game/services/bench/ServicesBench.h"

namespace keldra {

void RegisterServiceComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<ClickCall>("ClickCall")
        .Field("m_Button", &ClickCall::m_Button)
        .Field("m_Receiver", &ClickCall::m_Receiver)
        .Field("m_Method", &ClickCall::m_Method);
    // ShowInterstitial, ShowRewarded and ClearLevel are bound as methods because no C++ code in
    // the bench adds listeners for them.
    registry.Register<ServicesBench>("ServicesBench")
        .Field("m_Status", &ServicesBench::m_Status)
        .Method("ShowInterstitial", &ServicesBench::ShowInterstitial)
        .Method("ShowRewarded", &ServicesBench::ShowRewarded)
        .Method("ClearLevel", &ServicesBench::ClearLevel);
    registry.Register<ReviewController>("ReviewController")
        .Method("InAppReview", &ReviewController::InAppReview)
        .Method("GoReview", &ReviewController::GoReview);
    registry.Register<DebugController>("DebugController")
        .Method("Button1Pushed", &DebugController::Button1Pushed)
        .Method("Button2Pushed", &DebugController::Button2Pushed)
        .Method("Button3Pushed", &DebugController::Button3Pushed)
        .Method("Button4Pushed", &DebugController::Button4Pushed);
    // The three fields are references or settings filled from content, and the six methods are
    // reached by name.
    registry.Register<FingerForAd>("FingerForAd")
        .Field("fingers", &FingerForAd::fingers)
        .Field("setting", &FingerForAd::setting)
        .Field("smooth", &FingerForAd::smooth)
        .Method("CloseSetting", &FingerForAd::CloseSetting)
        .Method("FingerOnOff", &FingerForAd::FingerOnOff)
        .Method("FingerDesign", &FingerForAd::FingerDesign)
        .Method("SmoothOnOff", &FingerForAd::SmoothOnOff)
        .Method("LevelReset", &FingerForAd::LevelReset)
        .Method("LevelNext", &FingerForAd::LevelNext);
}

}  // namespace keldra
