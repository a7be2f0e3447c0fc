/*
 * Keeps settings in a map that answers every read, and collects the keys that setters and deletes
 * touch until a flush turns them into one batch. Opening a file loads its values first and then
 * starts a writer on the same database; without a writer the store behaves the same, but its
 * batches are dropped. Setters check sizes and then share one path that ignores unchanged values.
 * Changes reach the writer only through a flush, so waiting for the writer covers just what was
 * flushed before.
 */
#include "engine/store/SettingsStore.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/store/SettingsDatabase.h"
#include "engine/store/SettingsText.h"
#include "engine/store/SqliteSettingsWriter.h"

namespace keldra::engine {

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>(SettingValueMap{}, nullptr);
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::OpenFile(const std::filesystem::path& file) {
    Result<OpenedSettingsDatabase> opened = OpenSettingsDatabase(file);
    if (!opened) return opened.GetError();
    // A file that may not be written: its values are played from memory and flushes go nowhere.
    if (!opened->database) return std::make_unique<SettingsStore>(std::move(opened->values), nullptr);
    // Only the database moves into the writer; the loaded values stay in opened until the store
    // takes them below. If the writer cannot start, the whole open fails and those values are
    // dropped.
    Result<std::unique_ptr<SqliteSettingsWriter>> writer =
        SqliteSettingsWriter::Start(std::move(*opened->database));
    if (!writer) return writer.GetError();
    return std::make_unique<SettingsStore>(std::move(opened->values), std::move(writer).Value());
}

// A sound file that cannot be written does not end up here: OpenFile succeeds for it with a null
// writer, so this warning is left for real errors.
std::unique_ptr<SettingsStore> SettingsStore::OpenFileOrInMemory(const std::filesystem::path& file) {
    Result<std::unique_ptr<SettingsStore>> opened = OpenFile(file);
    if (opened) return std::move(opened).Value();
    LogWarning(opened.ErrorMessage(),
               "; the game goes on with settings kept in memory, and progress will not be saved");
    return InMemory();
}

// The loaded values are not marked as changed, so a flush right after opening submits nothing.
SettingsStore::SettingsStore(SettingValueMap values, std::unique_ptr<SettingsWriter> writer)
    : m_Values(std::move(values)), m_Writer(std::move(writer)) {}

// Destroying the writer waits for the batches it already has.
SettingsStore::~SettingsStore() = default;

bool SettingsStore::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = m_Values.find(key);
    // A missing key is normal and gives the default silently; only a value of the other kind is
    // reported.
    if (found == m_Values.end()) return defaultValue;
    if (const int32_t* value = std::get_if<int32_t>(&found->second)) return *value;
    ReportOnce(key, "holds text but was read as an integer; the default is used");
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = m_Values.find(key);
    if (found == m_Values.end()) return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
    ReportOnce(key, "holds an integer but was read as text; the default is used");
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    if (!IsAcceptableKey(key)) return;
    Store(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsAcceptableKey(key)) return;
    if (value.size() > MAX_TEXT_BYTES) {
        ReportOnce(key, "was given a text longer than the stored limit; the old value stays");
        return;
    }
    Store(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = m_Values.find(key);
    // Memory mirrors the file, so a key that is not here is not stored either.
    if (found == m_Values.end()) return;
    m_Values.erase(found);
    m_ChangedKeys.emplace(key);
}

void SettingsStore::DeleteAll() {
    // Earlier changes can be forgotten because the delete-all runs first in the batch. Keys set
    // afterwards are marked again: DeleteAll, SetInt("a", 5), Flush submits deleteAllFirst with
    // the single change a = 5.
    m_Values.clear();
    m_ChangedKeys.clear();
    m_DeleteAllPending = true;
}

void SettingsStore::Flush() {
    if (!m_DeleteAllPending && m_ChangedKeys.empty()) return;
    SettingsBatch batch;
    batch.deleteAllFirst = m_DeleteAllPending;
    // The set holds only names, so the batch takes each key's value as it is now: setting "a" to 1
    // and then 2 yields one change, 2. A marked key that is no longer in the map becomes a delete.
    for (const std::string& key : m_ChangedKeys) {
        auto found = m_Values.find(key);
        if (found == m_Values.end()) {
            batch.changes.emplace(key, std::nullopt);
        } else {
            batch.changes.emplace(key, found->second);
        }
    }
    // Reset even without a writer, so the set does not keep growing in a memory-only store.
    m_ChangedKeys.clear();
    m_DeleteAllPending = false;
    if (m_Writer) m_Writer->Submit(std::move(batch));
}

void SettingsStore::WaitForWriter() {
    if (m_Writer) m_Writer->WaitUntilWritten();
}

void SettingsStore::FlushAndWait() {
    // The flush must come first, or the wait would miss the latest changes.
    Flush();
    WaitForWriter();
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(m_Values.size());
    for (const auto& [key, value] : m_Values) entries.push_back({key, KindOf(value), value});
    return entries;
}

void SettingsStore::Store(std::string_view key, SettingValue value) {
    auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        // The comparison covers the kind too, so replacing the integer 5 with the text "5" counts
        // as a change.
        m_Values.emplace(std::string(key), std::move(value));
    } else if (found->second == value) {
        // Games write the same value every frame; an unchanged key costs no disk work.
        return;
    } else {
        found->second = std::move(value);
    }
    m_ChangedKeys.emplace(key);
}

bool SettingsStore::IsAcceptableKey(std::string_view key) const {
    // The limit counts bytes, not characters: 1024 passes and 1025 is refused.
    if (key.size() <= MAX_KEY_BYTES) return true;
    ReportOnce(key, "is longer than the stored limit for keys; the value is not kept");
    return false;
}

void SettingsStore::ReportOnce(std::string_view key, std::string_view problem) const {
    // One set serves all problems, so a key reported for a wrong-kind read stays silent when it is
    // later given an overlong text.
    if (!m_ReportedKeys.emplace(key).second) return;
    LogWarning("settings: key '", ShortSettingText(key), "' ", problem);
}

}  // namespace keldra::engine
