/*
 * Writes an int32 list as a binary object stream, reads it back, and wraps both in Base64 for the
 * text form. Writing sends the records in order through GrowableStream, whose growth steps decide
 * the length of the result. Reading goes through ListParser, which compares each field with the
 * one expected value or range and stops at the first mismatch. Ids met early in the stream are
 * kept in the parser because later records must repeat them, so its Read methods depend on being
 * run in the order Parse uses.
 */
#include "engine/platform/BinaryList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "engine/platform/Base64.h"

namespace keldra::engine {

namespace {

// Record type bytes.
constexpr uint8_t RECORD_STREAM_HEADER = 0x00;
// Accepted on reading only, after a library record; SerializeInt32List writes the system class
// record instead.
constexpr uint8_t RECORD_CLASS_WITH_MEMBERS_AND_TYPES = 0x05;
constexpr uint8_t RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 0x04;
constexpr uint8_t RECORD_MEMBER_REFERENCE = 0x09;
constexpr uint8_t RECORD_MESSAGE_END = 0x0B;
constexpr uint8_t RECORD_BINARY_LIBRARY = 0x0C;
constexpr uint8_t RECORD_ARRAY_SINGLE_PRIMITIVE = 0x0F;

// Member binary types and the primitive type code of Int32.
constexpr uint8_t BINARY_TYPE_PRIMITIVE = 0;
constexpr uint8_t BINARY_TYPE_PRIMITIVE_ARRAY = 7;
constexpr uint8_t PRIMITIVE_INT32 = 8;

// The ids this code writes. The parser does not insist on them: it takes the ids it finds and
// checks that the later records agree.
constexpr int32_t LIST_OBJECT_ID = 1;
constexpr int32_t ITEMS_OBJECT_ID = 2;
constexpr int32_t NO_HEADERS_ID = -1;
constexpr int32_t FORMAT_MAJOR_VERSION = 1;
constexpr int32_t FORMAT_MINOR_VERSION = 0;

constexpr std::string_view LIST_CLASS_NAME =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view CORE_LIBRARY_NAME =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

struct MemberShape {
    std::string_view name;
    uint8_t binaryType;
};
// The order is part of the format: names and types are written and checked in this order, and the
// values follow in the same order in SerializeInt32List and ReadListValues, which spell it out by
// hand. A change here has to be made there too.
constexpr std::array<MemberShape, 3> LIST_MEMBERS = {{
    {"_items", BINARY_TYPE_PRIMITIVE_ARRAY},
    {"_size", BINARY_TYPE_PRIMITIVE},
    {"_version", BINARY_TYPE_PRIMITIVE},
}};

// The serialiser copies a primitive array into a scratch buffer of this size and hands the stream
// one chunk at a time; the chunking shows in the final buffer size of large lists.
constexpr size_t ELEMENT_CHUNK_BYTES = 4096;
constexpr size_t STREAM_MINIMUM_CAPACITY = 256;

// A growable memory stream: the buffer grows only when a write does not fit, to the largest of the
// size needed, 256 bytes and twice its size. Bytes past the written length stay zero.
class GrowableStream {
public:
    void Write(const uint8_t* bytes, size_t count) {
        const size_t needed = m_Length + count;
        if (needed > m_Buffer.size()) {
            // With 250 bytes written and a 256-byte buffer, a write of 10 needs 260 and the buffer
            // doubles to 512. resize fills the new bytes with zero, which is where the zero tail
            // of the output comes from.
            m_Buffer.resize(std::max({needed, STREAM_MINIMUM_CAPACITY, m_Buffer.size() * 2}));
        }
        // The address is taken after the resize, since growing may move the buffer.
        std::memcpy(m_Buffer.data() + m_Length, bytes, count);
        m_Length = needed;
    }
    void WriteByte(uint8_t value) { Write(&value, 1); }
    void WriteInt32(int32_t value) {
        std::array<uint8_t, 4> bytes{};
        StoreInt32(bytes.data(), value);
        Write(bytes.data(), bytes.size());
    }
    // A length-prefixed string: the length in 7-bit groups, low group first, each byte but the last
    // with its top bit set; then the UTF-8 bytes.
    void WriteString(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            // The cast keeps the low eight bits, so the higher groups drop out here and wait for
            // the shift. A length of 300 is written as 0xAC, 0x02.
            WriteByte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        WriteByte(static_cast<uint8_t>(length));
        Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    // Works on the unsigned bit pattern and stores the low byte first, whatever the byte order of
    // the machine.
    static void StoreInt32(uint8_t* out, int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        out[0] = static_cast<uint8_t>(bits);
        out[1] = static_cast<uint8_t>(bits >> 8);
        out[2] = static_cast<uint8_t>(bits >> 16);
        out[3] = static_cast<uint8_t>(bits >> 24);
    }

    // Hands over the whole buffer, including the zeros past m_Length. The stream is used up by
    // this, as m_Length no longer matches the buffer, hence the call on an rvalue only.
    std::vector<uint8_t> TakeBuffer() && { return std::move(m_Buffer); }

private:
    std::vector<uint8_t> m_Buffer;
    size_t m_Length = 0;
};

// Writes as many elements as the list has capacity, with zeros past the count. The chunk sizes
// matter as well as the bytes, because each Write may trigger a growth step: a capacity of 2000
// goes out as one write of 4096 bytes and one of 3904.
void WriteElements(GrowableStream& stream, const Int32List& list) {
    std::array<uint8_t, ELEMENT_CHUNK_BYTES> chunk{};
    const auto values = list.Values();
    const auto capacity = static_cast<size_t>(list.Capacity());
    for (size_t start = 0; start < capacity; start += ELEMENT_CHUNK_BYTES / 4) {
        const size_t end = std::min(capacity, start + ELEMENT_CHUNK_BYTES / 4);
        for (size_t index = start; index < end; ++index) {
            GrowableStream::StoreInt32(&chunk[(index - start) * 4],
                                       index < values.size() ? values[index] : 0);
        }
        stream.Write(chunk.data(), (end - start) * 4);
    }
}

// Reads little-endian fields from a byte span; every read is checked against the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    size_t Position() const { return m_Position; }
    // Cannot wrap around: each read checks the bytes left before it moves m_Position, so the
    // position stays within the span.
    size_t Remaining() const { return m_Bytes.size() - m_Position; }

