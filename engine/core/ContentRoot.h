#pragma once
// Where the game's content folder is, chosen when the program runs, so that a binary does not
// depend on where it was built and a test with content of its own reads nothing else.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace keldra::engine {

// The environment variable that names a content folder when the command line does not.
constexpr const char* CONTENT_DIR_VARIABLE = "KELDRA_CONTENT_DIR";

// What the choice is made from; each place that may hold content, in the order it is asked.
struct ContentRootCandidates {
    std::optional<std::string> commandLine;  // --content-dir
    std::optional<std::string> environment;  // KELDRA_CONTENT_DIR
    std::filesystem::path besideProgram;     // <program folder>/content: the installed layout
    std::filesystem::path sourceTree;        // the content folder of the tree the program was built from
};

// A folder named on the command line or in the environment must exist (the error says which
// one was wrong); otherwise the folder beside the program if there is one, else the source tree.
Result<std::filesystem::path> ChooseContentRoot(const ContentRootCandidates& candidates);

// The same for this process: its command line value, its environment, its own folder.
Result<std::filesystem::path> ResolveContentRoot(const std::optional<std::string>& commandLine);

// Beside the program, else the source tree; for runtimes made without a front end (tests, tools).
std::filesystem::path DefaultContentRoot();

}  // namespace keldra::engine
