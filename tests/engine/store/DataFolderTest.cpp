/*
 * Checks which of three sources decides the data folder: the command line, then the environment,
 * then SDL's preference folder. Each row sets the process environment through scoped guards,
 * resolves the folder and compares it with the expected path under a temporary home. The guards
 * are destroyed before that home and put the old values back in reverse order.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "StoreTestSupport.h"

namespace keldra::engine {

namespace {

using testing_support::TempFolder;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // No value means the variable is unset, which differs from an empty one. The old value is
    // copied before Apply, because setenv may invalidate the pointer from getenv. The name is kept
    // as a bare pointer and must outlive the object.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(m_Old); }
    // A copy would restore the old value a second time, perhaps in the middle of another scope.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_Name, value->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }
    const char* m_Name;
    std::optional<std::string> m_Old;
};

}  // namespace

TEST(DataFolderTest, CommandLineBeatsEnvironmentWhichBeatsThePreferenceFolder) {
    enum class Winner { COMMAND_LINE, ENVIRONMENT, PREFERENCES };
    struct Row {
        const char* name;
        std::optional<std::string> commandLine;
        std::optional<std::string> environment;
        Winner winner;
    };
    const std::vector<Row> rows = {
        {"both given", "cli", "env", Winner::COMMAND_LINE},
        {"only the environment", std::nullopt, "env", Winner::ENVIRONMENT},
        {"empty environment", std::nullopt, "", Winner::PREFERENCES},
        {"nothing given", std::nullopt, std::nullopt, Winner::PREFERENCES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder home;
        // SDL puts the preference folder under XDG_DATA_HOME (or HOME/.local/share) on Linux.
        ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path().string());
        ScopedEnvironment homeFolder("HOME", home.Path().string());
        // Turns "cli" into <home>/cli/nested, whose parent does not exist either, so resolving has
        // to create both levels. Absent and empty values pass through unchanged to keep those
        // cases distinct.
        const auto place = [&](const std::optional<std::string>& name) -> std::optional<std::string> {
            if (!name || name->empty()) return name;
            return (home.Path() / *name / "nested").string();
        };
        ScopedEnvironment environment(DATA_FOLDER_VARIABLE, place(row.environment));

        const std::filesystem::path folder = ResolveDataFolder(place(row.commandLine));

        std::filesystem::path expected;
        switch (row.winner) {
            case Winner::COMMAND_LINE:
                expected = *place(row.commandLine);
                break;
            case Winner::ENVIRONMENT:
                expected = *place(row.environment);
                break;
            case Winner::PREFERENCES:
                expected = home.Path() / "Keldra" / "Keldra";
                break;
        }
        // Paths compare by component, so a trailing separator on the returned folder would fail
        // here.
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

}  // namespace keldra::engine
