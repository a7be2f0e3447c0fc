#pragma once
// The values a settings store holds and the batches it hands to its writer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace keldra::engine {

enum class SettingKind { INT, TEXT };

using SettingValue = std::variant<int32_t, std::string>;
using SettingValueMap = std::map<std::string, SettingValue, std::less<>>;

inline SettingKind KindOf(const SettingValue& value) {
    return std::holds_alternative<int32_t>(value) ? SettingKind::INT : SettingKind::TEXT;
}

// Everything that changed between two flushes. A batch is written all or nothing.
struct SettingsBatch {
    // Set by DeleteAll: the stored table is emptied before the changes below are applied.
    bool deleteAllFirst = false;
    // The newest value of every changed key; an empty optional deletes the key.
    std::map<std::string, std::optional<SettingValue>, std::less<>> changes;

    bool IsEmpty() const { return !deleteAllFirst && changes.empty(); }

    // Folds a later batch into this one so that writing the result equals writing both in order.
    void Append(SettingsBatch&& later) {
        if (later.deleteAllFirst) {
            *this = std::move(later);
            return;
        }
        for (auto& [key, value] : later.changes) changes.insert_or_assign(key, std::move(value));
    }
};

// Where a store's batches go. The store calls it only from the game's main thread.
class SettingsWriter {
public:
    virtual ~SettingsWriter() = default;
    // Takes the batch and returns at once; the disk work happens elsewhere.
    virtual void Submit(SettingsBatch batch) = 0;
    // Returns once every batch submitted so far has been committed or has failed (and was logged).
    virtual void WaitUntilWritten() = 0;
};

}  // namespace keldra::engine
