#pragma once
// The stored settings the whole game reads and writes: integers and texts under string keys.
//
// Values live in memory, so every read and write is a map operation the frame can afford.
// Flush hands the keys changed since the last flush to a writer that commits them on its own
// thread; WaitForWriter blocks until those commits are on disk (quitting and going to the
// background call it, see SettingsLifecycle.h).
//
// The game calls the store from its main thread only. Unflushed changes are not saved by the
// destructor: the owner calls Flush (or FlushAndWait) before letting the store go. The
// destructor does wait for the writer, so a Flush followed by destruction is saved.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/SavedState.h"
#include "engine/store/SettingsWriter.h"

namespace keldra::engine {

class SettingsStore : public SavedState {
public:
    // Longer keys and texts are refused by the setters (with a log line) and skipped when loading,
    // so a damaged or hostile file cannot make the game allocate without limit.
    static constexpr size_t MAX_KEY_BYTES = 1024;
    static constexpr size_t MAX_TEXT_BYTES = 1024 * 1024;

    struct Entry {
        std::string key;
        SettingKind kind;
        SettingValue value;
        bool operator==(const Entry&) const = default;
    };

    // Keeps everything in memory only; for tests and for rules that need a store but no disk.
    static std::unique_ptr<SettingsStore> InMemory();

    // Loads the whole file into memory and saves later flushes to it. A file that fails its
    // checks is moved aside (one log line says where) and a fresh store starts. A sound file that
    // cannot be written (read-only file, folder or file system) is kept as it is: its values are
    // played from memory and nothing is saved, with one log line. An error comes back when the
    // file is busy, cannot be read, or neither it nor a fresh one can be made.
    static Result<std::unique_ptr<SettingsStore>> OpenFile(const std::filesystem::path& file);
    // OpenFile, or when that fails, an in-memory store with one log line saying that progress
    // will not be saved: the game starts whatever the disk allows.
    static std::unique_ptr<SettingsStore> OpenFileOrInMemory(const std::filesystem::path& file);

    // For backends: starts from the given values and hands flushes to the writer (may be null).
    SettingsStore(SettingValueMap values, std::unique_ptr<SettingsWriter> writer);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(std::string_view key) const;

    // A key holding the other kind of value reads as the default, with one log line per key.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Replaces the key's value, whatever kind it held before.
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands every change since the last flush to the writer and returns at once.
    void Flush();
    // Blocks until everything flushed so far is committed (or its failure has been logged).
    void WaitForWriter();
    void FlushAndWait();
    // At quit and when going to the background (the runtime calls it after their listeners).
    void SaveNow() override { FlushAndWait(); }

    // Every key with its kind and value, sorted by key.
    std::vector<Entry> Entries() const;

private:
    void Store(std::string_view key, SettingValue value);
    bool IsAcceptableKey(std::string_view key) const;
    void ReportOnce(std::string_view key, std::string_view problem) const;

    SettingValueMap m_Values;
    std::set<std::string, std::less<>> m_ChangedKeys;
    bool m_DeleteAllPending = false;
    // Keys already reported as damaged or refused, so a read every frame logs once.
    mutable std::set<std::string, std::less<>> m_ReportedKeys;
    std::unique_ptr<SettingsWriter> m_Writer;
};

}  // namespace keldra::engine
