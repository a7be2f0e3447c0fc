#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Base64.h"

namespace keldra::engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

struct KnownPair {
    std::string_view bytes;
    std::string_view text;
};

TEST(Base64Test, EncodesAndDecodesTheStandardTestVectors) {
    const KnownPair vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& vector : vectors) {
        SCOPED_TRACE(std::string(vector.bytes));
        EXPECT_EQ(EncodeBase64(Bytes(vector.bytes)), vector.text);
        const auto decoded = DecodeBase64(vector.text);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_EQ(*decoded, Bytes(vector.bytes));
    }
}

TEST(Base64Test, EveryByteValueRoundTripsThroughTheWholeAlphabet) {
    std::vector<uint8_t> all;
    for (int value = 0; value < 256; ++value) all.push_back(static_cast<uint8_t>(value));
    // Three rotations so each value lands in every position of a 3-byte group.
    for (size_t shift = 0; shift < 3; ++shift) {
        std::vector<uint8_t> bytes(all.begin() + static_cast<std::ptrdiff_t>(shift), all.end());
        const std::string text = EncodeBase64(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        const auto decoded = DecodeBase64(text);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_EQ(*decoded, bytes);
    }
    EXPECT_EQ(EncodeBase64(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64Test, RejectsTextNoEncoderWrites) {
    const std::string_view bad[] = {
        "Z",                           // length not a multiple of 4
        "Zg",                          // padding left off
        "Zg=",                         // short padding
        "Zm9vY",                       //
        "Zg==Zg==",                    // padding in the middle
        "Zm=v",                        // padding inside the last group
        "=Zm9",                        //
        "Z===",                        // three padding characters
        "====",                        //
        "Zh==",                        // non-zero bits in the unused part of the last character
        "Zm9=",                        //
        "Zm9v\n",                      // line break
        "Zm 9",                        // space
        "Zm9-",                        // URL-safe alphabet
        "Zm9_",                        //
        "Zm9\xC3",                     // byte outside ASCII
        std::string_view("Zm\0v", 4),  // NUL
    };
    for (const auto text : bad) {
        SCOPED_TRACE(std::string(text));
        const auto decoded = DecodeBase64(text);
        EXPECT_FALSE(decoded);
        if (!decoded) {
            EXPECT_NE(decoded.ErrorMessage().find("Base64"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace keldra::engine
