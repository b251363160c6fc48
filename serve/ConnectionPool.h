// The server's workers: a fixed number of threads, each serving one
// connection at a time, and a bounded queue of accepted connections. When
// the queue is full the accepting thread waits, so further clients wait in
// the kernel's backlog instead of costing memory or threads.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace serve {

class ConnectionPool : public httplib::TaskQueue {
public:
    ConnectionPool(std::size_t threads, std::size_t waiting);
    ~ConnectionPool() override;
    void enqueue(std::function<void()> job) override;
    void shutdown() override;
    // Lets a waiting accept go on, so the server can stop.
    void stopWaiting();

private:
    std::size_t waiting_;
    std::mutex lock_;
    std::condition_variable work_, room_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// What the HTTP library holds and deletes when it stops listening: the
// pool itself belongs to the server's run, which outlives the library's
// use of it, so the thread that stops the server can still reach it.
class PoolHandle : public httplib::TaskQueue {
public:
    explicit PoolHandle(ConnectionPool& pool) : pool_(pool) {}
    void enqueue(std::function<void()> job) override { pool_.enqueue(std::move(job)); }
    void shutdown() override { pool_.shutdown(); }

private:
    ConnectionPool& pool_;
};

}  // namespace serve
