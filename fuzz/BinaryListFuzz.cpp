// The stored int32 list, from its raw bytes and from the Base64 text a save holds: a list that
// reads back is written again into bytes that read as the very same list (values, capacity and
// modification counter), and damage is an error, never a crash or an allocation without limit.
#include "engine/platform/Base64.h"
#include "engine/platform/BinaryList.h"
#include "fuzz/support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    auto list = engine::DeserializeInt32List({data, size});
    if (list) {
        auto bytes = engine::SerializeInt32List(list.Value());
        auto again = engine::DeserializeInt32List(bytes);
        fuzz::Require(again && again.Value() == list.Value(),
                      "a list read from bytes is written back the same");
        auto decoded = engine::DecodeInt32List(engine::EncodeInt32List(list.Value()));
        fuzz::Require(decoded && decoded.Value() == list.Value(), "a list survives its stored text form");
    } else {
        fuzz::Require(!list.ErrorMessage().empty(), "an error has a message");
    }
    auto fromText = engine::DecodeInt32List(fuzz::AsText(data, size));
    if (!fromText) fuzz::Require(!fromText.ErrorMessage().empty(), "an error has a message");
    return 0;
}
