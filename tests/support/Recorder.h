/*
 * Turns engine callbacks into strings such as "Ball.Awake" in a CallLog owned by the test. The
 * test points the static s_Log of the component class at its log, runs the scene and compares what
 * Take returns. With a null pointer nothing is recorded.
 */
#pragma once
// A component that writes down every callback it receives, for tests that compare the order
// of callbacks with an expected list.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace keldra::testing {

struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
    // Empties the log as it returns it, so the next comparison sees only later calls.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Recorder : public engine::Component {
public:
    // Shared by all Recorder instances, which puts their calls in one sequence. Set it back to
    // null before the log goes away.
    static inline CallLog* s_Log = nullptr;
    std::string m_Label;
    int m_Value = 0;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void Ping() { Write("Ping"); }
    // The value joins the name, so PingWith(3) is logged as "Ping3".
    void PingWith(int value) { Write("Ping" + std::to_string(value)); }

    // Must run before anything looks up "Recorder", its fields or its methods by name in the
    // registry.
    static void Register() {
        engine::ComponentRegistry::Global()
            .Register<Recorder>("Recorder")
            .Field("m_Label", &Recorder::m_Label)
            .Field("m_Value", &Recorder::m_Value)
            .Method("Ping", &Recorder::Ping)
            .Method("PingWith", &Recorder::PingWith);
    }

private:
    void Write(const std::string& callback) {
        if (s_Log == nullptr) return;
        // Without a label the object's name identifies the caller.
        std::string who = m_Label.empty() ? GetGameObject().Name() : m_Label;
        s_Log->Add(who + "." + callback);
    }
};

// Only the per-frame-free callbacks, so logs stay short.
class LifeRecorder : public engine::Component {
public:
    // Separate from Recorder's pointer, so each has to be set; both may point at one log.
    static inline CallLog* s_Log = nullptr;
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* callback) {
        if (s_Log != nullptr) s_Log->Add(GetGameObject().Name() + "." + callback);
    }
};

}  // namespace keldra::testing
