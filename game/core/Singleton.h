#pragma once
// The single-instance base of every manager. An instance exists only because a scene object
// carries it or code attached it (there is no lazy creation); the first live one registers
// itself while it is being created and later ones stay inert.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace keldra {

template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance, or nothing (also when the engine has destroyed it).
    static T* GetInstance() { return ms_Instance.Get(); }

    // Destroys the registered component (not its object), then clears the slot in every case.
    static void DestroyInstance() {
        if (T* instance = ms_Instance.Get()) instance->GetScene().Destroy(*instance);
        ms_Instance = nullptr;
    }

protected:
    // Runs during the attach call for a component added by code. Subclasses that extend it
    // call this first.
    void Awake() override {
        if (ms_Instance) return;
        ms_Instance = static_cast<T*>(this);
    }

private:
    // Outlives scene reloads like any class-wide value; a dead handle counts as empty.
    static inline engine::Ref<T> ms_Instance;
};

}  // namespace keldra
