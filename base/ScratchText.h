// Room to write a text of bounded length in before it is appended where it goes. A writer that
// stores through a cursor with no check needs its whole bound as room; made in the destination
// string, that room is filled with zeros first, which for a record's bound of some kilobytes cost
// more than writing the record. A thread's scratch buffer keeps its largest size instead, and
// the text written is appended in one copy.
#pragma once

#include <cassert>
#include <cstddef>
#include <string>

#include "base/ThreadOwned.h"

namespace tavrin {

template <class Unit>
class CScratchText {
public:
    // Room for roomUnits units, written after what text holds when the scratch text ends. One
    // scratch text of a unit type is open at a time on a thread.
    CScratchText(std::basic_string<Unit>& text, size_t roomUnits) : text(text) {
        State& state = ThreadState();
        assert(!state.open && "a scratch text of this unit type is open already on this thread");
        if (state.buffer.size() < roomUnits) state.buffer.resize(roomUnits);
        // The append below then needs no memory, and cannot fail while an exception unwinds.
        text.reserve(text.size() + roomUnits);
        state.open = true;
        first = state.buffer.data();
        end = first;
    }
    ~CScratchText() {
        text.append(first, static_cast<size_t>(end - first));
        ThreadState().open = false;
    }
    CScratchText(const CScratchText&) = delete;
    CScratchText& operator=(const CScratchText&) = delete;

    Unit* First() const { return first; }
    // Where the text written ends; set before the scratch text ends.
    void SetEnd(Unit* at) { end = at; }

private:
    struct State {
        std::basic_string<Unit> buffer;
        bool open = false;
    };
    static State& ThreadState() { return ThreadOwned<State>(); }

    std::basic_string<Unit>& text;
    Unit* first;
    Unit* end;
};

}  // namespace tavrin
