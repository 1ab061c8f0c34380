// Worker threads that run the queries of a batch of lines side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrin {

// Queries share nothing: each builds and ends its own parser and chart, and the clock is
// only read. So the lines of a batch can run on several threads while the caller keeps
// their order when it writes the results.
class CQueryPool {
public:
    using Task = std::function<void(size_t index)>;

    // threads: how many run a batch, the caller's own thread included; at least 1.
    explicit CQueryPool(unsigned threads);
    ~CQueryPool();
    CQueryPool(const CQueryPool&) = delete;
    CQueryPool& operator=(const CQueryPool&) = delete;

    // Runs task(i) for every i in 0..count-1, each exactly once, and returns when all are done.
    void Run(size_t count, const Task& task);

private:
    void Work();
    void Drain();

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
};

}  // namespace tavrin
