#pragma once
// Playing one clip on one object tree, shared by Animator and LegacyAnimation: a binding
// that knows which property each curve writes, and a playhead that fires the events it
// passes and writes the pose where it stops.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace keldra::engine {

// A clip tied to the objects under `root`. Curves whose path or component is missing are
// left out (logged once, when binding). The clip must outlive the binding.
class ClipBinding {
public:
    static ClipBinding Bind(const AnimationClip& clip, GameObject& root);

    // Writes the pose of the clip at `time` seconds into it.
    void Apply(float time) const;
    size_t BoundCurveCount() const { return m_Channels.size(); }

private:
    struct Target {
        BoundProperty property;
        uint32_t animatedMask = 0;  // the channels curves write; the others are read first
        uint32_t fullMask = 0;
    };
    struct Channel {
        size_t target;
        int channel;
        const AnimationCurve* curve;
    };
    std::vector<Target> m_Targets;
    std::vector<Channel> m_Channels;  // grouped by target; the curves belong to the clip
};

// Calls the method registered under `method` on every component of `object` that has one.
// False when none has (the caller logs).
bool CallAnimationEvent(GameObject& object, const AnimationEvent& event);

class ClipPlayback {
public:
    // Starts `clip` from its beginning and writes its first pose.
    void Start(ClipPtr clip, const ClipBinding* binding);
    void Clear();

    // Moves the playhead on by `seconds` of clip time: writes the pose there, then fires the
    // events passed on the way, on `owner`'s object. Stops early when an event destroys the
    // owner or starts another clip on this playback.
    void Advance(double seconds, Component& owner);

    const AnimationClip* Clip() const { return m_Clip.get(); }
    // Seconds since the start, counting every loop.
    double Elapsed() const { return m_Elapsed; }
    // Elapsed time in lengths of the clip (1 = once through); 1 for a clip of no length.
    double NormalizedTime() const;
    bool HasReachedEnd() const;

private:
    ClipPtr m_Clip;
    const ClipBinding* m_Binding = nullptr;
    double m_Elapsed = 0;
    bool m_Moved = false;       // events at the very start are passed on the first move
    uint64_t m_Generation = 0;  // bumped by Start, so an event that restarts playback is noticed
    std::set<std::string> m_MissingMethods;
};

}  // namespace keldra::engine
