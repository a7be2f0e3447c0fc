#pragma once
// Asks the phone's app store for its in-app review prompt, at most once per launch: the first
// request starts the store's two-step flow one second later; every later request of the same
// launch is ignored, whatever became of the first. Nothing is stored, so the next launch may ask
// again. The store's failures end the flow without a word.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace keldra {

class ReviewController : public engine::Component {
public:
    // Game seconds between the request and the start of the flow.
    static constexpr float REVIEW_DELAY = 1.0f;
    // The shared instance: the controller that started last.
    static inline engine::Ref<ReviewController> review;

    void InAppReview();
    // No effect on this platform.
    void iOSReview() {}
    void GoReview();

    bool IsReviewed() const { return reviewed; }

    void Start() override;

private:
    engine::Routine ReviewFlow();

    bool reviewed = false;
};

}  // namespace keldra