    std::optional<uint8_t> Byte() {
        if (Remaining() < 1) return std::nullopt;
        return m_Bytes[m_Position++];
    }
    std::optional<int32_t> Int32() {
        if (Remaining() < 4) return std::nullopt;
        const uint8_t* in = m_Bytes.data() + m_Position;
        m_Position += 4;
        // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does
        // not shift into a sign bit. Four 0xFF bytes give -1.
        return static_cast<int32_t>(uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 |
                                    uint32_t{in[3]} << 24);
    }
    // A length-prefixed string, returned as a view into the input (nothing is allocated). The length
    // takes at most five 7-bit groups and must fit a non-negative int32 and the bytes left.
    std::optional<std::string_view> String() {
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            const auto next = Byte();
            if (!next) return std::nullopt;
            // The fifth byte supplies bits 28 to 30. Anything above 0x07 would set bit 31, go
            // beyond it or ask for a sixth byte, so this check also bounds the loop.
            if (group == 4 && *next > 0x07) return std::nullopt;
            length |= uint32_t{*next & 0x7Fu} << (7 * group);
            if ((*next & 0x80) == 0) break;
        }
        // Checked before the view is made, so a damaged length cannot produce a view past the
        // input. The view is valid only as long as the input bytes are.
        if (length > Remaining()) return std::nullopt;
        const std::string_view text(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
        m_Position += length;
        return text;
    }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
};

// Turns the failed read of one field into an error that says which field and where.
class ListParser {
public:
    explicit ListParser(std::span<const uint8_t> bytes) : m_Reader(bytes) {}

