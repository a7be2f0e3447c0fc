// The stored date-time text: whatever reads back is written in the stored form, which reads back
// as the same moment; anything else is an error.
#include "engine/platform/DateTime.h"
#include "fuzz/support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    auto parsed = engine::DateTime::Parse(fuzz::AsText(data, size));
    if (!parsed) {
        fuzz::Require(!parsed.ErrorMessage().empty(), "an error has a message");
        return 0;
    }
    std::string stored = parsed->ToString();
    auto again = engine::DateTime::Parse(stored);
    fuzz::Require(again && again.Value() == parsed->TruncatedToSeconds(),
                  "the stored form reads back the same", stored);
    return 0;
}
