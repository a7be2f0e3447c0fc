#pragma once
// Temporary folders and raw file access for the settings store tests.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace keldra::engine::testing_support {

using keldra::testing::ReadBytes;
using keldra::testing::TempFolder;
using keldra::testing::WriteBytes;

// Sets a file's or folder's permission bits for the rest of a test and gives the owner full rights
// back at its end, so the temporary folder can be removed also when the tests do not run as root.
class ScopedPermissions {
public:
    ScopedPermissions(std::filesystem::path path, std::filesystem::perms permissions)
        : m_Path(std::move(path)) {
        std::filesystem::permissions(m_Path, permissions);
    }
    ~ScopedPermissions() {
        std::error_code ignored;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    ScopedPermissions(const ScopedPermissions&) = delete;
    ScopedPermissions& operator=(const ScopedPermissions&) = delete;

private:
    std::filesystem::path m_Path;
};

// Runs `body` as a user whom permission bits stop. Root writes through any of them, so under root
// the body runs in a child process that has dropped to the unprivileged "nobody" account first.
// What the body notes down comes back as lines; a crash or a failed drop comes back as one line.
inline std::vector<std::string> RunUnprivileged(const std::function<void(std::vector<std::string>&)>& body) {
    std::vector<std::string> notes;
    if (::geteuid() != 0) {
        body(notes);
        return notes;
    }
    int channel[2];
    if (::pipe(channel) != 0) return {"pipe failed"};
    // Output still buffered here would otherwise be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t NOBODY = 65534;
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) {
            notes.push_back("could not drop root rights");
        } else {
            // The child must never return into the test runner, which would run the other tests.
            try {
                body(notes);
            } catch (...) {
                notes.push_back("the unprivileged run threw");
            }
        }
        std::string text;
        for (const std::string& note : notes) text += note + '\n';
        for (size_t written = 0; written < text.size();) {
            const ssize_t count = ::write(channel[1], text.data() + written, text.size() - written);
            if (count <= 0) break;
            written += static_cast<size_t>(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) notes.push_back(line);
    if (!WIFEXITED(status)) notes.push_back("the unprivileged run ended abnormally");
    return notes;
}

}  // namespace keldra::engine::testing_support
