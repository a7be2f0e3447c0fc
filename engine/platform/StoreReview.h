#pragma once
// The app store's in-app review flow: two asynchronous operations, asking for a review flow
// (which yields the information the second step needs) and launching it. A caller polls an
// operation frame by frame; operations complete at the frame's service delivery point.
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/platform/ServiceCallbacks.h"

namespace keldra::engine {

template <class T>
class ServiceOperation {
public:
    static constexpr int NO_ERROR = 0;

    bool IsDone() const { return m_Done; }
    // NO_ERROR, or the service's error code once done with an error.
    int ErrorCode() const { return m_ErrorCode; }
    // The result; an error when the operation is not done, failed, or its result is missing.
    Result<T> TakeResult() const {
        if (!m_Done) return Error{"the operation has not completed"};
        if (m_ErrorCode != NO_ERROR)
            return Error{"the operation failed with code " + std::to_string(m_ErrorCode)};
        if (!m_HasResult) return Error{"the operation completed without a result"};
        return m_Result;
    }

    // For services: each completes the operation once; later calls are ignored.
    void Complete(T result) {
        if (m_Done) return;
        m_Result = std::move(result);
        m_HasResult = true;
        m_Done = true;
    }
    void CompleteWithoutResult() {
        if (!m_Done) m_Done = true;
    }
    void Fail(int errorCode) {
        if (m_Done) return;
        m_ErrorCode = errorCode == NO_ERROR ? -1 : errorCode;
        m_Done = true;
    }

private:
    T m_Result{};
    int m_ErrorCode = NO_ERROR;
    bool m_HasResult = false;
    bool m_Done = false;
};

struct ReviewInfo {
    std::string flowId;
};
struct ReviewLaunched {};

using ReviewRequest = std::shared_ptr<ServiceOperation<ReviewInfo>>;
using ReviewLaunch = std::shared_ptr<ServiceOperation<ReviewLaunched>>;

class StoreReviewService {
public:
    explicit StoreReviewService(ServiceCallbackQueue& callbacks) : m_Callbacks(&callbacks) {}
    virtual ~StoreReviewService() { m_Callbacks->DropFrom(this); }
    StoreReviewService(const StoreReviewService&) = delete;
    StoreReviewService& operator=(const StoreReviewService&) = delete;

    virtual ReviewRequest RequestReviewFlow() = 0;
    // Completes once the store's prompt is over, whatever the player chose.
    virtual ReviewLaunch LaunchReviewFlow(const ReviewInfo& info) = 0;

protected:
    void Report(std::function<void()> callback) { m_Callbacks->Post(this, std::move(callback)); }

private:
    ServiceCallbackQueue* m_Callbacks;
};

// A store that never answers: the flow waits for ever and the game carries on around it.
class SilentStoreReview final : public StoreReviewService {
public:
    using StoreReviewService::StoreReviewService;
    ReviewRequest RequestReviewFlow() override { return std::make_shared<ServiceOperation<ReviewInfo>>(); }
    ReviewLaunch LaunchReviewFlow(const ReviewInfo&) override {
        return std::make_shared<ServiceOperation<ReviewLaunched>>();
    }
};

}  // namespace keldra::engine
