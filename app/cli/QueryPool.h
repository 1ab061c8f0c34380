// Worker threads that run the queries of a batch of lines side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrin {

// Queries share nothing: each builds and ends its own parser and chart, and the clock is
// only read. So the lines of a batch can run on several threads while the caller keeps
// their order when it writes the results, and writes one batch while the next one runs.
class CQueryPool {
public:
    // index: the line; worker: the thread running it, 0 .. Workers() - 1, so that a task can
    // keep what it makes in storage of that thread's own.
    using Task = std::function<void(size_t index, unsigned worker)>;

    // threads: worker threads; 0 runs every batch on the caller's thread inside Start.
    explicit CQueryPool(unsigned threads);
    // Distinct worker numbers a task can see: the threads, or 1 for the caller's thread.
    unsigned Workers() const { return workers.empty() ? 1 : static_cast<unsigned>(workers.size()); }
    ~CQueryPool();
    CQueryPool(const CQueryPool&) = delete;
    CQueryPool& operator=(const CQueryPool&) = delete;

    // Starts task(i) for every i in 0..count-1, each exactly once. task must live until
    // Wait returns. At most one batch runs at a time: Wait before the next Start. Without
    // worker threads the tasks run here, and what one throws leaves Start.
    void Start(size_t count, const Task& task);
    // Returns when every task of the started batch is done. When a task threw, the rest of
    // the batch is skipped and the first exception is thrown here.
    void Wait();

private:
    void Work(unsigned worker);
    void Drain(unsigned worker);
    void Stop();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const Task* task = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    size_t generation = 0;  // one per batch, so a worker takes each batch once
    unsigned busy = 0;      // workers not yet done with the current batch
    bool stopping = false;
    std::exception_ptr failure;  // the first exception a task of the batch threw
};

}  // namespace tavrin
