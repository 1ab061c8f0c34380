// The program's operator new and delete, on mimalloc's heaps instead of the C runtime's.
// The C runtime of MinGW (msvcrt) allocates from one process heap under one lock: the batch's
// workers make and free a few dozen small blocks a line (the line's UTF-16 text, the reading's
// texts, the record), and under Wine sixteen threads took ten times the wall time of one,
// waiting in malloc and free. mimalloc keeps a heap for each thread and frees a block another
// thread made without a lock of the whole heap. malloc and free stay the C runtime's: what the
// runtime allocates it frees itself. A failed allocation throws std::bad_alloc as before.
#include <mimalloc-new-delete.h>
