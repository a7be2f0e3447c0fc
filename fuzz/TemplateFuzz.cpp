// Templates and scenes (the main scene is one), read against the registered components: a file
// either reads or fails with its name, and never throws, crashes or allocates without limit.
#include "engine/core/Template.h"
#include "fuzz/support/GameContent.h"
#include "fuzz/support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    constexpr std::string_view FILE_LABEL = "fuzz/template.json";
    auto parsed = fuzz::GameRuntime().Templates().ParseText(fuzz::AsText(data, size), FILE_LABEL);
    if (!parsed) fuzz::RequireCleanError(parsed.ErrorMessage(), FILE_LABEL);
    return 0;
}
