#include "base/ThreadOwned.h"

namespace tavrin {
namespace {

// One object of the calling thread's, newest first.
struct OwnedEnd {
    void (*end)();
    OwnedEnd* next;
};

// The calling thread's list: a plain pointer, which the runtime leaves alone as the thread ends.
OwnedEnd*& ThreadList() {
    thread_local OwnedEnd* newest = nullptr;
    return newest;
}

}  // namespace

namespace detail {

void KeepThreadOwned(void (*end)()) {
    OwnedEnd*& newest = ThreadList();
    newest = new OwnedEnd{end, newest};
}

}  // namespace detail

void EndThreadOwned() {
    OwnedEnd*& newest = ThreadList();
    while (newest != nullptr) {
        OwnedEnd* const first = newest;
        newest = first->next;
        first->end();
        delete first;
    }
}

}  // namespace tavrin
