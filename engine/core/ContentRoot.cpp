/*
 * Picks the content folder from up to four candidates, in a fixed order. ResolveContentRoot
 * gathers them for this process and ChooseContentRoot decides, without reading any process state
 * itself. An explicitly named folder that is wrong ends the search with an error instead of
 * falling through to the next candidate.
 */
#include "engine/core/ContentRoot.h"

#include <cstdlib>
#include <system_error>

namespace keldra::engine {

namespace {
bool IsFolder(const std::filesystem::path& path) {
    // The error_code overload does not throw for an unreadable path; the answer is then false.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

Result<std::filesystem::path> NamedFolder(const std::string& value, const std::string& source) {
    if (value.empty()) return Error{source + " is empty; it should name the content folder"};
    if (!IsFolder(value)) return Error{source + " " + value + ": no such content folder"};
    return std::filesystem::path(value);
}

// The folder of the running program; empty where the system does not say.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

ContentRootCandidates FallbackCandidates() {
    ContentRootCandidates candidates;
    std::filesystem::path program = ProgramFolder();
    // A program at /opt/game/bin/app gives /opt/game/bin/content.
    if (!program.empty()) candidates.besideProgram = program / "content";
    candidates.sourceTree = KELDRA_SOURCE_CONTENT_DIR;
    return candidates;
}
}  // namespace

Result<std::filesystem::path> ChooseContentRoot(const ContentRootCandidates& candidates) {
    // Tests whether a value was given, not whether it has text, so an empty one is reported by
    // NamedFolder.
    if (candidates.commandLine) return NamedFolder(*candidates.commandLine, "--content-dir");
    if (candidates.environment) return NamedFolder(*candidates.environment, CONTENT_DIR_VARIABLE);
    if (!candidates.besideProgram.empty() && IsFolder(candidates.besideProgram))
        return candidates.besideProgram;
    return candidates.sourceTree;
}

Result<std::filesystem::path> ResolveContentRoot(const std::optional<std::string>& commandLine) {
    ContentRootCandidates candidates = FallbackCandidates();
    candidates.commandLine = commandLine;
    if (const char* environment = std::getenv(CONTENT_DIR_VARIABLE)) candidates.environment = environment;
    return ChooseContentRoot(candidates);
}

std::filesystem::path DefaultContentRoot() {
    // With neither explicit candidate set, ChooseContentRoot has no failing path here.
    auto chosen = ChooseContentRoot(FallbackCandidates());
    return chosen ? chosen.Value() : std::filesystem::path(KELDRA_SOURCE_CONTENT_DIR);
}

}  // namespace keldra::engine
