#pragma once
// Temporary folders and raw file access for the settings store tests.
#include "support/TempFolder.h"

namespace keldra::engine::testing_support {

using keldra::testing::ReadBytes;
using keldra::testing::TempFolder;
using keldra::testing::WriteBytes;

}  // namespace keldra::engine::testing_support
