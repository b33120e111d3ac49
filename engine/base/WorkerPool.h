#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng {

// A few threads that run jobs in the order given. Jobs must not touch the
// scene or GL: they only compute (decode pictures). Waits for its jobs when
// it goes away. With no threads (asked for none, or a platform without
// them) each job runs inside run(), so its result is ready when run returns.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The job itself, and what it captured, goes as soon as it has run;
    // the result stays as long as a handle to it does.
    template <class Job>
    auto run(Job job) -> std::shared_future<decltype(job())> {
        using Result = decltype(job());
        auto promise = std::make_shared<std::promise<Result>>();
        std::shared_future<Result> result = promise->get_future().share();
        std::function<void()> body = [promise, job = std::move(job)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    job();
                    promise->set_value();
                } else {
                    promise->set_value(job());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        };
        if (threads_.empty()) {
            body();
            return result;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(body));
        }
        wake_.notify_one();
        return result;
    }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
