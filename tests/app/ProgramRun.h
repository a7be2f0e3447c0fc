#pragma once
// Starts the real keldra program with chosen arguments and environment, its output kept in
// files, so a test can signal it, wait for it and read what it said.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace keldra::testing {

struct ProgramEnd {
    bool timedOut = false;
    std::optional<int> exitCode;  // empty when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

// Waits until `condition` holds, checking every few milliseconds; false after `timeout`.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ProgramRun {
public:
    // Environment changes: a value sets the variable, an empty optional removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // `program` is started with `arguments`; its output goes to files in `folder`.
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
               const Environment& changes, const std::filesystem::path& folder)
        : m_OutFile(folder / "program.out"), m_ErrFile(folder / "program.err") {
        std::vector<std::string> environment = ChangedEnvironment(changes);
        std::vector<std::string> argumentsWithName = {program};
        argumentsWithName.insert(argumentsWithName.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = Pointers(argumentsWithName);
        std::vector<char*> envp = Pointers(environment);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_OutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_ErrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramRun() {
        if (m_Pid > 0 && !m_Ended) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_Pid > 0; }
    void Signal(int signal) const {
        if (m_Pid > 0 && !m_Ended) kill(m_Pid, signal);
    }

    // Waits until it ends; after `timeout` it is killed and the end says it timed out.
    ProgramEnd Wait(std::chrono::milliseconds timeout) {
        ProgramEnd end;
        if (m_Pid <= 0) return end;
        int status = 0;
        bool ended = WaitUntil([&] { return waitpid(m_Pid, &status, WNOHANG) == m_Pid; }, timeout);
        if (!ended) {
            end.timedOut = true;
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
        }
        m_Ended = true;
        if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
        end.out = ReadBytes(m_OutFile);
        end.err = ReadBytes(m_ErrFile);
        return end;
    }

private:
    static std::vector<std::string> ChangedEnvironment(const Environment& changes) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string text(*entry);
            std::string name = text.substr(0, text.find('='));
            if (changes.count(name) == 0) environment.push_back(std::move(text));
        }
        for (const auto& [name, value] : changes) {
            if (value) environment.push_back(name + "=" + *value);
        }
        return environment;
    }
    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    pid_t m_Pid = -1;
    bool m_Ended = false;
    std::filesystem::path m_OutFile;
    std::filesystem::path m_ErrFile;
};

}  // namespace keldra::testing
