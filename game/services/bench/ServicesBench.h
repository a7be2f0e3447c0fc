#pragma once
// A scene for trying the phone services by hand until the game loop calls them: the service
// managers are made in start-up order, and buttons ask for an interstitial, a rewarded advert and
// a cleared level (which reports analytics and, on levels 11, 24, ..., asks for the review). A
// label shows game time, the interstitial interval and what the last request ended in, so a
// person sees the game carry on once the advert is closed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Text;
}

namespace keldra {

class ServicesBench : public engine::Component {
public:
    engine::Ref<engine::Text> m_Status;

    void Start() override;
    void Update() override;

    void ShowInterstitial();
    void ShowRewarded();
    void ClearLevel();

    const std::string& LastOutcome() const { return m_LastOutcome; }

private:
    void Report(std::string outcome);

    int m_Level = 1;
    int m_Rewards = 0;
    std::string m_LastOutcome = "ready";
};

}  // namespace keldra
