/*
 * Gives animation tests a world to run in: files go into a folder of their own, templates from it
 * become objects in the scene, and frames of a chosen length move time on. The fixture owns the
 * log that recorder components write to, and tests take calls from it to compare.
 */
#pragma once
// A runtime over a temporary content folder, with an AnimationSystem and the animation
// components registered. Tests write the clip, controller and template files they need.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

namespace keldra::engine::testing {

class TemporaryContent {
public:
    TemporaryContent() = default;
    TemporaryContent(const TemporaryContent&) = delete;
    TemporaryContent& operator=(const TemporaryContent&) = delete;

    const std::filesystem::path& Root() const { return m_Folder.Path(); }
    // `name` without ".json", as content refers to it ("anim/Door").
    void Write(const std::string& name, const std::string& text) const {
        // A stream does not create folders, so anim is made before anim/Door.json. The stream is a
        // temporary, so the file is closed when Write returns.
        std::filesystem::path path = m_Folder.Path() / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    keldra::testing::TempFolder m_Folder;
};

class AnimationFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 0.1;

    AnimationFixture()
        : m_Runtime(RuntimeOptions{m_Content.Root()}),
          m_Animation(m_Runtime.AddSystem(std::make_unique<AnimationSystem>(m_Runtime))) {
        RegisterAnimationComponents();
        keldra::testing::Recorder::Register();
        keldra::testing::Recorder::s_Log = &m_Log;
    }
    // The log pointer is static and outlives the fixture. This body runs before the members are
    // destroyed, so it is already null while the runtime is torn down.
    ~AnimationFixture() override { keldra::testing::Recorder::s_Log = nullptr; }

    GameObject& InstantiateTemplate(const std::string& name) {
        auto loaded = m_Runtime.Templates().Load(name);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return Instantiate(m_Runtime.GetScene(), *loaded.Value());
    }

    void RunFor(double seconds, double frame = FRAME) {
        // Rounded, not cut: 0.3 / 0.1 comes out just under 3, and a plain cast would run two
        // frames.
        int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) m_Runtime.Frame(frame);
    }

    // Recorder's PingWith(n) calls logged since the last look, e.g. {"Box.Ping7", ...}.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> pings;
        for (const std::string& call : m_Log.Take()) {
            if (call.find(".Ping") != std::string::npos) pings.push_back(call);
        }
        return pings;
    }

    // Order matters: the runtime is built from this folder's path, and m_Animation refers to a
    // system the runtime holds.
    TemporaryContent m_Content;
    keldra::testing::CallLog m_Log;
    Runtime m_Runtime;
    AnimationSystem& m_Animation;
};

}  // namespace keldra::engine::testing
