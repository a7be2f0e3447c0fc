// Base64 as stored values hold it: decoding is strict, so whatever decodes is exactly what the
// encoder writes for those bytes; and any bytes survive a trip through the encoder.
#include <vector>

#include "engine/platform/Base64.h"
#include "fuzz/support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    std::string_view text = fuzz::AsText(data, size);
    auto decoded = engine::DecodeBase64(text);
    if (decoded) {
        fuzz::Require(engine::EncodeBase64(decoded.Value()) == text, "decoded text encodes back to itself");
    } else {
        fuzz::Require(!decoded.ErrorMessage().empty(), "an error has a message");
    }
    auto again = engine::DecodeBase64(engine::EncodeBase64({data, size}));
    fuzz::Require(again && again.Value() == std::vector<uint8_t>(data, data + size),
                  "bytes survive encoding");
    return 0;
}
