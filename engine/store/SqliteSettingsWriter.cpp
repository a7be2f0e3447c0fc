/*
 * Runs database writes on a thread of its own, so a submit costs the caller a short lock and a
 * merge. Submit folds batches into m_Pending and counts them; Run takes what has piled up, commits
 * it without holding the mutex, then raises the finished count that WaitUntilWritten watches. The
 * mutex guards the pending batch, both counters and the stop flag, while m_Unsaved and m_Failing
 * belong to the writer thread.
 */
#include "engine/store/SqliteSettingsWriter.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace keldra::engine {

Result<std::unique_ptr<SqliteSettingsWriter>> SqliteSettingsWriter::Start(SettingsDatabase database) {
    std::unique_ptr<SqliteSettingsWriter> writer(new SqliteSettingsWriter(std::move(database)));
    try {
        // The raw pointer stays valid when the unique_ptr is returned, since the object itself
        // does not move. If the thread cannot start, m_Thread is not joinable and the destructor
        // skips the join.
        writer->m_Thread = std::thread([raw = writer.get()] { raw->Run(); });
    } catch (const std::system_error& error) {
        return Error{writer->m_Database.File().string() +
                     ": cannot start the settings writer: " + error.what()};
    }
    return writer;
}

SqliteSettingsWriter::SqliteSettingsWriter(SettingsDatabase database) : m_Database(std::move(database)) {}

SqliteSettingsWriter::~SqliteSettingsWriter() {
    {
        std::lock_guard lock(m_Mutex);
        // Set under the lock so that the change cannot fall between the thread's check of its
        // condition and its going to sleep.
        m_Stopping = true;
    }
    m_WorkArrived.notify_one();
    if (m_Thread.joinable()) m_Thread.join();
}

void SqliteSettingsWriter::Submit(SettingsBatch batch) {
    {
        std::lock_guard lock(m_Mutex);
        m_Pending.Append(std::move(batch));
        ++m_SubmittedCount;
    }
    m_WorkArrived.notify_one();
}

void SqliteSettingsWriter::WaitUntilWritten() {
    std::unique_lock lock(m_Mutex);
    // Fixed on entry, so batches submitted later do not prolong this wait.
    const uint64_t target = m_SubmittedCount;
    m_WorkDone.wait(lock, [&] { return m_FinishedCount >= target; });
}

void SqliteSettingsWriter::Run() {
    for (;;) {
        SettingsBatch batch;
        uint64_t takenUpTo = 0;
        {
            std::unique_lock lock(m_Mutex);
            m_WorkArrived.wait(lock, [&] { return m_Stopping || m_SubmittedCount != m_FinishedCount; });
            // Stopping still commits what was submitted first.
            if (m_SubmittedCount == m_FinishedCount) return;
            batch = std::exchange(m_Pending, SettingsBatch{});
            // If batches 4 and 5 arrive while 3 is being written, they are taken together: this
            // becomes 5 and one commit finishes both.
            takenUpTo = m_SubmittedCount;
        }
        Commit(std::move(batch));
        {
            std::lock_guard lock(m_Mutex);
            // Uses the number noted earlier, as more batches may have arrived during the commit.
            // It rises after a failed write too, so waiters are released.
            m_FinishedCount = takenUpTo;
        }
        m_WorkDone.notify_all();
    }
}

void SqliteSettingsWriter::Commit(SettingsBatch batch) {
    // Changes left from a failed write are older, so the new batch goes on top: a failed a=1
    // followed by a=2 writes just a=2.
    m_Unsaved.Append(std::move(batch));
    const Status written = m_Database.Write(m_Unsaved);
    if (written) {
        if (m_Failing) LogInfo(m_Database.File().string(), ": settings are being saved again");
        m_Unsaved = SettingsBatch{};
        m_Failing = false;
        return;
    }
    // The values are still in memory and this batch is retried with the next flush; a disk that
    // keeps failing is reported once, not once per flush.
    if (!m_Failing) {
        LogError(m_Database.File().string(), ": could not save settings (", written.ErrorMessage(),
                 "); they are kept in memory and retried with the next flush");
    }
    m_Failing = true;
}

}  // namespace keldra::engine
