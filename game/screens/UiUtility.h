#pragma once
// The two press sounds of the screens. Every button handler that moves forward (start, skip,
// shop, x3, continue, no thanks, get skin, the shop's pages and buttons) calls OnPressButton();
// the ones that step back (restart, lose skin, the shop's back button) call
// OnPressRevertButton(). Without an AudioSystem they play nothing.
namespace keldra {

struct UiUtility {
    UiUtility() = delete;

    static void OnPressButton();
    static void OnPressRevertButton();
};

}  // namespace keldra
