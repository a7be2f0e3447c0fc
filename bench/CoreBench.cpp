// Costs of the object model: a frame of many updating components and making an instance of a
// mid-sized template.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace keldra::engine {
namespace {

// A component with very little work per update, so the frame benchmark mostly measures the cost
// around it. With m_Speed 30 and a delta of 0.5 s, one update adds 15 to travelled.
struct Drifter : Component {
    float m_Speed = 1;
    float travelled = 0;
    void Update() override { travelled += m_Speed * GetTime().DeltaTime(); }
};

// The JSON template names its components by text, so this name has to be registered before the
// template is parsed. The frame benchmark adds Drifter by its C++ type and does not call this.
void RegisterDrifter() {
    ComponentRegistry::Global().Register<Drifter>("BenchDrifter").Field("m_Speed", &Drifter::m_Speed);
}

void BM_FrameWith2000UpdatingComponents(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 2000; ++i) {
        GameObject& object = runtime.GetScene().CreateObject("Object");
        object.AddComponent<Drifter>().m_Speed = static_cast<float>(i);
    }
    // One frame ahead of the loop keeps any first-frame work out of the timing.
    runtime.Frame(1.0 / 60);
    for (auto _ : state) runtime.Frame(1.0 / 60);
    // Counts each component update as one item, so the reported rate is updates per second, not
    // frames.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith2000UpdatingComponents);

nlohmann::json SixtyObjectTemplate() {
    // A root with 5 groups of 11 children and 3 extra objects: 60 in all, each with a component.
    nlohmann::json root = {{"name", "Stage"}, {"children", nlohmann::json::array()}};
    root["components"] = {{{"type", "BenchDrifter"}, {"fields", {{"m_Speed", 2.0}}}}};
    for (int group = 0; group < 5; ++group) {
        nlohmann::json node = {{"name", "Group" + std::to_string(group)}, {"position", {group, 0}}};
        node["components"] = {{{"type", "BenchDrifter"}}};
        for (int child = 0; child < 10; ++child) {
            // The first push_back finds no "children" key: operator[] adds a null value, which
            // push_back turns into an array.
            node["children"].push_back(
                {{"name", "Item" + std::to_string(child)},
                 {"position", {0, child}},
                 {"components", {{{"type", "BenchDrifter"}, {"fields", {{"m_Speed", child}}}}}}});
        }
        root["children"].push_back(node);
    }
    // The extras have a name but no component. The total is 1 root + 5 groups + 50 items + 4
    // extras = 60 objects, 56 of them with a component.
    for (int extra = 0; extra < 4; ++extra)
        root["children"].push_back({{"name", "Extra" + std::to_string(extra)}});
    return root;
}

void BM_Instantiate60ObjectTemplate(benchmark::State& state) {
    RegisterDrifter();
    Runtime runtime;
    auto parsed = runtime.Templates().Parse(SixtyObjectTemplate(), "bench/Stage.json");
    if (!parsed) {
        state.SkipWithError(parsed.ErrorMessage().c_str());
        return;
    }
    const Template& source = *parsed.Value();
    // Ties the template to the benchmark's name: after SkipWithError the loop below runs no
    // iterations.
    if (source.Nodes().size() != 60) state.SkipWithError("template is not 60 objects");
    for (auto _ : state) {
        GameObject& instance = Instantiate(runtime.GetScene(), source);
        benchmark::DoNotOptimize(&instance);
        // Removal is kept out of the measured time but is needed in every iteration, or the scene
        // would grow by 60 objects each time.
        state.PauseTiming();
        runtime.GetScene().Destroy(instance);
        runtime.GetScene().FlushDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate60ObjectTemplate);

}  // namespace
}  // namespace keldra::engine
