#include "app/cli/QueryPool.h"

#include <algorithm>

namespace tavrin {
namespace {

// Lines a thread takes at a time: enough to keep the shared counter cold, few enough that
// the threads finish a batch together.
constexpr size_t POOL_GRAIN = 8;

}  // namespace

CQueryPool::CQueryPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
}

CQueryPool::~CQueryPool() {
    Wait();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

void CQueryPool::Start(size_t lineCount, const Task& lineTask) {
    if (workers.empty()) {
        for (size_t i = 0; i < lineCount; ++i) lineTask(i);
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
}

void CQueryPool::Drain() {
    for (;;) {
        const size_t first = next.fetch_add(POOL_GRAIN);
        if (first >= count) return;
        const size_t last = std::min(count, first + POOL_GRAIN);
        for (size_t i = first; i < last; ++i) (*task)(i);
    }
}

void CQueryPool::Work() {
    size_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
        }
        Drain();
        const std::lock_guard<std::mutex> lock(mutex);
        if (--busy == 0) finished.notify_all();
    }
}

}  // namespace tavrin
