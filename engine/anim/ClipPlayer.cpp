/*
 * Resolves a clip's curves to properties of live objects once, then moves a playhead that writes
 * poses and fires events. Binding groups the curves by the property they drive, so applying a pose
 * makes one write per property. A playback shares ownership of its clip but borrows the binding,
 * and each advance writes the pose before it calls event methods by name through the component
 * registry. Such a method may restart or clear the same playback or destroy its owner, so the
 * generation counter and a reference to the owner are tested after each event.
 */
#include "engine/anim/ClipPlayer.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace keldra::engine {

namespace {
// In seconds of clip time. Summed frame steps round: ten steps of 0.1 add up to
// 0.9999999999999999, which would otherwise miss the end of a 1 s clip.
constexpr double END_TOLERANCE = 1e-6;

GameObject* FindObject(GameObject& root, const std::string& path) {
    if (path.empty() || path == ".") return &root;
    Transform* found = root.GetTransform().Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}
}  // namespace

ClipBinding ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
    ClipBinding binding;
    struct Key {
        GameObject* object;
        const AnimatableProperty* property;
    };
    std::vector<Key> keys;  // parallel to m_Targets
    std::vector<std::string> missing;
    for (const ClipCurve& curve : clip.curves) {
        GameObject* object = FindObject(root, curve.path);
        if (object == nullptr) {
            missing.push_back("no object '" + curve.path + "'");
            continue;
        }
        // Curves for the same object and property share one target, so separate x and y curves of
        // a position end in a single write instead of overwriting each other.
        size_t target = 0;
        while (target < keys.size() &&
               (keys[target].object != object || keys[target].property != curve.property))
            ++target;
        if (target == keys.size()) {
            std::optional<BoundProperty> property = curve.property->bind(*object);
            if (!property) {
                missing.push_back("'" + object->Name() + "' has no " + curve.property->component);
                continue;
            }
            // Three channels give (1 << 3) - 1 = 7. Curves on channels 0 and 2 set an animated
            // mask of 5, and the difference tells Apply to read the property first.
            uint32_t full = (1u << curve.property->ChannelCount()) - 1;
            binding.m_Targets.push_back({std::move(*property), 0, full});
            keys.push_back({object, curve.property});
        }
        binding.m_Targets[target].animatedMask |= 1u << curve.channel;
        binding.m_Channels.push_back({target, curve.channel, &curve.curve});
    }
    // Apply consumes runs of equal targets, so they must be adjacent. The stable sort keeps clip
    // order inside a run: when two curves drive the same channel, the later one wins.
    std::stable_sort(binding.m_Channels.begin(), binding.m_Channels.end(),
                     [](const Channel& a, const Channel& b) { return a.target < b.target; });
    if (!missing.empty()) {
        std::string list;
        for (const std::string& item : missing) list += (list.empty() ? "" : "; ") + item;
        LogWarning("Clip '", clip.name, "' on '", root.Name(), "': ", missing.size(),
                   " curve(s) animate nothing: ", list);
    }
    return binding;
}

void ClipBinding::Apply(float time) const {
    size_t i = 0;
    while (i < m_Channels.size()) {
        const Target& target = m_Targets[m_Channels[i].target];
        ChannelValues values{};
        // Channels no curve animates keep their current values.
        if (target.animatedMask != target.fullMask) target.property.Read(values);
        // For channels with targets 0, 0, 1 the first pass takes entries 0 and 1 and writes once,
        // and the second starts at entry 2.
        size_t end = i;
        while (end < m_Channels.size() && m_Channels[end].target == m_Channels[i].target) {
            values[static_cast<size_t>(m_Channels[end].channel)] = m_Channels[end].curve->Evaluate(time);
            ++end;
        }
        target.property.Write(values);
        i = end;
    }
}

bool CallAnimationEvent(GameObject& object, const AnimationEvent& event) {
    // A snapshot: a method may add or remove components.
    std::vector<Ref<Component>> components;
    for (const auto& component : object.Components()) {
        if (component->IsAlive()) components.emplace_back(component.get());
    }
    bool found = false;
    for (const Ref<Component>& reference : components) {
        Component* component = reference.Get();
        // A method called earlier in this loop may have destroyed this component.
        if (component == nullptr) continue;
        const ComponentType* type = ComponentRegistry::Global().FindByTypeId(typeid(*component));
        const ComponentMethod* method = type != nullptr ? type->FindMethod(event.method) : nullptr;
        if (method == nullptr) continue;
        found = true;
        (*method)(*component, event.argument);
    }
    return found;
}

// The binding is borrowed and must stay valid until the next Start or Clear; with null, time and
// events still run but no pose is written. Events at time 0 wait for the first Advance.
void ClipPlayback::Start(ClipPtr clip, const ClipBinding* binding) {
    m_Clip = std::move(clip);
    m_Binding = binding;
    m_Elapsed = 0;
    m_Moved = false;
    ++m_Generation;
    if (m_Binding != nullptr && m_Clip != nullptr) m_Binding->Apply(0);
}

void ClipPlayback::Clear() {
    m_Clip = nullptr;
    m_Binding = nullptr;
    m_Elapsed = 0;
    // Bumped here too, so an event that clears the playback ends the Advance that fired it.
    ++m_Generation;
}

double ClipPlayback::NormalizedTime() const {
    if (m_Clip == nullptr || m_Clip->length <= 0) return 1;
    return m_Elapsed / m_Clip->length;
}

bool ClipPlayback::HasReachedEnd() const {
    return m_Clip != nullptr && !m_Clip->loop && m_Elapsed + END_TOLERANCE >= m_Clip->length;
}

void ClipPlayback::Advance(double seconds, Component& owner) {
    // Written as a negation so that NaN is turned away along with zero and negative steps. A
    // rejected step leaves m_Moved alone, so events at the start stay pending.
    if (m_Clip == nullptr || !(seconds > 0)) return;
    const double from = m_Elapsed;
    m_Elapsed += seconds;
    if (m_Binding != nullptr) m_Binding->Apply(m_Clip->SampleTime(m_Elapsed));

    const bool includeStart = !m_Moved;
    m_Moved = true;
    // Keep what the events need: an event may start another clip on this playback.
    const ClipPtr clip = m_Clip;
    const uint64_t generation = m_Generation;
    const Ref<Component> alive(owner);
    double to = m_Elapsed;
    // A non-looping clip's last events fire when the playhead reaches its end, even if the
    // frame's sum fell a hair short of it.
    if (!clip->loop && to + END_TOLERANCE >= clip->length)
        to = std::max(to, static_cast<double>(clip->length));
    ForEachEventPassed(*clip, from, to, includeStart, [&](const AnimationEvent& event) {
        // The name is inserted only when no method was found, so each missing method is logged
        // once per playback. No method has run on this path, so the owner is still there to be
        // named.
        if (!CallAnimationEvent(owner.GetGameObject(), event) &&
            m_MissingMethods.insert(event.method).second) {
            LogWarning("Clip '", clip->name, "' on '", owner.GetGameObject().Name(),
                       "': no component there has a method '", event.method, "'");
        }
        return alive && m_Generation == generation;
    });
}

}  // namespace keldra::engine
