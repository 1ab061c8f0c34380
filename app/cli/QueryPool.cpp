#include "app/cli/QueryPool.h"

#include <algorithm>
#include <utility>

namespace tavrin {
namespace {

// Lines a thread takes at a time: enough to keep the shared counter cold, few enough that
// the threads finish a batch together.
constexpr size_t POOL_GRAIN = 16;

}  // namespace

CQueryPool::CQueryPool(unsigned threads) {
    try {
        workers.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this, i] { Work(i); });
    } catch (...) {
        Stop();  // threads already running must be joined before the vector goes
        throw;
    }
}

CQueryPool::~CQueryPool() {
    {
        // A batch still running ends before the workers do; what it threw is dropped.
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return busy == 0; });
    }
    Stop();
}

void CQueryPool::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

void CQueryPool::Start(size_t lineCount, const Task& lineTask) {
    if (workers.empty()) {
        for (size_t i = 0; i < lineCount; ++i) lineTask(i, 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        task = &lineTask;
        count = lineCount;
        next.store(0);
        busy = static_cast<unsigned>(workers.size());
        ++generation;
    }
    wake.notify_all();
}

void CQueryPool::Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return busy == 0; });
    task = nullptr;
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

void CQueryPool::Drain(unsigned worker) {
    for (;;) {
        const size_t first = next.fetch_add(POOL_GRAIN);
        if (first >= count) return;
        const size_t last = std::min(count, first + POOL_GRAIN);
        try {
            for (size_t i = first; i < last; ++i) (*task)(i, worker);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
            next.store(count);  // the other workers take no more lines
            return;
        }
    }
}

void CQueryPool::Work(unsigned worker) {
    size_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
        }
        Drain(worker);
        const std::lock_guard<std::mutex> lock(mutex);
        if (--busy == 0) finished.notify_all();
    }
}

}  // namespace tavrin
