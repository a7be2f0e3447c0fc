#pragma once
// The player's A/B test group. The value names are reported as text ("Pattern" + name, e.g.
// PatternA, PatternOLD), so both the numbers and the names are fixed.
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"

namespace keldra {

// NUM marks the end of the groups a new player can fall into (A..D); E and F are spare groups;
// OLD is every player whose first run was on an earlier build.
enum class E_AB_TEST_TYPE : int { A = 0, B = 1, C = 2, D = 3, NUM = 4, E = 5, F = 6, OLD = 7 };

// The value's name ("A" ... "OLD"); "" for a number that is not a value.
std::string_view AbTestTypeName(E_AB_TEST_TYPE type);

}  // namespace keldra

namespace keldra::engine {
template <>
struct EnumNames<keldra::E_AB_TEST_TYPE> {
    static constexpr std::pair<const char*, keldra::E_AB_TEST_TYPE> VALUES[] = {
        {"A", keldra::E_AB_TEST_TYPE::A},     {"B", keldra::E_AB_TEST_TYPE::B},
        {"C", keldra::E_AB_TEST_TYPE::C},     {"D", keldra::E_AB_TEST_TYPE::D},
        {"NUM", keldra::E_AB_TEST_TYPE::NUM}, {"E", keldra::E_AB_TEST_TYPE::E},
        {"F", keldra::E_AB_TEST_TYPE::F},     {"OLD", keldra::E_AB_TEST_TYPE::OLD}};
};
}  // namespace keldra::engine
