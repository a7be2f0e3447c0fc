/*
 * Adds a click listener to the button on the same object while enabled, and looks up the audio
 * system at each click.
 */
#include "game/screens/UiButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace keldra {

void UiButtonSound::OnEnable() {
    if (auto* button = GetComponent<engine::Button>()) {
        m_Listener = button->m_OnClick.Add(engine::Ref<engine::Object>(this), [this] {
            if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(m_Sound);
        });
    }
}

void UiButtonSound::OnDisable() {
    if (auto* button = GetComponent<engine::Button>()) button->m_OnClick.Remove(m_Listener);
    // Forgets the removed id, so it cannot be used again.
    m_Listener = 0;
}

}  // namespace keldra
