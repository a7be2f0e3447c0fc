// The real program, started as a player or a script would start it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/store/SettingsStore.h"
#include "support/TempFolder.h"

namespace keldra::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* PROGRAM = KELDRA_PROGRAM;
// Far longer than anything here should take; only a hung program meets it.
constexpr auto GENEROUS = 60s;

// The key the player record writes at the first start of a day, and only flushes later.
constexpr const char* LOGIN_KEY = "LAST_LOGIN_DATE";

bool HasSavedKey(const std::filesystem::path& dataFolder, const std::string& key) {
    auto store = engine::SettingsStore::OpenFile(dataFolder / "settings.db");
    return store && store.Value()->HasKey(key);
}

bool HasXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

std::string SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : "SIGINT";
}

// Runs the stage bench until the store file exists and play has begun, then signals.
ProgramEnd RunUntilSignalled(const std::vector<std::string>& launcher,
                             const std::vector<std::string>& arguments, int signal, const TempFolder& folder,
                             const std::filesystem::path& pidFile) {
    std::vector<std::string> all(launcher.begin() + 1, launcher.end());
    all.insert(all.end(), arguments.begin(), arguments.end());
    ProgramRun run(launcher.front(), all, {{"SDL_AUDIODRIVER", "dummy"}}, folder.Path());
    EXPECT_TRUE(run.Started());
    std::filesystem::path data = folder / "data";
    bool playing = WaitUntil([&] { return std::filesystem::exists(data / "settings.db"); }, GENEROUS);
    EXPECT_TRUE(playing) << "the game never opened its store";
    std::this_thread::sleep_for(1s);  // a few hundred frames: the record has logged in
    if (pidFile.empty()) {
        run.Signal(signal);
    } else {
        // Under xvfb-run the game is a grandchild; the launcher wrote its id.
        pid_t game = static_cast<pid_t>(std::stol(ReadBytes(pidFile)));
        kill(game, signal);
    }
    return run.Wait(GENEROUS);
}

TEST(ProgramTest, HeadlessRunQuitsOnSigtermAndSigintAndSavesTheStore) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(SignalName(signal));
        TempFolder folder;
        ProgramEnd end = RunUntilSignalled({PROGRAM},
                                           {"--headless", "--frames", "100000000", "--scene", "StageBench",
                                            "--data-dir", (folder / "data").string()},
                                           signal, folder, {});
        EXPECT_FALSE(end.timedOut);
        EXPECT_EQ(end.signal, 0) << "ended by the signal itself, without saving";
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_TRUE(HasSavedKey(folder / "data", LOGIN_KEY)) << "the store was not flushed at the quit";
    }
}

// A first launch: nobody touches anything and level 1 starts by itself, which the analytics log
// of the data folder records.
TEST(ProgramTest, AFirstLaunchStartsLevelOneBySelfAndLogsItsStart) {
    TempFolder folder;
    const std::filesystem::path data = folder / "data";
    ProgramEnd end = ProgramRun(PROGRAM, {"--headless", "--frames", "600", "--data-dir", data.string()},
                                {{"SDL_AUDIODRIVER", "dummy"}}, folder.Path())
                         .Wait(GENEROUS);
    ASSERT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(end.out.find("headless run of scene Main"), std::string::npos) << end.out;
    const std::string analytics = ReadBytes(data / "analytics.jsonl");
    std::istringstream lines(analytics);
    bool started = false;
    for (std::string line; std::getline(lines, line);) {
        started = started || (line.find(R"("name1":"Level","name2":"001")") != std::string::npos &&
                              line.find(R"("status":"start")") != std::string::npos);
    }
    EXPECT_TRUE(started) << analytics;
}

TEST(ProgramTest, WindowQuitsOnSigtermAndSigintAndSavesTheStore) {
    if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(SignalName(signal));
        TempFolder folder;
        std::filesystem::path pidFile = folder / "game.pid";
        // The shell runs the game in the background so its id can be written, then waits for it
        // and hands its exit status back through xvfb-run.
        std::vector<std::string> launcher = {"/usr/bin/env",
                                             "xvfb-run",
                                             "-a",
                                             "-s",
                                             "-screen 0 720x1280x24",
                                             "/bin/sh",
                                             "-c",
                                             "\"$0\" \"$@\" & echo $! > " + pidFile.string() + "; wait $!",
                                             PROGRAM};
        ProgramEnd end =
            RunUntilSignalled(launcher, {"--scene", "StageBench", "--data-dir", (folder / "data").string()},
                              signal, folder, pidFile);
        EXPECT_FALSE(end.timedOut);
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_TRUE(HasSavedKey(folder / "data", LOGIN_KEY)) << "the store was not flushed at the quit";
    }
}

