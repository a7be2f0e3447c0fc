#include "engine/platform/Base64.h"

#include <array>

namespace keldra::engine {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t NOT_IN_ALPHABET = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    table.fill(NOT_IN_ALPHABET);
    for (size_t index = 0; index < ALPHABET.size(); ++index) {
        table[static_cast<uint8_t>(ALPHABET[index])] = static_cast<uint8_t>(index);
    }
    return table;
}

constexpr std::array<uint8_t, 256> DECODE_TABLE = MakeDecodeTable();

Error DecodeError(std::string what, size_t position) {
    return Error{"Base64: " + std::move(what) + " at character " + std::to_string(position)};
}

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        const uint32_t group =
            (uint32_t{bytes[index]} << 16) | (uint32_t{bytes[index + 1]} << 8) | bytes[index + 2];
        text.push_back(ALPHABET[(group >> 18) & 0x3F]);
        text.push_back(ALPHABET[(group >> 12) & 0x3F]);
        text.push_back(ALPHABET[(group >> 6) & 0x3F]);
        text.push_back(ALPHABET[group & 0x3F]);
    }
    const size_t remaining = bytes.size() - index;
    if (remaining == 1) {
        const uint32_t group = uint32_t{bytes[index]} << 16;
        text.push_back(ALPHABET[(group >> 18) & 0x3F]);
        text.push_back(ALPHABET[(group >> 12) & 0x3F]);
        text.append("==");
    } else if (remaining == 2) {
        const uint32_t group = (uint32_t{bytes[index]} << 16) | (uint32_t{bytes[index + 1]} << 8);
        text.push_back(ALPHABET[(group >> 18) & 0x3F]);
        text.push_back(ALPHABET[(group >> 12) & 0x3F]);
        text.push_back(ALPHABET[(group >> 6) & 0x3F]);
        text.push_back('=');
    }
    return text;
}

Result<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"Base64: length " + std::to_string(text.size()) + " is not a multiple of 4"};
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t dataCharacters = text.size() - padding;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bitCount = 0;
    for (size_t position = 0; position < dataCharacters; ++position) {
        const uint8_t value = DECODE_TABLE[static_cast<uint8_t>(text[position])];
        if (value == NOT_IN_ALPHABET) {
            return DecodeError(
                text[position] == '=' ? "padding before the end" : "character outside the alphabet",
                position);
        }
        accumulator = (accumulator << 6) | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>(accumulator >> bitCount));
            accumulator &= (1u << bitCount) - 1;
        }
    }
    // One or two leftover characters carry 4 or 2 bits that no byte uses; an encoder writes them as zero.
    if (accumulator != 0) return DecodeError("non-zero padding bits", dataCharacters - 1);
    return bytes;
}

}  // namespace keldra::engine
