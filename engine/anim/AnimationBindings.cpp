/*
 * Fills and searches the table that turns the names in a clip curve into something that can read
 * and write an object. Registration stores one AnimatableProperty per component and name, whose
 * `bind` closure later ties it to a particular object. Lookups then resolve a component and a
 * channel path to that stored entry and a channel index. Entries are added but not removed, which
 * is what lets callers hold on to the pointers they get back.
 */
#include "engine/anim/AnimationBindings.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace keldra::engine {

namespace {
// Transform properties belong to the object (a Transform is part of it, not a component).
AnimatableProperty TransformProperty(std::string name, Vec3 (Transform::*getter)() const,
                                     void (Transform::*setter)(Vec3)) {
    AnimatableProperty property;
    property.component = "Transform";
    property.name = std::move(name);
    property.channels = AnimationChannels<Vec3>::Names();
    // Runs once per bound object, while the captured member pointers are shared by all of them. It
    // has no empty result, since the Transform comes with the object.
    property.bind = [getter, setter](GameObject& object) -> std::optional<BoundProperty> {
        // A raw pointer is enough because the object itself is the owner handed to BoundProperty,
        // which checks it before calling either closure.
        Transform* transform = &object.GetTransform();
        return BoundProperty(
            Ref<Object>(&object),
            [transform, getter](ChannelValues& out) {
                AnimationChannels<Vec3>::Split((transform->*getter)(), out);
            },
            [transform, setter](const ChannelValues& in) {
                (transform->*setter)(AnimationChannels<Vec3>::Join(in));
            });
    };
    return property;
}

// `channels` stays empty, so the flag is addressed by its bare name and uses channel 0.
AnimatableProperty ActiveFlag() {
    AnimatableProperty property;
    property.component = "GameObject";
    property.name = "m_IsActive";
    property.bind = [](GameObject& object) -> std::optional<BoundProperty> {
        GameObject* target = &object;
        return BoundProperty(
            Ref<Object>(&object),
            [target](ChannelValues& out) { AnimationChannels<bool>::Split(target->ActiveSelf(), out); },
            [target](const ChannelValues& in) {
                // Only a change runs OnEnable / OnDisable; a clip holding a key writes every frame.
                bool active = AnimationChannels<bool>::Join(in);
                if (target->ActiveSelf() != active) target->SetActive(active);
            });
    };
    return property;
}
}  // namespace

AnimationBindings& AnimationBindings::Global() {
    // Built on the first call. The const applies to the pointer, not to the table, so modules can
    // still register through the returned reference.
    static const std::unique_ptr<AnimationBindings> bindings = WithBuiltIns();
    return *bindings;
}

std::unique_ptr<AnimationBindings> AnimationBindings::WithBuiltIns() {
    auto bindings = std::make_unique<AnimationBindings>();
    bindings->RegisterBuiltIns();
    return bindings;
}

void AnimationBindings::RegisterBuiltIns() {
    Register(TransformProperty("m_LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition));
    Register(TransformProperty("m_LocalEulerAngles", &Transform::LocalEulerAngles,
                               &Transform::SetLocalEulerAngles));
    Register(TransformProperty("m_LocalScale", &Transform::LocalScale, &Transform::SetLocalScale));
    Register(ActiveFlag());
}

void AnimationBindings::Register(AnimatableProperty property) {
    // ChannelValues is a fixed array, so a property with more channels than it holds could not be
    // read or written. A bad registration is logged and dropped, and the program goes on.
    if (property.channels.size() > MAX_PROPERTY_CHANNELS || !property.bind || property.component.empty() ||
        property.name.empty()) {
        LogError("AnimationBindings: cannot register '", property.component, ".", property.name,
                 "' (it needs a component, a name, a binder and at most ", MAX_PROPERTY_CHANNELS,
                 " channels)");
        return;
    }
    // Created only after the checks, so a component in the map has at least one property and
    // HasComponent can rely on the key alone.
    auto& byName = m_Properties[property.component];
    if (byName.find(property.name) != byName.end()) return;
    // Copied first because the order in which function arguments are evaluated is not fixed: the
    // move could empty `property.name` before it was read as the key.
    std::string name = property.name;
    byName.emplace(std::move(name), std::make_unique<AnimatableProperty>(std::move(property)));
}

const AnimatableProperty* AnimationBindings::Find(std::string_view component, std::string_view name) const {
    auto byComponent = m_Properties.find(component);
    if (byComponent == m_Properties.end()) return nullptr;
    auto it = byComponent->second.find(name);
    return it != byComponent->second.end() ? it->second.get() : nullptr;
}

std::optional<AnimationBindings::Channel> AnimationBindings::FindChannel(std::string_view component,
                                                                         std::string_view channelPath) const {
    // A bare name matches only a single-value property. "m_LocalPosition" alone is found but has
    // channels, so it falls through, has no dot and gives nullopt.
    if (const AnimatableProperty* whole = Find(component, channelPath);
        whole != nullptr && whole->channels.empty())
        return Channel{whole, 0};
    // Splitting at the last dot lets a property name contain dots itself: "a.b.x" means channel
    // "x" of "a.b".
    size_t dot = channelPath.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const AnimatableProperty* property = Find(component, channelPath.substr(0, dot));
    if (property == nullptr) return std::nullopt;
    std::string_view channel = channelPath.substr(dot + 1);
    for (size_t i = 0; i < property->channels.size(); ++i) {
        // "m_LocalPosition.y" gives index 1, the slot of y in ChannelValues.
        if (property->channels[i] == channel) return Channel{property, static_cast<int>(i)};
    }
    return std::nullopt;
}

bool AnimationBindings::HasComponent(std::string_view component) const {
    return m_Properties.find(component) != m_Properties.end();
}

std::vector<std::string> AnimationBindings::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [component, properties] : m_Properties) names.push_back(component);
    return names;
}

std::vector<std::string> AnimationBindings::ChannelPaths(std::string_view component) const {
    std::vector<std::string> paths;
    auto byComponent = m_Properties.find(component);
    if (byComponent == m_Properties.end()) return paths;
    for (const auto& [name, property] : byComponent->second) {
        // At most one of these two steps adds anything: the loop below has nothing to visit when
        // the list is empty.
        if (property->channels.empty()) paths.push_back(name);
        for (const std::string& channel : property->channels) paths.push_back(name + "." + channel);
    }
    return paths;
}

}  // namespace keldra::engine
