/*
 * Pins down how Singleton tracks its one instance: attaching a component registers it at once, a
 * second one stays alive but unregistered, and the slot is free again once the instance is
 * destroyed, by DestroyInstance or together with its object. Two small subclasses are attached to
 * objects of a fresh runtime. Their slots are static, so TearDown empties them between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/Singleton.h"

namespace keldra {
namespace {

constexpr double FRAME = 1.0 / 60.0;

struct ScoreKeeper : Singleton<ScoreKeeper> {
    int id = 0;
};

// Extends the creation step, as a manager that sets itself up on registration does.
struct Announcer : Singleton<Announcer> {
    static inline int s_Registrations = 0;
    void Awake() override {
        // The base call comes first because it does the registering. A second Announcer then finds
        // another instance in the slot and is not counted.
        Singleton<Announcer>::Awake();
        if (GetInstance() == this) ++s_Registrations;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void TearDown() override {
        ScoreKeeper::DestroyInstance();
        Announcer::DestroyInstance();
    }
    engine::Runtime m_Runtime;
    // Initialised from m_Runtime, so it has to stay declared after it.
    engine::GameObject& m_Host = m_Runtime.GetScene().CreateObject("Host");
};

TEST_F(SingletonTest, SecondInstanceStaysInert) {
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr) << "no lazy creation";
    auto& first = m_Host.AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &first) << "registered inside the attach call";
    auto& second = m_Runtime.GetScene().CreateObject("Other").AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &first);
    EXPECT_TRUE(second.IsAlive()) << "the newcomer is neither registered nor destroyed";
}

TEST_F(SingletonTest, DestroyInstanceDestroysTheComponentOnlyAndAllowsANewOne) {
    auto& first = m_Host.AddComponent<ScoreKeeper>();
    engine::Ref<ScoreKeeper> firstRef(first);
    ScoreKeeper::DestroyInstance();
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr);
    // The ref must read as empty at once, before a frame has run.
    EXPECT_FALSE(firstRef);
    m_Runtime.Frame(FRAME);
    EXPECT_TRUE(m_Host.IsAlive()) << "the object stays";
    auto& next = m_Host.AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &next);
}

TEST_F(SingletonTest, DestroyInstanceWithoutInstanceOnlyClearsTheSlot) {
    ScoreKeeper::DestroyInstance();
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr);
}

TEST_F(SingletonTest, InstanceDestroyedByTheEngineCountsAsNothing) {
    m_Host.AddComponent<ScoreKeeper>();
    m_Runtime.GetScene().Destroy(m_Host);
    m_Runtime.Frame(FRAME);
    // Nothing called DestroyInstance here: a component that went away with its object must still
    // read as null.
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr);
    auto& replacement = m_Runtime.GetScene().CreateObject("New").AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &replacement);
}

TEST_F(SingletonTest, SubclassExtendingCreationRegistersOnce) {
    // The counter is static and is not reset by TearDown.
    Announcer::s_Registrations = 0;
    m_Host.AddComponent<Announcer>();
    m_Host.AddComponent<Announcer>();
    EXPECT_EQ(Announcer::s_Registrations, 1);
}

}  // namespace
}  // namespace keldra
