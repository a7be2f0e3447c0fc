#include "engine/core/Registry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}
}  // namespace

// The nearest table wins: a field registered on a derived type hides a base field of the same
// name.
const FieldParser* ComponentType::FindField(std::string_view name) const {
    for (const ComponentType* type = this; type != nullptr; type = type->m_Base) {
        auto it = type->m_Fields.find(name);
        if (it != type->m_Fields.end()) return &it->second;
    }
    return nullptr;
}

const ComponentMethod* ComponentType::FindMethod(std::string_view name) const {
    for (const ComponentType* type = this; type != nullptr; type = type->m_Base) {
        auto it = type->m_Methods.find(name);
        if (it != type->m_Methods.end()) return &it->second;
    }
    return nullptr;
}

// Own names come first, in map order, then the base's; a name registered at both levels is listed
// twice.
std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> names;
    for (const ComponentType* type = this; type != nullptr; type = type->m_Base) {
        for (const auto& [name, parser] : type->m_Fields) names.push_back(name);
    }
    return names;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Store(std::unique_ptr<ComponentType> type) {
    auto existing = m_ByName.find(type->Name());
    if (existing != m_ByName.end()) {
        // Two types under one name would make content build one type and fill in the fields of
        // the other: a fault in the program, stopped before anything is made from it.
        // Written straight to stderr: the program ends here, before any log sink could show it.
        if (existing->second->TypeId() != type->TypeId()) {
            std::fprintf(stderr,
                         "error: component registry: the name '%s' is already registered by %s; %s needs a "
                         "name of its own\n",
                         type->Name().c_str(), ReadableTypeName(existing->second->TypeId()).c_str(),
                         ReadableTypeName(type->TypeId()).c_str());
            std::abort();
        }
        // Registering twice (a test fixture set up again) keeps the first table.
        return *existing->second;
    }
    ComponentType& stored = *type;
    m_ByTypeId[stored.TypeId()] = &stored;
    m_ByName.emplace(stored.Name(), std::move(type));
    return stored;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_ByName.find(name);
    return it != m_ByName.end() ? it->second.get() : nullptr;
}

const ComponentType* ComponentRegistry::FindByTypeId(std::type_index typeId) const {
    auto it = m_ByTypeId.find(typeId);
    return it != m_ByTypeId.end() ? it->second : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : m_ByName) names.push_back(name);
    return names;
}

}  // namespace keldra::engine
