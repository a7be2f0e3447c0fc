#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /), "=" padding and no line breaks.
// Stored values are decoded strictly: anything another encoder would not have written is an error,
// so a damaged save is noticed instead of silently turning into different bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace keldra::engine {

std::string EncodeBase64(std::span<const uint8_t> bytes);

// Fails on a length that is not a multiple of four, a character outside the alphabet (whitespace
// included), "=" anywhere but the last one or two places, and padding bits that are not zero.
// The empty text decodes to no bytes.
Result<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace keldra::engine
