/*
 * Finds a group's name by scanning the EnumNames table for its value.
 */
#include "game/player/AbTestType.h"

namespace keldra {

std::string_view AbTestTypeName(E_AB_TEST_TYPE type) {
    for (const auto& [name, value] : engine::EnumNames<E_AB_TEST_TYPE>::VALUES) {
        if (value == type) return name;
    }
    return {};
}

}  // namespace keldra
