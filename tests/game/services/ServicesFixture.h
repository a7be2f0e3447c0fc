#pragma once
// A runtime with the services' delivery point in its frame and the service doubles installed,
// for the advert, analytics and review managers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/PhoneServiceSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ReviewController.h"
#include "support/ServiceDoubles.h"

namespace keldra::testing {

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        m_Runtime.AddSystem(std::make_unique<engine::PhoneServiceSystem>(m_Runtime));
        AdManager::adInterval = 10;
    }
    ~ServicesFixture() override {
        AdManager::DestroyInstance();
        AnalyticsManager::DestroyInstance();
        m_Runtime.GetScene().DestroyAll();
        AdManager::adInterval = 20;
    }

    engine::GameObject& Host() {
        if (engine::GameObject* host = m_Host.Get()) return *host;
        engine::GameObject& host = m_Runtime.GetScene().CreateObject("GameManager");
        m_Host = host;
        return host;
    }

    // The advert manager started, the service ready, both formats loaded (unless told not to).
    AdManager& StartAdverts(bool load = true) {
        AdManager& adverts = Host().AddComponent<AdManager>();
        adverts.AdInitialize();
        Doubles().Adverts().AnswerInitialized();
        Frame();
        if (load) {
            Doubles().Adverts().AnswerInterstitialLoaded();
            Doubles().Adverts().AnswerRewardedLoaded();
            Frame();
        }
        return adverts;
    }

    // One frame of `seconds` (game and real time alike at scale 1).
    void Frame(double seconds = 0.1) { m_Runtime.Frame(seconds); }
    // Frames of 0.1 s until `seconds` have passed.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / 0.1 + 0.5);
        for (int i = 0; i < frames; ++i) Frame(0.1);
    }
    double GameTime() const { return m_Runtime.GetTime().GameTime(); }

    ScopedServiceDoubles& Doubles() { return m_Doubles; }
    engine::Runtime& Runtime() { return m_Runtime; }

private:
    ScopedServiceDoubles m_Doubles;
    engine::Runtime m_Runtime;
    engine::Ref<engine::GameObject> m_Host;
};

}  // namespace keldra::testing