    Result<Int32List> Parse();

private:
    // Reports the start of the field read last, so it must be called before another field is read.
    Error Fail(std::string_view what) const { return FailAt(what, m_FieldStart); }
    static Error FailAt(std::string_view what, size_t position) {
        return Error{"list stream: " + std::string(what) + " at byte " + std::to_string(position)};
    }
    // These three wrappers note where the field starts before reading it. Reading through m_Reader
    // directly leaves m_FieldStart at an older field, and Fail would then name the wrong byte.
    std::optional<uint8_t> Byte() {
        m_FieldStart = m_Reader.Position();
        return m_Reader.Byte();
    }
    std::optional<int32_t> Int32() {
        m_FieldStart = m_Reader.Position();
        return m_Reader.Int32();
    }
    std::optional<std::string_view> String() {
        m_FieldStart = m_Reader.Position();
        return m_Reader.String();
    }

    // The Expect methods separate input that ends too early from a field with another value; both
    // errors carry the position of the field's first byte.
    Status ExpectByte(uint8_t expected, std::string_view what) {
        const auto value = Byte();
        if (!value) return Fail(std::string("truncated before ") + std::string(what));
        if (*value != expected) return Fail(std::string("wrong ") + std::string(what));
        return Status::Ok();
    }
    Status ExpectInt32(int32_t expected, std::string_view what) {
        const auto value = Int32();
        if (!value) return Fail(std::string("truncated before ") + std::string(what));
        if (*value != expected) return Fail(std::string("wrong ") + std::string(what));
        return Status::Ok();
    }
    Status ExpectString(std::string_view expected, std::string_view what) {
        const auto value = String();
        // The reader gives the same empty result for a string cut short and for a length that is
        // too large, so the message names both.
        if (!value) return Fail(std::string("truncated or oversized ") + std::string(what));
        if (*value != expected) return Fail(std::string("wrong ") + std::string(what));
        return Status::Ok();
    }

    Status ReadHeader();
    Status ReadListClass();
    Status ReadListMembers(bool hasLibraryId);
    Status ReadListValues();
    Result<std::vector<int32_t>> ReadElementArray();

