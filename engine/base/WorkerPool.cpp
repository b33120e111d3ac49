/*
 * Runs queued jobs on a fixed set of threads, which sleep until a job or the stop flag arrives.
 */
#include "engine/base/WorkerPool.h"

#include "engine/base/Threads.h"

namespace eng {

WorkerPool::WorkerPool(std::size_t threads) {
    if (!kHasThreads) return;
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Leaves only when the queue is empty, so jobs still waiting at destruction run before
            // the join returns.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace eng
