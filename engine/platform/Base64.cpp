/*
 * Turns bytes into Base64 text and back. Both directions work on a 24-bit group that holds three
 * bytes or four characters, the first one in the top bits. Decoding looks characters up in a table
 * built from the alphabet at compile time, handles the last group apart because only that one may
 * be padded, and stops at the first fault with its position.
 */
#include "engine/platform/Base64.h"

#include <array>
#include <optional>

namespace keldra::engine {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t NOT_IN_ALPHABET = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    table.fill(NOT_IN_ALPHABET);
    for (size_t index = 0; index < ALPHABET.size(); ++index) {
        // The cast to an unsigned byte keeps the index from going negative; the lookup in
        // DecodeBase64 needs it for characters of 0x80 and above. "=" stays NOT_IN_ALPHABET like
        // other foreign characters.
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
    // Starting from all "=" means the padding is already in place and putGroup writes only the
    // characters that carry data.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    auto putGroup = [&out](uint32_t group, size_t characters) {
        for (size_t index = 0; index < characters; ++index) {
            *out++ = ALPHABET[(group >> (18 - 6 * index)) & 0x3F];
        }
    };
    size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        putGroup((uint32_t{bytes[index]} << 16) | (uint32_t{bytes[index + 1]} << 8) | bytes[index + 2], 4);
    }
    const size_t remaining = bytes.size() - index;
    // One byte fills two characters: 0x01 becomes the group 0x010000, whose top 6-bit parts are 0
    // and 16, giving "AQ==".
    if (remaining == 1) putGroup(uint32_t{bytes[index]} << 16, 2);
    if (remaining == 2) putGroup((uint32_t{bytes[index]} << 16) | (uint32_t{bytes[index + 1]} << 8), 3);
    return text;
}

Result<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"Base64: length " + std::to_string(text.size()) + " is not a multiple of 4"};
    }
    if (text.empty()) return std::vector<uint8_t>{};
    size_t padding = 0;
    // The length is at least 4 here, so the last two places exist.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> bytes(text.size() / 4 * 3 - padding);
    uint8_t* out = bytes.data();
    const size_t lastGroup = text.size() - 4;
    // Looks up `count` characters from `start`; the first one outside the alphabet is an error.
    auto readGroup = [&text](size_t start, size_t count, uint32_t& group) -> std::optional<size_t> {
        group = 0;
        for (size_t index = 0; index < count; ++index) {
            const uint8_t value = DECODE_TABLE[static_cast<uint8_t>(text[start + index])];
            if (value == NOT_IN_ALPHABET) return start + index;
            group |= uint32_t{value} << (18 - 6 * index);
        }
        return std::nullopt;
    };
    auto badCharacter = [&text](size_t position) {
        return DecodeError(
            text[position] == '=' ? "padding before the end" : "character outside the alphabet", position);
    };
    uint32_t group = 0;
    for (size_t start = 0; start < lastGroup; start += 4) {
        if (const auto bad = readGroup(start, 4, group)) return badCharacter(*bad);
        *out++ = static_cast<uint8_t>(group >> 16);
        *out++ = static_cast<uint8_t>(group >> 8);
        *out++ = static_cast<uint8_t>(group);
    }
    // Only the places before the counted padding are read, so in "A===" the second character is
    // rejected as early padding.
    if (const auto bad = readGroup(lastGroup, 4 - padding, group)) return badCharacter(*bad);
    // With padding, the last character carries 4 or 2 bits that no byte uses; an encoder writes them
    // as zero.
    const uint32_t unusedBits = padding == 2 ? 0xFFFFu : padding == 1 ? 0xFFu : 0u;
    // "AR==" fails here: R is 17 and leaves 0x1000 in the unused bits, where "AQ==" leaves none.
    if ((group & unusedBits) != 0) return DecodeError("non-zero padding bits", text.size() - padding - 1);
    for (size_t index = 0; index < 3 - padding; ++index)
        *out++ = static_cast<uint8_t>(group >> (16 - 8 * index));
    return bytes;
}

}  // namespace keldra::engine
