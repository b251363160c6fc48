// Workers and the bounded queue.
#include "serve/ConnectionPool.h"

namespace serve {

// The threads take jobs in order of arrival from one queue under lock_. work_ wakes a worker for a
// new job, and room_ wakes an enqueue that waits for space. On shutdown the workers empty the
// queue before they end.
ConnectionPool::ConnectionPool(std::size_t threads, std::size_t waiting) : waiting_(waiting) {
    for (std::size_t k = 0; k < threads; ++k) {
        threads_.emplace_back([this] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock<std::mutex> held(lock_);
                    work_.wait(held, [&] { return stopping_ || !jobs_.empty(); });
                    if (jobs_.empty()) return;
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                }
                room_.notify_one();
                // Run with the lock released, so a long job holds up neither enqueue nor the other
                // workers.
                job();
            }
        });
    }
}

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> job) {
    {
        std::unique_lock<std::mutex> held(lock_);
        room_.wait(held, [&] { return stopping_ || jobs_.size() < waiting_; });
        // Taken even when stopping: the job closes its connection.
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

void ConnectionPool::stopWaiting() {
    {
        std::lock_guard<std::mutex> held(lock_);
        stopping_ = true;
    }
    room_.notify_all();
}

void ConnectionPool::shutdown() {
    stopWaiting();
    work_.notify_all();
    // After a first shutdown no thread is joinable, so the destructor can call it again.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

}  // namespace serve
