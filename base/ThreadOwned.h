// Objects a thread makes once and keeps from one call to the next (a parser, a scratch buffer),
// held through plain thread-local pointers and ended by the thread itself with EndThreadOwned.
// A thread-local object with a destructor is ended by the C runtime as its thread ends; MinGW's
// runtime does that after it has freed the thread's own emulated thread-local storage, and a
// worker thread of the batch then read freed memory on its way out (a page fault in about one
// run in thirty of a batch on all processors). A thread-local pointer has no destructor, so the
// runtime ends nothing of ours.
#pragma once

#include <utility>

namespace tavrin {

namespace detail {

// Puts end on the calling thread's list of what EndThreadOwned ends. Throws std::bad_alloc.
void KeepThreadOwned(void (*end)());

template <class T, class Tag>
struct ThreadOwnedSlot {
    static T*& Pointer() {
        thread_local T* owned = nullptr;
        return owned;
    }
    static void End() { delete std::exchange(Pointer(), nullptr); }
};

}  // namespace detail

// The calling thread's own T (value-initialised on first use, one for each Tag), which lives
// until the thread calls EndThreadOwned. A thread that ends without calling it (the main thread
// as the program exits) leaves its objects to the end of the process. Throws what making a T
// throws, and std::bad_alloc.
template <class T, class Tag = T>
T& ThreadOwned() {
    T*& owned = detail::ThreadOwnedSlot<T, Tag>::Pointer();
    if (owned == nullptr) {
        T* made = new T();
        try {
            detail::KeepThreadOwned(&detail::ThreadOwnedSlot<T, Tag>::End);
        } catch (...) {
            delete made;
            throw;
        }
        owned = made;
    }
    return *owned;
}

// Ends the calling thread's objects of ThreadOwned, the last made first; a later ThreadOwned
// makes a new one. A worker thread calls it as the last thing it does.
void EndThreadOwned();

}  // namespace tavrin
