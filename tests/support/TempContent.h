/*
 * Creates a randomly named folder under the system's temporary folder, lets a test fill it through
 * Write, and deletes it with its contents on destruction.
 */
#pragma once
// A throwaway content folder for tests that load files by name.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace keldra::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        m_Path = std::filesystem::temp_directory_path() / ("keldra-test-" + std::to_string(seed()) + "-" +
                                                           std::to_string(seed()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the test program.
        std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would hold the same path, and whichever died first would delete the other's files.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = m_Path / relative;
        // An ofstream creates no folders, so "a/b.txt" needs "a" made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_Path;
};

}  // namespace keldra::testing
