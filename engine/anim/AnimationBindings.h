#pragma once
// What a clip curve can write: a table keyed by (component type name, property name) that
// every module registers its animatable properties into. A property has one or more float
// channels ("m_LocalPosition.x", "m_Color.a"); a single-value property is named alone
// ("m_Alpha", "m_IsActive"). Transform and GameObject properties are in the table from the
// start; other modules add theirs where they register their components:
//
//   AnimationBindings::Global().Register<Image, Color>(
//       "Image", "m_Color", [](const Image& image) { return image.GetColor(); },
//       [](Image& image, Color color) { image.SetColor(color); });
//   AnimationBindings::Global().RegisterField("CanvasGroup", "m_Alpha", &CanvasGroup::m_Alpha);
//
// Curves bind once, when a clip first plays on an object: the table finds the component on
// the object and hands back a BoundProperty that reads and writes it directly.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace keldra::engine {

constexpr size_t MAX_PROPERTY_CHANNELS = 4;
using ChannelValues = std::array<float, MAX_PROPERTY_CHANNELS>;

// One property of one object. Writes nothing once the component (or object) behind it is gone.
class BoundProperty {
public:
    using Reader = std::function<void(ChannelValues&)>;
    using Writer = std::function<void(const ChannelValues&)>;

    BoundProperty(Ref<Object> owner, Reader reader, Writer writer)
        : m_Owner(std::move(owner)), m_Reader(std::move(reader)), m_Writer(std::move(writer)) {}

    bool IsAlive() const { return static_cast<bool>(m_Owner); }
    const Object* Owner() const { return m_Owner.Get(); }
    void Read(ChannelValues& values) const {
        if (IsAlive()) m_Reader(values);
    }
    void Write(const ChannelValues& values) const {
        if (IsAlive()) m_Writer(values);
    }

private:
    Ref<Object> m_Owner;
    Reader m_Reader;
    Writer m_Writer;
};

struct AnimatableProperty {
    std::string component;              // "Transform", "GameObject" or a registered component type
    std::string name;                   // "m_LocalPosition"
    std::vector<std::string> channels;  // {"x", "y", "z"}; empty for a single value
    // Null when the object has no such component.
    std::function<std::optional<BoundProperty>(GameObject&)> bind;

    size_t ChannelCount() const { return channels.empty() ? 1 : channels.size(); }
};

// How a value type splits into channels.
template <class V>
struct AnimationChannels;
template <>
struct AnimationChannels<float> {
    static std::vector<std::string> Names() { return {}; }
    static void Split(float v, ChannelValues& out) { out[0] = v; }
    static float Join(const ChannelValues& in) { return in[0]; }
};
// Flags animate as 0 or 1; anything from one half up counts as set.
template <>
struct AnimationChannels<bool> {
    static std::vector<std::string> Names() { return {}; }
    static void Split(bool v, ChannelValues& out) { out[0] = v ? 1.0f : 0.0f; }
    static bool Join(const ChannelValues& in) { return in[0] >= 0.5f; }
};
template <>
struct AnimationChannels<Vec2> {
    static std::vector<std::string> Names() { return {"x", "y"}; }
    static void Split(Vec2 v, ChannelValues& out) { out = {v.x, v.y, 0, 0}; }
    static Vec2 Join(const ChannelValues& in) { return {in[0], in[1]}; }
};
template <>
struct AnimationChannels<Vec3> {
    static std::vector<std::string> Names() { return {"x", "y", "z"}; }
    static void Split(Vec3 v, ChannelValues& out) { out = {v.x, v.y, v.z, 0}; }
    static Vec3 Join(const ChannelValues& in) { return {in[0], in[1], in[2]}; }
};
template <>
struct AnimationChannels<Color> {
    static std::vector<std::string> Names() { return {"r", "g", "b", "a"}; }
    static void Split(Color v, ChannelValues& out) { out = {v.r, v.g, v.b, v.a}; }
    static Color Join(const ChannelValues& in) { return {in[0], in[1], in[2], in[3]}; }
};

class AnimationBindings {
public:
    // The process-wide table, with the Transform and GameObject properties already in it.
    static AnimationBindings& Global();
    // An empty table (tests); WithBuiltIns() adds the Transform and GameObject properties.
    AnimationBindings() = default;
    static std::unique_ptr<AnimationBindings> WithBuiltIns();

    // The general form. Registering the same (component, name) again keeps the first entry,
    // so a module's registration function may run more than once.
    void Register(AnimatableProperty property);

    // A property of component type C, found on the object with GetComponent<C>().
    template <class C, class V>
    void Register(std::string component, std::string name, std::function<V(const C&)> getter,
                  std::function<void(C&, V)> setter) {
        static_assert(std::is_base_of_v<Component, C>);
        AnimatableProperty property;
        property.component = std::move(component);
        property.name = std::move(name);
        property.channels = AnimationChannels<V>::Names();
        property.bind = [getter = std::move(getter),
                         setter = std::move(setter)](GameObject& object) -> std::optional<BoundProperty> {
            C* target = object.GetComponent<C>();
            if (target == nullptr) return std::nullopt;
            // The raw pointer is safe: BoundProperty checks the component is alive first.
            return BoundProperty(
                Ref<Object>(static_cast<Object*>(target)),
                [target, getter](ChannelValues& out) { AnimationChannels<V>::Split(getter(*target), out); },
                [target, setter](const ChannelValues& in) {
                    setter(*target, AnimationChannels<V>::Join(in));
                });
        };
        Register(std::move(property));
    }
    // A public field of component type C.
    template <class C, class V>
    void RegisterField(std::string component, std::string name, V C::*field) {
        Register<C, V>(
            std::move(component), std::move(name), [field](const C& target) { return target.*field; },
            [field](C& target, V value) { target.*field = value; });
    }

    const AnimatableProperty* Find(std::string_view component, std::string_view name) const;
    // Splits "m_LocalPosition.x" into the property and its channel index.
    struct Channel {
        const AnimatableProperty* property = nullptr;
        int index = 0;
    };
    std::optional<Channel> FindChannel(std::string_view component, std::string_view channelPath) const;

    bool HasComponent(std::string_view component) const;
    std::vector<std::string> ComponentNames() const;
    // Every channel path of a component ("m_LocalPosition.x", ..., "m_IsActive"), for hints.
    std::vector<std::string> ChannelPaths(std::string_view component) const;

private:
    void RegisterBuiltIns();

    // Keyed by component, then name; entries never move once stored, so clips keep pointers.
    std::map<std::string, std::map<std::string, std::unique_ptr<AnimatableProperty>, std::less<>>,
             std::less<>>
        m_Properties;
};

}  // namespace keldra::engine
