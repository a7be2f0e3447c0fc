#pragma once
// The placeholder screens of the desktop stand-ins (templates under content/prefabs/services/):
// the full-screen advert card and the store's review card. They read the stand-in's state each
// frame and pass the person's presses back to it; PhoneServiceSystem shows and removes them.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Button;
class Text;
}  // namespace keldra::engine

namespace keldra {

class SimulatedAdvertCard final : public engine::Component {
public:
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::Text> m_Note;
    engine::Ref<engine::Button> m_Close;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::ListenerId m_CloseListener = 0;
};

class SimulatedReviewCard final : public engine::Component {
public:
    engine::Ref<engine::Button> m_Rate;
    engine::Ref<engine::Button> m_Dismiss;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId m_RateListener = 0;
    engine::ListenerId m_DismissListener = 0;
};

// Registers the screens' components with the registry, so their templates can name them.
void RegisterPhoneServiceComponents();

}  // namespace keldra
