#include "app/cli/OutputStream.h"

#include <cerrno>

namespace tavrin {
namespace {

constexpr size_t OUTPUT_BUFFER_BYTES = 256 * 1024;

}  // namespace

COutputStream::COutputStream(NativeStream stream) : stream(stream), regularFile(FileOffset(stream) >= 0) {
    pending.reserve(OUTPUT_BUFFER_BYTES);
}

bool COutputStream::WriteOut(const char* data, size_t size) {
    // What goes out here is whole records: when a write fails partway, the file is cut back to
    // where they began, so that it ends with a whole record as a failed write to a pipe does.
    const long long start = size > 0 && error == 0 && regularFile ? FileOffset(stream) : -1;
    while (size > 0 && error == 0) {
        const ptrdiff_t count = WriteStream(stream, data, size, error);
        if (count <= 0) {
            if (error == 0) error = EIO;
            break;
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
    if (error != 0) CutFileBack(stream, start);
    return error == 0;
}

bool COutputStream::Commit() {
    return pending.size() < OUTPUT_BUFFER_BYTES ? error == 0 : Flush();
}

bool COutputStream::Write(std::string_view bytes) {
    if (error != 0) return false;
    if (bytes.size() >= OUTPUT_BUFFER_BYTES) {
        // A huge record goes out from where it is, not through a copy in the buffer.
        return Flush() && WriteOut(bytes.data(), bytes.size());
    }
    pending += bytes;
    return Commit();
}

bool COutputStream::Flush() {
    const bool written = error == 0 && WriteOut(pending.data(), pending.size());
    pending.clear();
    // A huge record must not leave a huge buffer behind.
    if (pending.capacity() > 2 * OUTPUT_BUFFER_BYTES) std::string(std::move(pending)).swap(pending);
    if (pending.capacity() < OUTPUT_BUFFER_BYTES) pending.reserve(OUTPUT_BUFFER_BYTES);
    return written;
}

void WriteMessage(std::string_view text) {
    const NativeStream stream = StandardError();
    int error = 0;
    for (size_t done = 0; done < text.size();) {
        const ptrdiff_t count = WriteStream(stream, text.data() + done, text.size() - done, error);
        if (count <= 0) return;
        done += static_cast<size_t>(count);
    }
}

}  // namespace tavrin
