#pragma once
// The reflection table: each component type registers its name, a factory, the fields a
// content file may set, and the methods that can be called by name (delayed calls and
// animation events). Field values are parsed and checked once, when a file loads; making an
// instance later only copies values in.
//
//   registry.Register<Spinner>("Spinner")
//       .Field("m_Speed", &Spinner::m_Speed)
//       .Field("m_Target", &Spinner::m_Target)   // Ref<GameObject>: a path inside the template
//       .Method("Flip", &Spinner::Flip);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Result.h"

namespace keldra::engine {

// Calls a registered method; the integer is the argument of an animation event (ignored by
// methods without one).
using ComponentMethod = std::function<void(Component&, int)>;

// Applies one parsed field value to a fresh instance.
using FieldApplier = std::function<void(Component&, const InstanceContext&)>;
// Parses a field's JSON into an applier; errors name what was expected.
using FieldParser = std::function<Result<FieldApplier>(const JsonValue&, const ParseContext&)>;

class ComponentType {
public:
    ComponentType(std::string name, std::type_index typeId,
                  std::function<std::unique_ptr<Component>()> factory, uint8_t callbackMask)
        : m_Name(std::move(name)),
          m_TypeId(typeId),
          m_Factory(std::move(factory)),
          m_CallbackMask(callbackMask) {}

    const std::string& Name() const { return m_Name; }
    std::type_index TypeId() const { return m_TypeId; }
    std::unique_ptr<Component> Create() const {
        auto component = m_Factory();
        component->SetCallbackMask(m_CallbackMask);
        return component;
    }

    const FieldParser* FindField(std::string_view name) const;
    const ComponentMethod* FindMethod(std::string_view name) const;
    std::vector<std::string> FieldNames() const;
    const ComponentType* Base() const { return m_Base; }

private:
    template <class>
    friend class ComponentTypeBuilder;
    friend class ComponentRegistry;

    std::string m_Name;
    std::type_index m_TypeId;
    std::function<std::unique_ptr<Component>()> m_Factory;
    uint8_t m_CallbackMask;
    const ComponentType* m_Base = nullptr;  // fields and methods are inherited from it
    std::map<std::string, FieldParser, std::less<>> m_Fields;
    std::map<std::string, ComponentMethod, std::less<>> m_Methods;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_Type(&type) {}

    template <class V, class Owner>
    ComponentTypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        m_Type->m_Fields[std::move(name)] = [member](const JsonValue& json,
                                                     const ParseContext& context) -> Result<FieldApplier> {
            auto producer = FieldCodec<V>::Parse(json, context);
            if (!producer) return producer.GetError();
            return FieldApplier([member, produce = std::move(producer.Value())](
                                    Component& component, const InstanceContext& instance) {
                static_cast<T&>(component).*member = produce(instance);
            });
        };
        return *this;
    }

    template <class Owner>
    ComponentTypeBuilder& Method(std::string name, void (Owner::*method)()) {
        m_Type->m_Methods[std::move(name)] = [method](Component& component, int) {
            (static_cast<T&>(component).*method)();
        };
        return *this;
    }
    template <class Owner>
    ComponentTypeBuilder& Method(std::string name, void (Owner::*method)(int)) {
        m_Type->m_Methods[std::move(name)] = [method](Component& component, int argument) {
            (static_cast<T&>(component).*method)(argument);
        };
        return *this;
    }

    // Inherit the fields and methods registered for a base class.
    ComponentTypeBuilder& Base(std::string_view baseName);

private:
    ComponentType* m_Type;
};

class ComponentRegistry {
public:
    // The process-wide table; types are facts of the program, registered once at start.
    static ComponentRegistry& Global();

    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        auto type = std::make_unique<ComponentType>(
            name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
            DetectCallbacks<T>());
        ComponentType& stored = Store(std::move(type));
        return ComponentTypeBuilder<T>(stored);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* FindByTypeId(std::type_index typeId) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    ComponentType& Store(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> m_ByName;
    std::unordered_map<std::type_index, ComponentType*> m_ByTypeId;
};

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Base(std::string_view baseName) {
    m_Type->m_Base = ComponentRegistry::Global().Find(baseName);
    return *this;
}

}  // namespace keldra::engine
