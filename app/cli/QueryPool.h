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
// their order when it writes the results, and writes one batch while the next one runs.
class CQueryPool {
public:
    using Task = std::function<void(size_t index)>;

    // threads: worker threads; 0 runs every batch on the caller's thread inside Start.
    explicit CQueryPool(unsigned threads);
    ~CQueryPool();
    CQueryPool(const CQueryPool&) = delete;
    CQueryPool& operator=(const CQueryPool&) = delete;

    // Starts task(i) for every i in 0..count-1, each exactly once. task must live until
    // Wait returns. At most one batch runs at a time: Wait before the next Start.
    void Start(size_t count, const Task& task);
    // Returns when every task of the started batch is done.
    void Wait();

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
