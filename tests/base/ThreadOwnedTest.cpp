/*
 * Checks that ThreadOwned<T>() hands each thread its own single object of a type, and that
 * EndThreadOwned() destroys the calling thread's objects, newest first. Logged is the probe: its
 * destructor writes its letter to the vector endLog points at. As endLog is thread_local, a thread
 * has to set it before its ends are logged, and has to clear it before the vector goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/ThreadOwned.h"

namespace tavrin {
namespace {

// Each object says when it ends into the log of the thread that made it.
thread_local std::vector<std::string>* endLog = nullptr;

template <char NAME>
struct Logged {
    int uses = 0;  // value-initialised: 0 in a new object
    // A thread that has set no log, or has cleared it, ends its objects without a record.
    ~Logged() {
        if (endLog != nullptr) endLog->push_back(std::string(1, NAME));
    }
};

TEST(ThreadOwned, EachThreadHasItsOwnAndEndsThemNewestFirst) {
    struct Row {
        const char* uses;  // the objects a thread uses, in this order, before it ends them
        std::vector<std::string> ended;
        const char* note;
    };
    const Row rows[] = {
        {"", {}, "a thread that made none ends none"},
        {"a", {"a"}, "one object"},
        {"aaa", {"a"}, "used three times: one object"},
        {"abc", {"c", "b", "a"}, "the last made ends first"},
        {"baab", {"a", "b"}, "made in the order of first use"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::vector<std::string> ended;
        std::thread worker([&] {
            endLog = &ended;
            // For "baab" the first two letters make b and then a, and the last two find them
            // again, so the log reads a, b.
            for (const char* c = row.uses; *c != '\0'; ++c) {
                int& uses = *c == 'a' ? ThreadOwned<Logged<'a'>>().uses
                                      : *c == 'b' ? ThreadOwned<Logged<'b'>>().uses : ThreadOwned<Logged<'c'>>().uses;
                ++uses;
            }
            EndThreadOwned();
            endLog = nullptr;
        });
        // The worker writes to ended through its own endLog, so the vector may be read only after
        // the join.
        worker.join();
        EXPECT_EQ(ended, row.ended);
    }
}

TEST(ThreadOwned, ThreadsDoNotShareAndAnEndedObjectIsMadeAnew) {
    std::vector<std::string> ended;
    endLog = &ended;
    ThreadOwned<Logged<'m'>>().uses = 5;
    int otherThreadSaw = -1;
    // endLog is null in this thread, so the end of its object leaves no entry and the log below
    // holds a single "m", from the main thread.
    std::thread other([&] {
        otherThreadSaw = ThreadOwned<Logged<'m'>>().uses;
        EndThreadOwned();
    });
    other.join();
    EXPECT_EQ(otherThreadSaw, 0) << "another thread's object is its own, new";
    EXPECT_EQ(ThreadOwned<Logged<'m'>>().uses, 5) << "this thread's is untouched by the other's end";
    EndThreadOwned();
    EXPECT_EQ(ended, std::vector<std::string>{"m"});
    EXPECT_EQ(ThreadOwned<Logged<'m'>>().uses, 0) << "used after its end: a new object";
    EndThreadOwned();
    endLog = nullptr;
}

}  // namespace
}  // namespace tavrin
