// Worker threads that run the queries of a batch of lines side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include <pthread.h>

namespace tavrin {

// Queries share nothing: each builds and ends its own parser and chart, and the clock is
// only read. So the lines of a batch can run on several threads while the caller keeps
// their order when it writes the results, and writes one batch while the next one runs.
class CQueryPool {
public:
    // index: the line; worker: the thread running it, 0 .. Workers() - 1, so that a task can
    // keep what it makes in storage of that thread's own.
    using Task = std::function<void(size_t index, unsigned worker)>;

    // Each worker's stack: a query needs less than 64 KiB (measured on lines of a megabyte of
    // numerals, pillars and punctuation), so this is ample, and it does not follow the stack
    // limit of the shell (8 MiB and more), which under an address-space limit decides how
    // many threads can start.
    static constexpr size_t WORKER_STACK_BYTES = size_t{1} << 20;

    // threads: worker threads wanted; 0 runs every batch on the caller's thread inside Start.
    // Starts as many as it can: when one fails to start (no memory, a process limit), the
    // pool runs on those started, on the caller's thread when none was. roomBytes of address
    // space are held back while the threads start, so that the lines they will query find
    // memory after them; when not even that much is free, no thread is started.
    explicit CQueryPool(unsigned threads, size_t roomBytes = 0);
    // Distinct worker numbers a task can see: the threads, or 1 for the caller's thread.
    unsigned Workers() const { return workers.empty() ? 1 : static_cast<unsigned>(workers.size()); }
    // Worker threads running: the number asked for unless StartError() says why not.
    unsigned Threads() const { return static_cast<unsigned>(workers.size()); }
    // errno of the first thread that failed to start, ENOMEM when the room was not free, 0
    // when every thread started.
    int StartError() const { return startError; }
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
    // Starts workers until there are threads of them or one fails; false when one failed.
    bool StartWorkers(unsigned threads);
    void Work(unsigned worker);
    void Drain(unsigned worker);
    void Stop();

    std::vector<pthread_t> workers;
    int startError = 0;
    std::atomic<unsigned> numbered{0};  // worker numbers taken by the threads started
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
