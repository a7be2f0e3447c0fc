#pragma once
// Kinds of skins and the ownership state of one skin. The integer values are stored in the
// player's saved release lists, so they never change.
#include <utility>

#include "engine/core/EnumNames.h"

namespace keldra {

enum class E_SKIN_TYPE : int { BALL = 0, WALL = 1, THEME = 2 };

enum class E_SKIN_RELEASE_TYPE : int { NOT_RELEASE = 0, AD_LOCK = 1, RELEASE = 2 };

}  // namespace keldra

namespace keldra::engine {
template <>
struct EnumNames<keldra::E_SKIN_TYPE> {
    static constexpr std::pair<const char*, keldra::E_SKIN_TYPE> VALUES[] = {
        {"BALL", keldra::E_SKIN_TYPE::BALL},
        {"WALL", keldra::E_SKIN_TYPE::WALL},
        {"THEME", keldra::E_SKIN_TYPE::THEME}};
};
template <>
struct EnumNames<keldra::E_SKIN_RELEASE_TYPE> {
    static constexpr std::pair<const char*, keldra::E_SKIN_RELEASE_TYPE> VALUES[] = {
        {"NOT_RELEASE", keldra::E_SKIN_RELEASE_TYPE::NOT_RELEASE},
        {"AD_LOCK", keldra::E_SKIN_RELEASE_TYPE::AD_LOCK},
        {"RELEASE", keldra::E_SKIN_RELEASE_TYPE::RELEASE}};
};
}  // namespace keldra::engine