TEST(ProgramTest, WindowWithoutARealDisplaySaysSoNamingHeadlessAndFails) {
    struct Row {
        const char* name;
        ProgramRun::Environment environment;
    };
    const std::vector<Row> rows = {
        {"no display at all",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}}},
        {"SDL's offscreen driver", {{"SDL_VIDEODRIVER", "offscreen"}}},
        {"SDL's dummy driver", {{"SDL_VIDEODRIVER", "dummy"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        ProgramRun::Environment environment = row.environment;
        environment["SDL_AUDIODRIVER"] = "dummy";
        // Bounded, so that a run that does not notice ends by itself.
        ProgramRun run(PROGRAM, {"--frames", "30", "--data-dir", (folder / "data").string()}, environment,
                       folder.Path());
        ProgramEnd end = run.Wait(GENEROUS);
        EXPECT_FALSE(end.timedOut);
        EXPECT_NE(end.exitCode.value_or(0), 0);
        EXPECT_NE(end.err.find("--headless"), std::string::npos) << end.err;
    }
}

TEST(ProgramTest, ContentFolderComesFromTheCommandLineOrTheEnvironment) {
    TempFolder content;
    // A content folder of its own: one scene the shipped content does not have.
    content.Write("scenes/OnlyHere.json", R"({"objects": [{"name": "Marker"}]})");
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        ProgramRun::Environment environment;
        int exitCode;
        const char* said;  // on stderr, or (for a run that works) on stdout
    };
    const std::string folder = content.Path().string();
    const std::vector<Row> rows = {
        {"command line", {"--content-dir", folder}, {}, 0, "scene OnlyHere"},
        {"environment", {}, {{"KELDRA_CONTENT_DIR", folder}}, 0, "scene OnlyHere"},
        {"command line before environment",
         {"--content-dir", folder},
         {{"KELDRA_CONTENT_DIR", "/no/such/folder"}},
         0,
         "scene OnlyHere"},
        {"shipped content lacks the scene", {}, {{"KELDRA_CONTENT_DIR", std::nullopt}}, 1, "OnlyHere"},
        {"missing folder named", {"--content-dir", "/no/such/folder"}, {}, 1, "/no/such/folder"},
        {"missing folder in the environment",
         {},
         {{"KELDRA_CONTENT_DIR", "/no/such/folder"}},
         1,
         "KELDRA_CONTENT_DIR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder run;
        std::vector<std::string> arguments = {
            "--headless", "--frames", "2", "--scene", "OnlyHere", "--data-dir", (run / "data").string()};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        ProgramRun::Environment environment = row.environment;
        environment["SDL_AUDIODRIVER"] = "dummy";
        ProgramEnd end = ProgramRun(PROGRAM, arguments, environment, run.Path()).Wait(GENEROUS);
        EXPECT_EQ(end.exitCode, row.exitCode) << end.err;
        const std::string& said = row.exitCode == 0 ? end.out : end.err;
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
    }
}

// Bad advert settings or deployment values stop the program before it starts, naming what is
// wrong but never a deployment value (a real key pasted into the wrong place stays out of logs).
TEST(ProgramTest, BadAdvertOrDeploymentSettingsStopTheProgramNamingTheSetting) {
    const std::string almostAUnit = "0123456789abcdeX";
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        ProgramRun::Environment environment;
        const char* said;
    };
    const std::vector<Row> rows = {
        {"option", {"--ads", "fill=2"}, {}, "--ads: fill needs a share from 0 to 1"},
        {"variable", {}, {{"KELDRA_ADS", "fail=everything"}}, "KELDRA_ADS: unknown failure 'everything'"},
        {"deployment",
         {},
         {{"KELDRA_REWARDED_AD_UNIT_ID", almostAUnit}},
         "KELDRA_REWARDED_AD_UNIT_ID: rewardedAdUnitId must be 16 lower-case hexadecimal digits"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder run;
        std::vector<std::string> arguments = {"--headless", "--frames", "2", "--data-dir",
                                              (run / "data").string()};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        ProgramRun::Environment environment = row.environment;
        environment["SDL_AUDIODRIVER"] = "dummy";
        ProgramEnd end = ProgramRun(PROGRAM, arguments, environment, run.Path()).Wait(GENEROUS);
        EXPECT_EQ(end.exitCode, 1) << end.err;
        EXPECT_NE(end.err.find(row.said), std::string::npos) << end.err;
        EXPECT_EQ(end.err.find(almostAUnit), std::string::npos) << end.err;
        EXPECT_EQ(end.out.find(almostAUnit), std::string::npos) << end.out;
    }
}

// A data folder that cannot be made (here a file stands where a folder should be; the same path
// is taken for a read-only disk) must not stop the game: it plays from memory and says so once
// for each file it cannot write (the save, the reminder schedule, the analytics log).
TEST(ProgramTest, DataFolderThatCannotBeMadeStartsFromMemoryWithOneWarningPerFile) {
    TempFolder run;
    run.Write("not-a-folder", "");
    const std::string data = (run / "not-a-folder" / "data").string();
    ProgramEnd end = ProgramRun(PROGRAM, {"--headless", "--frames", "30", "--data-dir", data},
                                {{"SDL_AUDIODRIVER", "dummy"}}, run.Path())
                         .Wait(GENEROUS);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    std::vector<std::string> warnings;
    std::istringstream lines(end.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("warning: ", 0) == 0) warnings.push_back(line);
    }
    ASSERT_EQ(warnings.size(), 3u) << end.err;
    for (const std::string& warning : warnings) EXPECT_NE(warning.find(data), std::string::npos) << warning;
    EXPECT_NE(warnings[0].find("will not be saved"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("does not exist and cannot be made"), std::string::npos) << warnings[0];
    EXPECT_EQ(end.err.find("damaged"), std::string::npos) << end.err;
}

// The game starts a new save in an empty file or one without tables, so the dump shows one.
TEST(ProgramTest, DumpOfAnEmptySettingsFilePrintsNothingAndSucceeds) {
    TempFolder run;
    run.Write("data/settings.db", "");
    ProgramEnd end =
        ProgramRun(PROGRAM, {"--dump-settings", "--data-dir", (run / "data").string()}, {}, run.Path())
            .Wait(GENEROUS);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "");
    EXPECT_EQ(ReadBytes(run / "data" / "settings.db"), "");
}

}  // namespace
}  // namespace keldra::testing
