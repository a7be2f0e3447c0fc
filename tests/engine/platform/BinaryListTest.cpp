/*
 * Checks that a list of 32-bit integers is written to and read from a byte stream exactly as the
 * platform's own serialiser stores it. Stored Base64 texts and buffer hashes pin the bytes, and
 * decoding them again must give back an equal list. The field offsets let later tests take a valid
 * stream, change one field and expect an error instead of a list. Those offsets hold only while
 * the class name keeps its length and nothing is inserted ahead of the field. The last test
 * applies seeded random damage and requires that whatever is accepted can be written and read
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/BinaryList.h"
#include "engine/platform/Random.h"

namespace keldra::engine {
namespace {

// Written by the platform's own serialiser (BinaryListReference.cs beside this file prints them).
constexpr std::string_view EMPTY_LIST_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAAAAAAAAAAAPAgAAAAAAAAAICwAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
// The first added value allocates four slots, and the stream stores all four, with the unused ones
// as zero. The written length therefore follows the capacity, not the count.
constexpr std::string_view ONE_VALUE_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAQAAAAEAAAAPAgAAAAQAAAAIAgAAAAAAAAAAAAAAAAAAAAsAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
constexpr std::string_view TWO_VALUES_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAgAAAAIAAAAPAgAAAAQAAAAIAgAAAAAAAAAAAAAAAAAAAAsAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
// The fifth value raises the capacity from 4 to 8, so 204 + 8 * 4 + 1 = 237 bytes are written,
// which still fit in a 256-byte buffer.
constexpr std::string_view FIVE_VALUES_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAABQAAAAUAAAAPAgAAAAgAAAAIAgAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAALAAAAAAAAAAAAAAAAAAAAAAAAAA==";
// The values -1, INT32_MIN and INT32_MAX show that the sign bit and all four bytes of an element
// survive in both directions.
constexpr std::string_view EXTREMES_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAwAAAAMAAAAPAgAAAAQAAAAI/////wAAAID///9/AAAAAAsAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
// Values i * 37 - 500 for i in 0..49, built by Add: capacity 64, so 461 bytes written, 512 stored.
constexpr std::string_view FIFTY_VALUES_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAMgAAADIAAAAPAgAAAEAAAAAIDP7//zH+//9W/v//e/7//6D+///F"
    "/v//6v7//w////80////Wf///37///+j////yP///+3///8SAAAANwAAAFwAAACBAAAApgAAAMsAAADwAAAAFQEAADoBAABfAQAA"
    "hAEAAKkBAADOAQAA8wEAABgCAAA9AgAAYgIAAIcCAACsAgAA0QIAAPYCAAAbAwAAQAMAAGUDAACKAwAArwMAANQDAAD5AwAAHgQA"
    "AEMEAABoBAAAjQQAALIEAADXBAAA/AQAACEFAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAsAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
// {1, 2, 3} after removing the first value: count 2, capacity 4, version 4 (three adds, one removal).
// The platform's list leaves the old last value behind in the slot past the count: elements 2, 3, 3, 0.
constexpr std::string_view AFTER_REMOVAL_TEXT =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5JbnQzMiwgbXNj"
    "b3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdhNWM1NjE5MzRlMDg5XV0D"
    "AAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAgAAAAQAAAAPAgAAAAQAAAAIAgAAAAMAAAADAAAAAAAAAAsAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";

// Where each field of the stream starts; the list record is the same size for every list.
constexpr size_t ROOT_ID_AT = 1;
constexpr size_t HEADER_ID_AT = 5;
constexpr size_t MAJOR_VERSION_AT = 9;
constexpr size_t MINOR_VERSION_AT = 13;
constexpr size_t CLASS_RECORD_AT = 17;
// The root id near the start must name this same object. The malformed-stream rows change each of
// the two alone, and either mismatch has to be refused.
constexpr size_t CLASS_ID_AT = 18;
// The length prefix fits in one byte because the name has 126 bytes and seven bits hold up to 127.
// A longer prefix would shift every later offset.
constexpr size_t CLASS_NAME_LENGTH_AT = 22;
constexpr size_t CLASS_NAME_AT = 23;
constexpr size_t MEMBER_COUNT_AT = 149;
constexpr size_t FIRST_MEMBER_NAME_AT = 153;  // "\x06_items"
// Member names carry a one-byte length: _items takes bytes 153 to 159 and _size takes 160 to 165,
// which puts _version at 166.
constexpr size_t LAST_MEMBER_NAME_AT = 166;   // "\x08_version"
// One byte per member in the order _items, _size, _version, so offset + 1 belongs to _size. The
// primitive types below use the same order.
constexpr size_t BINARY_TYPES_AT = 175;       // three bytes
constexpr size_t PRIMITIVE_TYPES_AT = 178;    // three bytes
constexpr size_t REFERENCE_RECORD_AT = 181;
// The list refers to its elements by object id instead of holding them inline. This id must equal
// the one at ARRAY_ID_AT, and it may be neither 0 nor the list's own id 1.
constexpr size_t REFERENCE_ID_AT = 182;
// The count of values in use. A negative count, or one above the array length, makes the stream
// invalid.
constexpr size_t SIZE_AT = 186;
constexpr size_t VERSION_AT = 190;
constexpr size_t ARRAY_RECORD_AT = 194;
constexpr size_t ARRAY_ID_AT = 195;
// The array length is the list's capacity and decides how many element bytes come before the end
// record.
constexpr size_t ARRAY_LENGTH_AT = 199;
constexpr size_t ARRAY_TYPE_AT = 203;
// Element i starts at 204 + 4 * i, and the one-byte end record follows the whole capacity. With
// capacity 4 that record sits at 220, so 221 bytes carry meaning and the rest is padding.
constexpr size_t ELEMENTS_AT = 204;

// Takes the decoded value without checking for an error, so pass only text known to be valid
// Base64, such as the constants above.
std::vector<uint8_t> Bytes(std::string_view base64) {
    return DecodeBase64(base64).Value();
}

// Overwrites four existing bytes, lowest byte first, and never grows the vector, so offset + 4
// must not pass its end. The cast to unsigned makes the shifts work on the plain bit pattern: -4
// becomes FC FF FF FF.
void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (size_t index = 0; index < 4; ++index) {
        bytes[offset + index] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * index));
    }
}

// Builds the list through Add, so capacity and version come out as they would from real use.
// Counting(50, 37, -500) runs from -500 to 49 * 37 - 500 = 1313. The products must fit in int32_t,
// because signed overflow is undefined.
Int32List Counting(int count, int32_t factor, int32_t offset = 0) {
    Int32List list;
    for (int32_t index = 0; index < count; ++index) list.Add(index * factor + offset);
    return list;
}

TEST(BinaryListTest, WritesAndReadsExactlyThePlatformsBytes) {
    struct Row {
        std::string_view name;
        Int32List list;
        std::string_view text;
    };
    const Row rows[] = {
        {"empty", {}, EMPTY_LIST_TEXT},
        {"one value", {2}, ONE_VALUE_TEXT},
        {"two values", {2, 0}, TWO_VALUES_TEXT},
        {"five values", {2, 0, 0, 0, 0}, FIVE_VALUES_TEXT},
        {"extremes", {-1, INT32_MIN, INT32_MAX}, EXTREMES_TEXT},
        {"fifty values", Counting(50, 37, -500), FIFTY_VALUES_TEXT},
    };
    // Comparing the text first pins the writer, and decoding the stored text rather than the fresh
    // output tests the reader independently of it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeInt32List(row.list), row.text);
        const auto decoded = DecodeInt32List(row.text);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_EQ(*decoded, row.list);
    }
}

// 256 bytes make 85 groups of three with one byte left over, so the text has 86 groups of four
// characters, 86 * 4 = 344, and ends in two padding characters.
TEST(BinaryListTest, TwoValueListIs256BytesAnd344Characters) {
    const Int32List list = {2, 0};
    const auto bytes = SerializeInt32List(list);
    EXPECT_EQ(bytes.size(), 256u);
    const std::string text = EncodeInt32List(list);
    EXPECT_EQ(text.size(), 344u);
    const auto decoded = DecodeInt32List(text);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(decoded->Count(), 2);
    EXPECT_EQ((*decoded)[0], 2);
    EXPECT_EQ((*decoded)[1], 0);
    // Capacity and version come out of the stream as stored: two adds leave version 2 and an array
    // of four slots.
    EXPECT_EQ(decoded->Capacity(), 4);
    EXPECT_EQ(decoded->Version(), 2);
}

// Computes the 64-bit FNV-1a hash: each byte is mixed in by exclusive or before the
// multiplication, and unsigned overflow wraps as the algorithm expects. It covers the padding too,
// so a stray non-zero byte after the end record changes the result.
uint64_t Fnv1a64(std::span<const uint8_t> bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Sizes and hashes of the platform's buffers for lists of i * 7919. The sizes show the stream's
// growth per write: for 65 values (capacity 128) the 204 bytes before the elements fit in 256, the
// 512 element bytes arrive in one write and grow the buffer to exactly the 716 needed, and the one
// byte of the end record then doubles it to 1432.
TEST(BinaryListTest, LargerListsMatchThePlatformsBufferSizes) {
    struct Row {
        int count;
        size_t bufferSize;
        uint64_t hash;
    };
    // Sizes from 1025 values up fit elements arriving in blocks of 4096 bytes. The first block
    // needs 204 + 4096 = 4300 bytes, and the second then doubles the buffer to 8600, where 204 +
    // 8192 + 1 = 8397 bytes fit. A single write of all 8192 element bytes would have ended at 2 *
    // 8396 = 16792 instead.
    const Row rows[] = {
        {8, 256, 0x672612c097a340a7ull},     {9, 512, 0x56b5cbfefaecca5aull},
        {64, 512, 0x820dd5bb4095fd0cull},    {65, 1432, 0x3d56dbdf09044deeull},
        {128, 1432, 0xfb73c8e70acd54f8ull},  {129, 2456, 0xe270f5a766c4b35full},
        {512, 4504, 0x1753869c5e36c941ull},  {1024, 8600, 0x22b7464daa3b909dull},
        {1025, 8600, 0xc3d49c143d3e52b6ull}, {5000, 34400, 0x480680a5ebc07ccaull},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        const Int32List list = Counting(row.count, 7919);
        const auto bytes = SerializeInt32List(list);
        EXPECT_EQ(bytes.size(), row.bufferSize);
        EXPECT_EQ(Fnv1a64(bytes), row.hash);
        const auto decoded = DeserializeInt32List(bytes);
        ASSERT_TRUE(decoded) << decoded.ErrorMessage();
        EXPECT_EQ(*decoded, list);
    }
}

TEST(BinaryListTest, ListGrowsAndCountsVersionsLikeThePlatformList) {
    Int32List list;
    EXPECT_EQ(list.Capacity(), 0);
    // Capacity starts at 0, jumps to 4 on the first add and doubles when an add finds the array
    // full, here at the fifth and ninth values. Serialised sizes depend on this growth, so another
    // growth rule would change the bytes.
    const int32_t expectedCapacity[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (int32_t index = 0; index < 9; ++index) {
        list.Add(index * 10);
        EXPECT_EQ(list.Capacity(), expectedCapacity[index]);
        EXPECT_EQ(list.Version(), index + 1);
        EXPECT_EQ(list.Count(), index + 1);
    }
    EXPECT_EQ(list, Int32List({0, 10, 20, 30, 40, 50, 60, 70, 80}));
    // A braced list must end in the same state as adding its values one by one, because the
    // reference rows are built that way.
    EXPECT_EQ(Int32List({2}).Capacity(), 4);
    EXPECT_EQ(Int32List({2}).Version(), 1);
    // Same values, different history: not the same stored list.
    EXPECT_NE(Int32List({2, 3}), Int32List::FromStoredState({2, 3}, 4, 4));
}

TEST(BinaryListTest, ReadsAnyCapacityVersionAndPadding) {
    // No run of adds gives a capacity of 100 or a negative version, so the state is set directly.
    // The reader must keep both as they are instead of working them out from the count.
    const Int32List unusual = Int32List::FromStoredState({7, -7}, 100, -123456);
    const auto bytes = SerializeInt32List(unusual);
    const auto decoded = DeserializeInt32List(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(*decoded, unusual);

    // Only what was written, no padding at all; and far more padding than any stream grows to.
    auto exact = Bytes(TWO_VALUES_TEXT);
    // Cuts the buffer right after the end record: 204 + 16 + 1 = 221 bytes. If reading fails,
    // ValueOr gives an empty list and the comparison reports it.
    exact.resize(ELEMENTS_AT + 4 * 4 + 1);
    EXPECT_EQ(DeserializeInt32List(exact).ValueOr({}), Int32List({2, 0}));
    exact.resize(100000);
    EXPECT_EQ(DeserializeInt32List(exact).ValueOr({}), Int32List({2, 0}));
}

TEST(BinaryListTest, ValuesPastTheCountAreReadAsUnusedAndWrittenAsZero) {
    const auto decoded = DecodeInt32List(AFTER_REMOVAL_TEXT);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(*decoded, Int32List::FromStoredState({2, 3}, 4, 4));

    auto expected = Bytes(AFTER_REMOVAL_TEXT);
    // The third slot held the leftover 3. Reading drops values past the count, so writing puts
    // zero there and the output differs from the input in this one element.
    PutInt32(expected, ELEMENTS_AT + 8, 0);
    EXPECT_EQ(SerializeInt32List(*decoded), expected);
}

// The same list written by a writer that puts the class in a named library record.
std::vector<uint8_t> WithLibraryRecord(int32_t libraryId, int32_t referencedId,
                                       std::string_view libraryName) {
    // Copies the 17 header bytes, inserts a library record, then copies the class description
    // under the other class record type. Offsets past the header no longer apply to the result.
    const auto original = Bytes(ONE_VALUE_TEXT);
    std::vector<uint8_t> bytes(original.begin(), original.begin() + CLASS_RECORD_AT);
    bytes.push_back(0x0C);
    bytes.resize(bytes.size() + 4);
    PutInt32(bytes, bytes.size() - 4, libraryId);
    // The prefix is a single byte, so the library name must stay below 128 bytes; CORE has 75.
    bytes.push_back(static_cast<uint8_t>(libraryName.size()));
    bytes.insert(bytes.end(), libraryName.begin(), libraryName.end());
    bytes.push_back(0x05);
    bytes.insert(bytes.end(), original.begin() + CLASS_ID_AT, original.begin() + REFERENCE_RECORD_AT);
    // The library id goes after the member types and before the first member value. Passing a
    // referencedId that differs from libraryId makes a class that points to a library the stream
    // never declared.
    bytes.resize(bytes.size() + 4);
    PutInt32(bytes, bytes.size() - 4, referencedId);
    bytes.insert(bytes.end(), original.begin() + REFERENCE_RECORD_AT, original.end());
    return bytes;
}

TEST(BinaryListTest, ReadsAClassRecordThatNamesItsLibrary) {
    constexpr std::string_view CORE =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const auto decoded = DeserializeInt32List(WithLibraryRecord(3, 3, CORE));
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(*decoded, Int32List({2}));

    // The first case refers to an undeclared library, the second uses matching ids but the
    // forbidden value 0, and the third names a library other than the expected one.
    EXPECT_FALSE(DeserializeInt32List(WithLibraryRecord(3, 4, CORE)));
    EXPECT_FALSE(DeserializeInt32List(WithLibraryRecord(0, 0, CORE)));
    EXPECT_FALSE(DeserializeInt32List(WithLibraryRecord(3, 3, "Keldra.Data, Version=1.0.0.0")));
}

TEST(BinaryListTest, RejectsEveryTruncation) {
    auto bytes = Bytes(TWO_VALUES_TEXT);
    // The loop stops short of 221, the first length that holds a complete stream. At 220 just the
    // end record is missing, and that too must be an error.
    const size_t written = ELEMENTS_AT + 4 * 4 + 1;
    for (size_t length = 0; length < written; ++length) {
        const std::span<const uint8_t> prefix(bytes.data(), length);
        EXPECT_FALSE(DeserializeInt32List(prefix)) << "read a list from the first " << length << " bytes";
        // Sends the same prefix through the text path, where length 0 becomes an empty string.
        EXPECT_FALSE(DecodeInt32List(EncodeBase64(prefix))) << length;
    }
}

TEST(BinaryListTest, RejectsMalformedStreams) {
    using Mutation = std::function<void(std::vector<uint8_t>&)>;
    // Each helper returns a function that runs later, once the helper's parameters are gone, so
    // the captures are by value.
    auto setByte = [](size_t offset, uint8_t value) -> Mutation {
        return [=](std::vector<uint8_t>& bytes) { bytes[offset] = value; };
    };
    auto setInt32 = [](size_t offset, int32_t value) -> Mutation {
        return [=](std::vector<uint8_t>& bytes) { PutInt32(bytes, offset, value); };
    };
    // Overwrites in place, so a replacement of equal length, such as 64 for 32, leaves the later
    // offsets valid. The captured view does not own its text, which therefore has to outlive the
    // table; string literals do.
    auto setText = [](size_t offset, std::string_view text) -> Mutation {
        return [=](std::vector<uint8_t>& bytes) {
            std::memcpy(bytes.data() + offset, text.data(), text.size());
        };
    };
    // Replaces the class name's length prefix with the given bytes.
    auto setNameLength = [](std::vector<uint8_t> prefix) -> Mutation {
        return [=](std::vector<uint8_t>& bytes) {
            bytes.erase(bytes.begin() + CLASS_NAME_LENGTH_AT);
            bytes.insert(bytes.begin() + CLASS_NAME_LENGTH_AT, prefix.begin(), prefix.end());
        };
    };
    struct Row {
        std::string_view name;
        Mutation mutate;
    };
    // Each row breaks one rule of the two-value stream. An array length of 14 needs 204 + 56 = 260
    // bytes, just past the 256 available. The prefix FF FF 03 means 65535, far beyond the buffer,
    // while the six-byte prefix still encodes the correct 126 and must fail for its length alone.
    const Row rows[] = {
        {"wrong header record", setByte(0, 0x01)},
        {"root id 0", setInt32(ROOT_ID_AT, 0)},
        {"root id not the list object", setInt32(ROOT_ID_AT, 5)},
        {"header id 0", setInt32(HEADER_ID_AT, 0)},
        {"major version 2", setInt32(MAJOR_VERSION_AT, 2)},
        {"minor version 1", setInt32(MINOR_VERSION_AT, 1)},
        {"user class record without a library", setByte(CLASS_RECORD_AT, 0x05)},
        {"class-with-id record", setByte(CLASS_RECORD_AT, 0x01)},
        {"message end instead of the class", setByte(CLASS_RECORD_AT, 0x0B)},
        {"class id not the root", setInt32(CLASS_ID_AT, 2)},
        {"list of Int64", setText(CLASS_NAME_AT + 45, "64")},
        {"class name in lower case", setByte(CLASS_NAME_AT, 's')},
        {"class name one shorter", setByte(CLASS_NAME_LENGTH_AT, 125)},
        {"class name length past the end", setNameLength({0xFF, 0xFF, 0x03})},
        {"class name length over int32", setNameLength({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"class name length in six bytes", setNameLength({0xFE, 0x80, 0x80, 0x80, 0x80, 0x00})},
        {"two members", setInt32(MEMBER_COUNT_AT, 2)},
        {"four members", setInt32(MEMBER_COUNT_AT, 4)},
        {"negative member count", setInt32(MEMBER_COUNT_AT, -1)},
        {"member _itemz", setByte(FIRST_MEMBER_NAME_AT + 6, 'z')},
        {"member _versioN", setByte(LAST_MEMBER_NAME_AT + 8, 'N')},
        {"_items as object array", setByte(BINARY_TYPES_AT, 5)},
        {"_size as string", setByte(BINARY_TYPES_AT + 1, 1)},
        {"_items of Int64", setByte(PRIMITIVE_TYPES_AT, 9)},
        {"_version of UInt32", setByte(PRIMITIVE_TYPES_AT + 2, 15)},
        {"null instead of a reference", setByte(REFERENCE_RECORD_AT, 0x0A)},
        {"reference to the list itself", setInt32(REFERENCE_ID_AT, 1)},
        {"reference to object 0", setInt32(REFERENCE_ID_AT, 0)},
        {"array id not the referenced one", setInt32(ARRAY_ID_AT, 3)},
        {"negative size", setInt32(SIZE_AT, -1)},
        {"size larger than the array", setInt32(SIZE_AT, 5)},
        {"huge size", setInt32(SIZE_AT, INT32_MAX)},
        {"string array record", setByte(ARRAY_RECORD_AT, 0x11)},
        {"general array record", setByte(ARRAY_RECORD_AT, 0x07)},
        {"negative array length", setInt32(ARRAY_LENGTH_AT, -4)},
        {"huge array length", setInt32(ARRAY_LENGTH_AT, INT32_MAX)},
        {"array length past the buffer", setInt32(ARRAY_LENGTH_AT, 14)},
        {"array of Int16", setByte(ARRAY_TYPE_AT, 7)},
        {"no message end", setByte(ELEMENTS_AT + 16, 0x00)},
        {"library record instead of message end", setByte(ELEMENTS_AT + 16, 0x0C)},
    };
    for (const auto& row : rows) {
        // Starts from a fresh copy for each row, so no row is rejected because of damage left by
        // an earlier one.
        auto bytes = Bytes(TWO_VALUES_TEXT);
        row.mutate(bytes);
        const auto decoded = DeserializeInt32List(bytes);
        EXPECT_FALSE(decoded) << row.name;
        if (!decoded) {
            // The message must name the list stream, so that a caller can tell what kind of data
            // failed to load.
            EXPECT_NE(decoded.ErrorMessage().find("list stream"), std::string::npos) << row.name;
        }
    }
    // _version may be anything, so changing it alone is fine; the sanity check for the table above.
    auto bytes = Bytes(TWO_VALUES_TEXT);
    PutInt32(bytes, VERSION_AT, INT32_MIN);
    EXPECT_TRUE(DeserializeInt32List(bytes));
}

TEST(BinaryListTest, RejectsTextThatIsNotStrictBase64) {
    std::string withLineBreak(TWO_VALUES_TEXT);
    withLineBreak.insert(76, "\n");
    // This text is used because it contains both '/' and '+', so both characters of the URL-safe
    // alphabet get substituted.
    std::string urlSafe(FIFTY_VALUES_TEXT);
    for (char& character : urlSafe) character = character == '/' ? '_' : character == '+' ? '-' : character;
    const std::string unpadded(TWO_VALUES_TEXT.substr(0, TWO_VALUES_TEXT.size() - 2));
    // The empty text is valid Base64 for zero bytes, so there the list reader has to refuse it.
    // The other four break the Base64 rules themselves.
    for (const std::string_view text :
         {std::string_view(), std::string_view("AAEAAAD"), std::string_view(withLineBreak),
          std::string_view(urlSafe), std::string_view(unpadded)}) {
        const auto decoded = DecodeInt32List(text);
        EXPECT_FALSE(decoded) << text;
    }
}

// Random damage to a valid buffer must always end in a list or an error, never a crash or a read
// past the end (run under a sanitizer to make the latter loud). Whatever is accepted must survive
// writing and reading again.
TEST(BinaryListTest, RandomDamageNeverCrashes) {
    // The fixed seed makes every run apply the same damage, so a failing round can be reproduced.
    Random random(4242);
    const auto original = SerializeInt32List(Counting(20, 1000003));
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        auto bytes = original;
        const int damage = random.Range(1, 5);
        for (int step = 0; step < damage; ++step) {
            // Using the result as an index needs Range to leave out its upper bound. The size is
            // read again for each step because earlier steps may have shortened or lengthened the
            // buffer.
            const auto at = static_cast<size_t>(random.Range(0, static_cast<int32_t>(bytes.size())));
            switch (random.Range(0, 4)) {
                case 0:
                    bytes[at] = static_cast<uint8_t>(random.NextUInt32());
                    break;
                case 1:
                    bytes[at] ^= static_cast<uint8_t>(1u << random.Range(0, 8));
                    break;
                case 2:
                    bytes.resize(at);
                    break;
                default:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<uint8_t>(random.NextUInt32()));
                    break;
            }
            // Truncating at 0 leaves no valid position for the next step, so the damage ends here
            // and the empty buffer goes to the reader.
            if (bytes.empty()) break;
        }
        const auto decoded = DeserializeInt32List(bytes);
        if (!decoded) continue;
        ++accepted;
        // A count above the capacity would make the list claim values that its stored array cannot
        // hold.
        ASSERT_LE(decoded->Count(), decoded->Capacity());
        const auto again = DeserializeInt32List(SerializeInt32List(*decoded));
        ASSERT_TRUE(again) << again.ErrorMessage();
        ASSERT_EQ(*again, *decoded);
    }
    // Damage to values, the version or the padding is accepted; the loop did reach the success path.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace keldra::engine
