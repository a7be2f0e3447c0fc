#pragma once
// Enumerations name their values for content files: specialise with
//   static constexpr std::pair<const char*, E> VALUES[] = {{"BALL", E::BALL}, ...};
// A header that declares an enumeration and its names needs only this, not the field codecs.
#include <utility>

namespace keldra::engine {

template <class E>
struct EnumNames;

}  // namespace keldra::engine
