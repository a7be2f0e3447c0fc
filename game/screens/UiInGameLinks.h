#pragma once
// What the in-game screen's shop and garden buttons reach beyond the screen. The garden manager
// and the shop screen take their parts over when they are made; until then the garden button
// opens nothing, its badge stays off, and the shop button opens nothing, as a missing object
// does in this game.
#include <functional>

#include "engine/core/Event.h"

namespace keldra {

struct GardenLink {
    // Takes the player into the garden.
    static inline std::function<void()> wakeUpGarden;
    // Something in the garden can be built with the coins the player has.
    static inline std::function<bool()> shouldAttention;
    // Raised when the player comes back from the garden.
    static inline engine::Event<> onBackInGame;
};

struct ShopLink {
    // Raised when the shop closes, as the shop's own close event is.
    static inline engine::Event<> onCloseShop;
};

}  // namespace keldra
