// The engine's own contracts: a name held by one component type, listeners that do not outlive
// their owners, and warnings about a missing system given once per runtime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"

namespace keldra::engine {
namespace {

// Two unrelated component types that compete for one name in the registry tests.
struct FirstHolder : Component {
    int m_Value = 0;
};
struct SecondHolder : Component {
    std::string m_Text;
};

TEST(ComponentRegistryDeathTest, ANameHeldByAnotherTypeStopsTheProgramNamingBoth) {
    ComponentRegistry registry;
    registry.Register<FirstHolder>("Holder").Field("m_Value", &FirstHolder::m_Value);
    // EXPECT_DEATH runs the statement in a child process and matches the pattern against its error
    // output, so the test itself survives. The wildcards leave room for however the compiler
    // spells the type names.
    EXPECT_DEATH(
        registry.Register<SecondHolder>("Holder"),
        "the name 'Holder' is already registered by .*FirstHolder.*SecondHolder needs a name of its own");
}

TEST(ComponentRegistryTest, TheSameTypeRegisteredAgainKeepsItsFirstTable) {
    ComponentRegistry registry;
    registry.Register<FirstHolder>("Holder").Field("m_Value", &FirstHolder::m_Value);
    // The repeated call adds no fields. If it replaced the entry, the field list checked below
    // would be empty.
    registry.Register<FirstHolder>("Holder");
    const ComponentType* type = registry.Find("Holder");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FieldNames(), std::vector<std::string>{"m_Value"});
}

// The smallest Object that can own a listener. The event tests destroy it to end the listener's
// life.
struct Owner : Object {};

TEST(EventOwnerTest, AListenerIsDroppedWhenItsOwnerIsDestroyed) {
    Event<int> event;
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> calls;
    event.Add(owner.get(), [&](int value) { calls.push_back("owned " + std::to_string(value)); });
    event.Add([&](int value) { calls.push_back("free " + std::to_string(value)); });
    event.Raise(1);
    owner.reset();
    // The count is read before the next Raise, so a dead owner's listener must already be left out
    // of it and not only skipped when the event is raised.
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned 1", "free 1", "free 2"}));
}

TEST(EventOwnerTest, AnOwnerDestroyedDuringARaiseIsNotCalledAfterwards) {
    Event<> event;
    auto later = std::make_unique<Owner>();
    int laterCalls = 0;
    // Listeners run in the order they were added, so this one destroys the owner of the next while
    // the raise is still under way.
    event.Add([&] { later.reset(); });
    event.Add(later.get(), [&] { ++laterCalls; });
    event.Raise();
    EXPECT_EQ(laterCalls, 0);
    // The listener that remains was added without an owner, so nothing ends it.
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventOwnerTest, OnceEventsDropDeadOwnersToo) {
    OnceEvent<> event;
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    event.Add(owner.get(), [&] { ++calls; });
    owner.reset();
    event.Raise();
    EXPECT_EQ(calls, 0);
}

TEST(EventOwnerTest, ListeningForAnOwnerAlreadyGoneIsRefusedWithOneLine) {
    Event<> event;
    ScopedLogCapture log;
    int calls = 0;
    // An empty Ref stands for an owner that is gone. Add answers with 0 in place of a listener id
    // and logs one error.
    EXPECT_EQ(event.Add(Ref<Object>(), [&] { ++calls; }), 0u);
    event.Raise();
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
    EXPECT_NE(log.Lines()[0].text.find("already destroyed"), std::string::npos);
}

// Counts lines and not matches, so a line holding the fragment twice still counts once.
size_t LinesContaining(const ScopedLogCapture& log, const std::string& fragment) {
    size_t count = 0;
    for (const auto& line : log.Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

TEST(WarnOnceTest, AMissingSystemIsReportedOncePerRuntime) {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    // Capturing starts after the registrations, so the total of 4 below covers only what the two
    // runtimes log.
    ScopedLogCapture log;
    for (int run = 0; run < 2; ++run) {
        Runtime runtime;  // no systems at all
        for (int i = 0; i < 3; ++i) {
            GameObject& object = runtime.GetScene().CreateObject("Thing " + std::to_string(i));
            object.AddComponent<Rigidbody2D>();
            object.AddComponent<Camera>();
        }
    }
    EXPECT_EQ(LinesContaining(log, "no PhysicsWorld"), 2u);
    EXPECT_EQ(LinesContaining(log, "no RenderSystem"), 2u);
    // Two runtimes times two missing systems gives 4 lines. A warning per component would give 12.
    // The total also shows that nothing else was logged.
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(WarnOnceTest, EachTopicIsFirstOncePerRuntime) {
    Runtime first, second;
    EXPECT_TRUE(first.FirstReportOf("topic"));
    EXPECT_FALSE(first.FirstReportOf("topic"));
    EXPECT_TRUE(first.FirstReportOf("other topic"));
    // The memory of reported topics belongs to the runtime, so a second one reports the same topic
    // afresh.
    EXPECT_TRUE(second.FirstReportOf("topic"));
}

}  // namespace
}  // namespace keldra::engine