    ByteReader m_Reader;
    size_t m_FieldStart = 0;
    int32_t m_RootId = 0;
    int32_t m_LibraryId = 0;
    int32_t m_ItemsId = 0;
    int32_t m_Size = 0;
    // Where _size was read. Its value can only be judged once the array length is known, and
    // m_FieldStart has moved on by then.
    size_t m_SizeAt = 0;
    int32_t m_Version = 0;
};

Result<Int32List> ListParser::Parse() {
    if (auto status = ReadHeader(); !status) return status.GetError();
    if (auto status = ReadListClass(); !status) return status.GetError();
    if (auto status = ReadListValues(); !status) return status.GetError();
    auto elements = ReadElementArray();
    if (!elements) return elements.GetError();
    if (auto status = ExpectByte(RECORD_MESSAGE_END, "message end record"); !status) return status.GetError();

    auto& all = elements.Value();
    // Taken before the resize, because the array length is the capacity and _size is the count. An
    // array of 4 with _size 1 gives one value and capacity 4. Whatever the slots past the count
    // held is dropped, and they are written as zeros next time.
    const auto capacity = static_cast<int32_t>(all.size());
    all.resize(static_cast<size_t>(m_Size));
    return Int32List::FromStoredState(std::move(all), capacity, m_Version);
}

Status ListParser::ReadHeader() {
    if (auto status = ExpectByte(RECORD_STREAM_HEADER, "stream header record"); !status) return status;
    const auto rootId = Int32();
    if (!rootId) return Fail("truncated before root id");
    // Zero is refused as an id; any other value, negative ones included, is accepted and must
    // return as the list's object id.
    if (*rootId == 0) return Fail("zero root id");
    m_RootId = *rootId;
    if (auto status = ExpectInt32(NO_HEADERS_ID, "header id"); !status) return status;
    if (auto status = ExpectInt32(FORMAT_MAJOR_VERSION, "major version"); !status) return status;
    return ExpectInt32(FORMAT_MINOR_VERSION, "minor version");
}

Status ListParser::ReadListClass() {
    auto recordType = Byte();
    if (!recordType) return Fail("truncated before list class record");
    // A class record may name its library in an earlier library record instead of being a system
    // class; the list type is only the core library's one.
    if (*recordType == RECORD_BINARY_LIBRARY) {
        const auto libraryId = Int32();
        if (!libraryId) return Fail("truncated before library id");
        if (*libraryId == 0) return Fail("zero library id");
        // Kept for the end of the class record, which has to name the same library.
        m_LibraryId = *libraryId;
        if (auto status = ExpectString(CORE_LIBRARY_NAME, "library name"); !status) return status;
        if (auto status = ExpectByte(RECORD_CLASS_WITH_MEMBERS_AND_TYPES, "class record after library");
            !status) {
            return status;
        }
        return ReadListMembers(true);
    }
    if (*recordType != RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
        return Fail("wrong list class record type");
    return ReadListMembers(false);
}

Status ListParser::ReadListMembers(bool hasLibraryId) {
    // Ties the header to this record: the root object has to be the list itself.
    if (auto status = ExpectInt32(m_RootId, "list object id (must be the root id)"); !status) return status;
    if (auto status = ExpectString(LIST_CLASS_NAME, "class name"); !status) return status;
    if (auto status = ExpectInt32(static_cast<int32_t>(LIST_MEMBERS.size()), "member count"); !status) {
        return status;
    }
    // The names of all members come first and their types after them, so the two cannot be checked
    // in one loop.
    for (const auto& member : LIST_MEMBERS) {
        if (auto status = ExpectString(member.name, "member name"); !status) return status;
    }
    for (const auto& member : LIST_MEMBERS) {
        if (auto status = ExpectByte(member.binaryType, "member binary type"); !status) return status;
    }
    // Both a primitive and a primitive array member carry the primitive type as extra information.
    for (size_t index = 0; index < LIST_MEMBERS.size(); ++index) {
        if (auto status = ExpectByte(PRIMITIVE_INT32, "member primitive type"); !status) return status;
    }
    // Only the class record that follows a library record ends with a library id. Expecting it for
    // a system class would consume the start of the _items reference.
    if (hasLibraryId) return ExpectInt32(m_LibraryId, "library id");
    return Status::Ok();
}

Status ListParser::ReadListValues() {
    if (auto status = ExpectByte(RECORD_MEMBER_REFERENCE, "_items reference record"); !status) return status;
    const auto itemsId = Int32();
    if (!itemsId) return Fail("truncated before _items reference");
    // The array is a separate object that comes later in the stream, so its id can be neither zero
    // nor the list's own.
    if (*itemsId == 0 || *itemsId == m_RootId) return Fail("_items reference to an invalid object id");
    m_ItemsId = *itemsId;
    // Taken before the read, so that it points at the first byte of _size.
    m_SizeAt = m_Reader.Position();
    const auto size = Int32();
    if (!size) return Fail("truncated before _size");
    // A negative count would turn into a huge size in the cast that Parse makes for its resize.
    if (*size < 0) return Fail("negative _size");
    m_Size = *size;
    const auto version = Int32();
    if (!version) return Fail("truncated before _version");
    m_Version = *version;
    return Status::Ok();
}

Result<std::vector<int32_t>> ListParser::ReadElementArray() {
    if (auto status = ExpectByte(RECORD_ARRAY_SINGLE_PRIMITIVE, "array record type"); !status) {
        return status.GetError();
    }
    if (auto status = ExpectInt32(m_ItemsId, "array object id (must match the _items reference)"); !status) {
        return status.GetError();
    }
    const auto length = Int32();
    if (!length) return Fail("truncated before array length");
    if (*length < 0) return Fail("negative array length");
    // Saved now because reading the primitive type moves m_FieldStart on, while the error below is
    // about the length.
    const size_t lengthAt = m_FieldStart;
    if (auto status = ExpectByte(PRIMITIVE_INT32, "array primitive type"); !status) return status.GetError();
    // Bounded by the bytes present, so a damaged length can never ask for more memory than the input.
    if (static_cast<size_t>(*length) > m_Reader.Remaining() / 4)
        return FailAt("array longer than the input", lengthAt);
    // Makes the resize in Parse one that can only shrink, so it never invents elements.
    if (m_Size > *length) return FailAt("_size larger than the array length", m_SizeAt);

    std::vector<int32_t> elements(static_cast<size_t>(*length));
    // The result is used without a test because the length check above already guarantees four
    // bytes for each element.
    for (auto& element : elements) element = *m_Reader.Int32();
    return elements;
}

}  // namespace

Int32List::Int32List(std::initializer_list<int32_t> values) {
    // Going through Add gives the list the capacity and version of that history: five values end
    // with capacity 8 and version 5.
    for (const int32_t value : values) Add(value);
}

Int32List Int32List::FromStoredState(std::vector<int32_t> values, int32_t capacity, int32_t version) {
    Int32List list;
    // Must come before the move below, since it needs the size of values. A capacity of 2 given
    // with three values becomes 3.
    list.m_Capacity = std::clamp(capacity, static_cast<int32_t>(values.size()),
                                 std::max(MAX_CAPACITY, static_cast<int32_t>(values.size())));
    list.m_Values = std::move(values);
    list.m_Version = version;
    return list;
}

void Int32List::Add(int32_t value) {
    if (Count() == m_Capacity) {
        // Doubled in 64 bits, because 0x40000000 times two no longer fits an int32; the result is
        // then cut to MAX_CAPACITY. m_Capacity is only the number to be stored and does not steer
        // how m_Values allocates.
        const int64_t doubled = m_Capacity == 0 ? 4 : int64_t{m_Capacity} * 2;
        m_Capacity = static_cast<int32_t>(std::min<int64_t>(doubled, MAX_CAPACITY));
    }
    m_Values.push_back(value);
    // The counter wraps around like the platform's int32 does.
    m_Version = static_cast<int32_t>(static_cast<uint32_t>(m_Version) + 1u);
}

std::vector<uint8_t> SerializeInt32List(const Int32List& list) {
    GrowableStream stream;
    stream.WriteByte(RECORD_STREAM_HEADER);
    stream.WriteInt32(LIST_OBJECT_ID);
    stream.WriteInt32(NO_HEADERS_ID);
    stream.WriteInt32(FORMAT_MAJOR_VERSION);
    stream.WriteInt32(FORMAT_MINOR_VERSION);

    stream.WriteByte(RECORD_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    stream.WriteInt32(LIST_OBJECT_ID);
    stream.WriteString(LIST_CLASS_NAME);
    stream.WriteInt32(static_cast<int32_t>(LIST_MEMBERS.size()));
    for (const auto& member : LIST_MEMBERS) stream.WriteString(member.name);
    for (const auto& member : LIST_MEMBERS) stream.WriteByte(member.binaryType);
    for (size_t index = 0; index < LIST_MEMBERS.size(); ++index) stream.WriteByte(PRIMITIVE_INT32);

    stream.WriteByte(RECORD_MEMBER_REFERENCE);
    // The same id opens the array record below; ReadElementArray refuses a stream where the two
    // differ.
    stream.WriteInt32(ITEMS_OBJECT_ID);
    stream.WriteInt32(list.Count());
    stream.WriteInt32(list.Version());

    stream.WriteByte(RECORD_ARRAY_SINGLE_PRIMITIVE);
    stream.WriteInt32(ITEMS_OBJECT_ID);
    // The array length is the capacity, not the count, so WriteElements has to write exactly that
    // many elements.
    stream.WriteInt32(list.Capacity());
    stream.WriteByte(PRIMITIVE_INT32);
    WriteElements(stream, list);

    // Even this single byte can grow the buffer. With capacity 128, the 204 bytes before the
    // elements and the 512 of the elements fill a buffer of exactly 716, and this write doubles it
    // to 1432.
    stream.WriteByte(RECORD_MESSAGE_END);
    return std::move(stream).TakeBuffer();
}

Result<Int32List> DeserializeInt32List(std::span<const uint8_t> bytes) {
    // The parser copies the elements into the list, so the result does not depend on the input
    // bytes afterwards.
    return ListParser(bytes).Parse();
}

std::string EncodeInt32List(const Int32List& list) {
    return EncodeBase64(SerializeInt32List(list));
}

Result<Int32List> DecodeInt32List(std::string_view base64) {
    auto bytes = DecodeBase64(base64);
    // The prefix shows that the text layer failed; faults in the decoded bytes start with "list
    // stream" instead.
    if (!bytes) return Error{"list text: " + bytes.ErrorMessage()};
    return DeserializeInt32List(bytes.Value());
}

}  // namespace keldra::engine
