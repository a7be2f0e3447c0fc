/*
 * Drives the phone services from the frame loop and keeps their on-screen cards in step with them.
 * PollInput advances the adverts, delivers waiting callbacks, then has Present create or destroy
 * each screen to match the services' state. Scene events drop the old screen references and add
 * the registered templates to each loaded scene.
 */
#include "engine/platform/PhoneServiceSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/SimulatedAdMediation.h"

namespace keldra::engine {

// Takes effect from the next scene load; the current scene is not changed. A name added twice is
// instantiated twice.
void PhoneServiceSystem::AddTemplateToEveryScene(std::string name) {
    m_EverySceneTemplates.push_back(std::move(name));
}

// A template that fails to load is logged and skipped, so the remaining ones are still added.
void PhoneServiceSystem::AddEverySceneTemplate(Scene& scene, const std::string& name) {
    auto loaded = m_Runtime->Templates().Load(name);
    if (!loaded) {
        LogError(loaded.ErrorMessage());
        return;
    }
    Instantiate(scene, *loaded.Value());
}

void PhoneServiceSystem::PollInput() {
    PhoneServices& services = PhoneServices::Get();
    SimulatedAdMediation* adverts = services.DesktopAdverts();
    if (adverts != nullptr) adverts->Tick(m_Runtime->GetTime().UnscaledDeltaTime());
    services.Callbacks().Deliver();
    // Asked again after delivery: a callback may have installed other services.
    adverts = services.DesktopAdverts();
    CardStoreReview* review = services.DesktopReview();
    Present(m_AdvertCard, adverts != nullptr && adverts->Showing() != nullptr);
    Present(m_BannerStrip, adverts != nullptr && adverts->IsBannerShown());
    Present(m_ReviewCard, review != nullptr && review->IsCardShown());
}

// Runs for each screen on every poll and acts only when the wanted and actual states differ.
void PhoneServiceSystem::Present(Screen& screen, bool wanted) {
    GameObject* shown = screen.object.Get();
    if (!wanted) {
        if (shown != nullptr) m_Runtime->GetScene().Destroy(*shown);
        screen.object = nullptr;
        return;
    }
    if (shown != nullptr || screen.failed) return;
    auto loaded = m_Runtime->Templates().Load(screen.templateName);
    if (!loaded) {
        // Remembered so that a broken template is not loaded and logged again on every poll.
        // Nothing here clears it, not even a scene change.
        screen.failed = true;
        LogError(loaded.ErrorMessage());
        return;
    }
    screen.object = Instantiate(m_Runtime->GetScene(), *loaded.Value());
}

void PhoneServiceSystem::OnSceneUnloading(Scene&) {
    // The screens go with the scene; the next delivery makes them again in the new one.
    m_AdvertCard.object = nullptr;
    m_BannerStrip.object = nullptr;
    m_ReviewCard.object = nullptr;
}

void PhoneServiceSystem::OnSceneLoaded(Scene& scene) {
    // Templates are added in the order they were registered.
    for (const std::string& name : m_EverySceneTemplates) AddEverySceneTemplate(scene, name);
}

}  // namespace keldra::engine
