// Kills a process that is saving settings at random moments and checks what the file holds after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace keldra::engine {

namespace {

constexpr int KEYS_PER_BATCH = 20;
constexpr int KILLS = 150;
constexpr unsigned DEFAULT_SEED = 20240611;

std::string KeyName(int index) {
    return "key " + std::to_string(index);
}

// The child's whole life: save batch after batch until it is killed.
[[noreturn]] void SaveBatchesForever(const std::filesystem::path& file) {
    Result<std::unique_ptr<SettingsStore>> opened = SettingsStore::OpenFile(file);
    if (!opened) _exit(2);
    SettingsStore& store = **opened;
    for (int32_t batch = store.GetInt(KeyName(0)) + 1;; ++batch) {
        for (int index = 0; index < KEYS_PER_BATCH; ++index) store.SetInt(KeyName(index), batch);
        store.FlushAndWait();
    }
}

unsigned ChooseSeed() {
    const char* fromEnvironment = std::getenv("KELDRA_CRASH_TEST_SEED");
    return fromEnvironment ? static_cast<unsigned>(std::strtoul(fromEnvironment, nullptr, 10)) : DEFAULT_SEED;
}

}  // namespace

TEST(SettingsCrashTest, KilledWhileSavingEveryBatchIsWholeOrAbsentAndTheFileStaysSound) {
    const unsigned seed = ChooseSeed();
    std::cout << "crash test seed " << seed << " (set KELDRA_CRASH_TEST_SEED to repeat another)\n";
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(300, 6000);

    testing_support::TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    int32_t lastSeen = 0;
    int killsWithNothingSaved = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Every store of the previous round is gone, so this process has no other thread to copy.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveBatchesForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;

        ScopedLogCapture log;
        Result<std::unique_ptr<SettingsStore>> opened = SettingsStore::OpenFile(file);
        ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        const SettingsStore& store = **opened;
        if (!store.HasKey(KeyName(0))) {
            ASSERT_EQ(lastSeen, 0) << "a committed batch disappeared";
            ASSERT_TRUE(store.Entries().empty()) << "part of the first batch was saved";
            ++killsWithNothingSaved;
            continue;
        }
        const int32_t batch = store.GetInt(KeyName(0));
        for (int index = 1; index < KEYS_PER_BATCH; ++index) {
            ASSERT_EQ(store.GetInt(KeyName(index), -1), batch) << "batch " << batch << " was saved in part";
        }
        ASSERT_GE(batch, lastSeen) << "a committed batch was rolled back";
        lastSeen = batch;
    }
    for (const std::string& name : folder.Names()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    std::cout << "batches committed: " << lastSeen
              << ", kills before the first commit: " << killsWithNothingSaved << "\n";
    // Without commits between the kills the test would prove nothing. A fast disk commits
    // hundreds of batches here; a slow one may manage only a few in the few milliseconds given.
    EXPECT_GT(lastSeen, 0);
}

}  // namespace keldra::engine
