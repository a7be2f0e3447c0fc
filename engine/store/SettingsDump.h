#pragma once
// `keldra --dump-settings`: shows a maintainer what a save holds.
#include <filesystem>
#include <ostream>

#include "engine/core/Result.h"

namespace keldra::engine {

// Prints one line per key, sorted by key: KEY<TAB>int|text<TAB>VALUE. Keys and texts are escaped
// (\\, \t, \n, \r, \xHH) so a value cannot fake a line; a damaged row prints as
// KEY<TAB>damaged<TAB>kind=...,value=... . The file is opened read-only: it is never created,
// changed or moved aside, and a missing or unreadable file is an error naming its path.
Status DumpSettings(const std::filesystem::path& file, std::ostream& out);

}  // namespace keldra::engine
