#pragma once
#include "app/Options.h"

namespace keldra::app {

// Runs the start scene at a fixed 1/60 s frame time without window or audio and prints one
// summary line. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace keldra::app
