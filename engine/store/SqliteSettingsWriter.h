#pragma once
// Commits settings batches to the settings file on a thread of its own, so that a slow disk, a
// synced commit or a checkpoint never holds up a frame.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Result.h"
#include "engine/store/SettingsDatabase.h"
#include "engine/store/SettingsWriter.h"

namespace keldra::engine {

class SqliteSettingsWriter final : public SettingsWriter {
public:
    static Result<std::unique_ptr<SqliteSettingsWriter>> Start(SettingsDatabase database);

    // Commits what was submitted before, then stops the thread.
    ~SqliteSettingsWriter() override;

    // Batches that arrive while a commit is running are folded into one: each batch is still
    // all or nothing, and a slow disk costs one synced commit instead of one per flush.
    void Submit(SettingsBatch batch) override;
    void WaitUntilWritten() override;

private:
    explicit SqliteSettingsWriter(SettingsDatabase database);
    void Run();
    void Commit(SettingsBatch batch);

    // Touched only by the writer thread once it runs.
    SettingsDatabase m_Database;
    SettingsBatch m_Unsaved;  // a batch whose commit failed, retried with the next one
    bool m_Failing = false;

    std::mutex m_Mutex;
    std::condition_variable m_WorkArrived;
    std::condition_variable m_WorkDone;
    SettingsBatch m_Pending;
    uint64_t m_SubmittedCount = 0;
    uint64_t m_FinishedCount = 0;
    bool m_Stopping = false;

    std::thread m_Thread;
};

}  // namespace keldra::engine
