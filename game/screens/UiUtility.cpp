/*
 * Plays one of two fixed button sounds through the AudioSystem singleton, which is looked up
 * afresh at each press.
 */
#include "game/screens/UiUtility.h"

#include "game/core/AudioSystem.h"

namespace keldra {

void UiUtility::OnPressButton() {
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(AudioNameDefinition::SE_TAP_BUTTON);
}

void UiUtility::OnPressRevertButton() {
    if (AudioSystem* audio = AudioSystem::GetInstance())
        audio->Play(AudioNameDefinition::SE_TAP_REVERT_BUTTON);
}

}  // namespace keldra
