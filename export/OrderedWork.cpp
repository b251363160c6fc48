// Workers pick the next file under one lock; the taker waits for the file
// it needs next and lets the workers run ahead by a bounded window.
#include "export/OrderedWork.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>

void workInOrder(std::size_t count, int jobs, const std::function<RenderedFile(std::size_t)>& work,
                 const std::function<bool(std::size_t, RenderedFile&)>& take) {
    if (count == 0) return;
    std::size_t threads = static_cast<std::size_t>(jobs < 1 ? 1 : jobs);
    if (threads > count) threads = count;
    const std::size_t ahead = 4 * threads;  // files done and not yet taken, at most
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::optional<RenderedFile>> done(count);
    // What a worker's file threw (an interrupt, exhausted memory): thrown
    // again on the calling thread when that file's turn comes.
    std::vector<std::exception_ptr> thrown(count);
    std::size_t next = 0;   // the next file to work on
    std::size_t taken = 0;  // files taken so far
    bool stopped = false;
    auto worker = [&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [&] { return stopped || next >= count || next < taken + ahead; });
            if (stopped || next >= count) return;
            std::size_t i = next++;
            held.unlock();
            RenderedFile result;
            std::exception_ptr failure;
            try {
                result = work(i);
            } catch (...) {
                failure = std::current_exception();
            }
            held.lock();
            done[i] = std::move(result);
            thrown[i] = failure;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    // Every worker started is joined however the run ends.
    struct Joined {
        std::vector<std::thread>& pool;
        std::mutex& lock;
        std::condition_variable& changed;
        bool& stopped;
        ~Joined() {
            {
                std::lock_guard<std::mutex> held(lock);
                stopped = true;
            }
            changed.notify_all();
            for (std::thread& t : pool) t.join();
        }
    } joined{pool, lock, changed, stopped};
    // The signals that end or stop the program go to the calling thread
    // alone, as in a run on one thread: the workers start with them held,
    // and see an interrupt only through its flag.
    {
        struct Held {
            sigset_t before;
            Held() {
                sigset_t ending;
                sigemptyset(&ending);
                for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&ending, signal);
                pthread_sigmask(SIG_BLOCK, &ending, &before);
            }
            ~Held() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
        } held;
        for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    }
    for (std::size_t i = 0; i < count; ++i) {
        RenderedFile result;
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [&] { return done[i].has_value(); });
            result = std::move(*done[i]);
            done[i].reset();
            taken = i + 1;
            if (thrown[i]) std::rethrow_exception(thrown[i]);
        }
        changed.notify_all();
        if (!take(i, result)) return;
    }
}
