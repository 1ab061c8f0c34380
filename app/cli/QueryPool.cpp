#include "app/cli/QueryPool.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/ThreadOwned.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace tavrin {
namespace {

// Lines a thread takes at a time: enough to keep the shared counter cold, few enough that
// the threads finish a batch together.
constexpr size_t POOL_GRAIN = 16;

// Address space held back while the threads start (mapped, never touched), or nullptr when
// that much cannot be had.
void* HoldRoom(size_t bytes) {
#if defined(_WIN32)
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
#else
    void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return room == MAP_FAILED ? nullptr : room;
#endif
}

void ReleaseRoom(void* room, size_t bytes) {
#if defined(_WIN32)
    (void)bytes;
    VirtualFree(room, 0, MEM_RELEASE);
#else
    munmap(room, bytes);
#endif
}

}  // namespace

CQueryPool::CQueryPool(unsigned threads, size_t roomBytes) {
    if (threads == 0) return;
    void* room = roomBytes > 0 ? HoldRoom(roomBytes) : nullptr;
    if (roomBytes > 0 && room == nullptr) {
        startError = ENOMEM;  // the lines would find no memory beside even one more thread
        return;
    }
    try {
        StartWorkers(threads);
    } catch (...) {
        if (room != nullptr) ReleaseRoom(room, roomBytes);
        Stop();  // threads already running must be joined before the vector goes
        throw;
    }
    if (room != nullptr) ReleaseRoom(room, roomBytes);
}

bool CQueryPool::StartWorkers(unsigned threads) {
    workers.reserve(threads);
    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes); error != 0) {
        startError = error;
        return false;
    }
    pthread_attr_setstacksize(&attributes, WORKER_STACK_BYTES);
    while (workers.size() < threads) {
        pthread_t thread{};
        // Each thread takes its worker number as it starts: the numbers of the threads
        // started are 0 .. Threads() - 1 whichever starts first.
        const int error = pthread_create(
            &thread, &attributes,
            [](void* pool) -> void* {
                auto* self = static_cast<CQueryPool*>(pool);
                self->Work(self->numbered.fetch_add(1));
                // What the queries kept on this thread (a parser, scratch text) ends here,
                // before the thread does: the runtime ends no object of ours.
                EndThreadOwned();
                return nullptr;
            },
            this);
        if (error != 0) {
            startError = error;
            break;
        }
        workers.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    return startError == 0;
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
    for (const pthread_t worker : workers) pthread_join(worker, nullptr);
    workers.clear();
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
