#pragma once
// Lists of int32 in save data are stored as Base64 of a binary object stream in the .NET binary
// object format (MS-NRBF), exactly as that platform's serialiser writes a List<int> into a memory
// stream, padded with zero bytes to the size of the stream's buffer. Writing byte for byte what that
// serialiser writes means any tool that reads the format reads our saves, and theirs read here.
//
// The stream, in order:
//   header          00 | root id 1 | header id -1 | version 1.0
//   list object     04 | id 1 | "System.Collections.Generic.List`1[[System.Int32, mscorlib, ...]]"
//                   | 3 members: _items (Int32 array), _size (Int32), _version (Int32)
//                   | values: reference to object 2, the count, the modification counter
//   element array   0F | id 2 | length = the list's capacity | Int32 | elements (0 past the count)
//   end             0B
// followed by zeros up to the buffer size (see SerializeInt32List).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace keldra::engine {

// An int32 list that keeps the two hidden numbers that end up in the stored bytes: the capacity
// (grown 0, 4, 8, 16, ... by Add) and the modification counter (one step per Add), both modelled on
// the platform's own list, so a list built by the same history stores exactly the same bytes.
class Int32List {
public:
    // The largest capacity the growth rule ever picks, as on the platform the format comes from.
    static constexpr int32_t MAX_CAPACITY = 0x7FEFFFFF;

    Int32List() = default;
    // Same as adding each value in turn: {2} has capacity 4 and version 1.
    Int32List(std::initializer_list<int32_t> values);

    // A list as found in a stream. The capacity is kept within [number of values, MAX_CAPACITY].
    static Int32List FromStoredState(std::vector<int32_t> values, int32_t capacity, int32_t version);

    void Add(int32_t value);

    std::span<const int32_t> Values() const { return m_Values; }
    int32_t Count() const { return static_cast<int32_t>(m_Values.size()); }
    int32_t Capacity() const { return m_Capacity; }
    int32_t Version() const { return m_Version; }
    // index < Count().
    int32_t operator[](size_t index) const { return m_Values[index]; }

    friend bool operator==(const Int32List&, const Int32List&) = default;

private:
    std::vector<int32_t> m_Values;
    int32_t m_Capacity = 0;
    int32_t m_Version = 0;
};

// The whole padded buffer. Its size follows a growable memory stream that started empty and, each
// time a write did not fit, grew to the largest of the size needed, 256 bytes and twice its size.
// The serialiser hands the elements to the stream in chunks of at most 4096 bytes, so:
//   capacity 0..8 -> 256 bytes, 16..64 -> 512, 128 -> 1432, 256 -> 2456, 512 -> 4504, 1024 -> 8600.
std::vector<uint8_t> SerializeInt32List(const Int32List& list);

// Reads one list object from the start of the bytes; whatever follows the end record is not read.
// Every field is checked, and array lengths are bounded by the bytes actually present.
Result<Int32List> DeserializeInt32List(std::span<const uint8_t> bytes);

// SerializeInt32List then Base64; the form stored in save data.
std::string EncodeInt32List(const Int32List& list);
// Base64 (strict) then DeserializeInt32List.
Result<Int32List> DecodeInt32List(std::string_view base64);

}  // namespace keldra::engine
