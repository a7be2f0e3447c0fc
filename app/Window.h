#pragma once
#include "app/Options.h"

namespace keldra::app {

// Runs the game in a window until it is closed (or for --frames frames). Returns the exit code.
int RunWindowed(const Options& options);

}  // namespace keldra::app
