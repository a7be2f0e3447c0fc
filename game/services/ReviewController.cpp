#include "game/services/ReviewController.h"

#include "engine/core/Runtime.h"
#include "engine/platform/PhoneServices.h"

namespace keldra {

void ReviewController::Start() {
    review = this;
}

void ReviewController::InAppReview() {
    engine::Ref<ReviewController> self(this);
    GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), REVIEW_DELAY, engine::TimeKind::SCALED,
                                [self] {
                                    if (ReviewController* controller = self.Get()) controller->GoReview();
                                });
}

void ReviewController::GoReview() {
    if (reviewed) return;
    // Set before the first step, so a failed flow is not tried again in this launch.
    reviewed = true;
    StartRoutine(ReviewFlow());
}

engine::Routine ReviewController::ReviewFlow() {
    engine::StoreReviewService& store = engine::PhoneServices::Get().StoreReview();
    engine::ReviewRequest request = store.RequestReviewFlow();
    while (!request->IsDone()) co_await engine::WaitFrames{1};
    if (request->ErrorCode() != engine::ServiceOperation<engine::ReviewInfo>::NO_ERROR) co_return;
    engine::Result<engine::ReviewInfo> info = request->TakeResult();
    if (!info) co_return;
    // The store service may have been replaced while the request ran.
    engine::ReviewLaunch launch = engine::PhoneServices::Get().StoreReview().LaunchReviewFlow(info.Value());
    while (!launch->IsDone()) co_await engine::WaitFrames{1};
    // Whether the player rated, dismissed, or the store showed nothing is not looked at.
}

}  // namespace keldra
