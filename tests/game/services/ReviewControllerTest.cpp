/*
 * Drives the in-app review flow against a recording store double: a request about one second after
 * the call, then the launch of the review card. Each launch of the game is played by a new
 * ReviewController, since the memory of having asked lives in the controller. The failure cases
 * let either step go wrong and check that nothing is logged or tried again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/ReviewController.h"
#include "tests/game/services/ServicesFixture.h"

namespace keldra {
namespace {

using Answer = testing::RecordingStoreReview::Answer;

class ReviewControllerTest : public testing::ServicesFixture {
protected:
    // One launch: the controller is in the scene and has started.
    ReviewController& Launch() {
        // The host object is kept between launches, so the old controller has to be destroyed or
        // two would sit side by side. The frame after adding lets the new one start.
        if (ReviewController* old = ReviewController::review.Get()) Runtime().GetScene().Destroy(*old);
        ReviewController& controller = Host().AddComponent<ReviewController>();
        Frame();
        return controller;
    }
    testing::RecordingStoreReview& Store() { return Doubles().Review(); }
};

TEST_F(ReviewControllerTest, TheFlowStartsOneSecondAfterTheRequest) {
    Launch().InAppReview();
    // The two runs stop at 0.9 s and 1.2 s, one on each side of the one-second wait, with room for
    // frames of 0.1 s.
    Run(0.9);
    EXPECT_EQ(Store().requests, 0);
    Run(0.3);
    EXPECT_EQ(Store().requests, 1);
    Run(0.3);
    EXPECT_EQ(Store().launches, 1);
}

TEST_F(ReviewControllerTest, OncePerLaunchAndAgainAfterARelaunch) {
    ReviewController& first = Launch();
    first.InAppReview();
    Run(2);
    first.InAppReview();
    Run(2);
    EXPECT_EQ(Store().requests, 1);
    EXPECT_EQ(Store().launches, 1);

    Launch().InAppReview();
    Run(2);
    EXPECT_EQ(Store().requests, 2);
    EXPECT_EQ(Store().launches, 2);
}

// The launches field holds the expected count: 0 when the request already fails, 1 when the flow
// gets as far as launching.
struct FailureCase {
    const char* name;
    Answer request;
    Answer launch;
    int launches;
};

class ReviewFailureTest : public ReviewControllerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReviewFailureTest, EndsSilentlyAndIsNotRetriedInTheSameLaunch) {
    Store().requestAnswer = GetParam().request;
    Store().launchAnswer = GetParam().launch;
    engine::ScopedLogCapture log;
    ReviewController& controller = Launch();
    controller.InAppReview();
    // Three seconds take the flow well past its wait, so the second call meets a finished or stuck
    // attempt, and the request count must still be 1.
    Run(3);
    controller.InAppReview();
    Run(3);
    EXPECT_EQ(Store().requests, 1);
    EXPECT_EQ(Store().launches, GetParam().launches);
    EXPECT_TRUE(controller.IsReviewed());
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, ReviewFailureTest,
                         ::testing::Values(FailureCase{"RequestError", Answer::ERROR, Answer::OK, 0},
                                           FailureCase{"RequestWithoutResult", Answer::NO_RESULT, Answer::OK,
                                                       0},
                                           FailureCase{"RequestNeverAnswers", Answer::NEVER, Answer::OK, 0},
                                           FailureCase{"LaunchError", Answer::OK, Answer::ERROR, 1},
                                           FailureCase{"LaunchNeverAnswers", Answer::OK, Answer::NEVER, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keldra
