#include "engine/store/RuntimeSettings.h"

#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"

namespace keldra::engine {

SettingsStore& SettingsOf(Runtime& runtime) {
    // A runtime the app has not given a store yet (tests, tools) keeps its settings in memory.
    if (auto* store = dynamic_cast<SettingsStore*>(runtime.GetSavedState())) return *store;
    auto fresh = SettingsStore::InMemory();
    SettingsStore& store = *fresh;
    runtime.SetSavedState(std::move(fresh));
    return store;
}

void SetSettings(Runtime& runtime, std::unique_ptr<SettingsStore> settings) {
    runtime.SetSavedState(std::move(settings));
}

}  // namespace keldra::engine
