#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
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

    template <class Job>
    auto run(Job job) -> std::shared_future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        std::shared_future<decltype(job())> result = task->get_future().share();
        if (threads_.empty()) {
            (*task)();
            return result;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.emplace_back([task] { (*task)(); });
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
