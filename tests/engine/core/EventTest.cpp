/*
 * Changes listener lists from inside running callbacks and checks who is called, for the repeating
 * event and for the one that drops its listeners after a raise. Call logs and counters captured by
 * reference show the outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace keldra::engine {
namespace {

TEST(EventTest, ListenersMayAddAndRemoveWhileRaising) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference, because the id is only known after the listener that removes it has
    // been added.
    ListenerId second = 0;
    event.Add([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.Remove(second);  // removed before its turn: not called
        event.Add([&](int v) { calls.push_back("late " + std::to_string(v)); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    // The first listener stays and has added one more on each of the two raises. The one added
    // during the second raise has not been called yet.
    EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, ListenerRemovingItselfIsSafe) {
    Event<> event;
    int calls = 0;
    ListenerId self = 0;
    self = event.Add([&] {
        ++calls;
        event.Remove(self);
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.IsEmpty());
}

TEST(OnceEventTest, ListenersHearExactlyOneRaise) {
    OnceEvent<> event;
    int first = 0, late = 0;
    event.Add([&] {
        ++first;
        event.Add([&] { ++late; });  // waits for the next raise
    });
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(event.IsEmpty());
    event.Raise();
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(event.IsEmpty());
}

TEST(OnceEventTest, OldIdNeverRemovesANewListener) {
    OnceEvent<> event;
    ListenerId old = event.Add([] {});
    event.Raise();
    int calls = 0;
    event.Add([&] { ++calls; });
    // The raise already dropped this listener; its id must not be handed out again, or this call
    // would remove the new one.
    event.Remove(old);
    event.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace keldra::engine
