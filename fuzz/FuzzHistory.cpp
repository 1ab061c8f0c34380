// The window's history file under arbitrary bytes: at most 30 lines, none blank, none holding
// a line end, none twice; written back and read again, the same lines.
//
// Input: the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/window/LineHistory.h"
#include "fuzz/ScratchFolder.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string FileIn(const char* name) { return (tavrin::fuzz::ScratchFolder("history") / name).string(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FileIn("history.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const tavrin::CLineHistory history = tavrin::CLineHistory::Load(path);
    const auto& lines = history.Lines();
    Check(lines.size() <= tavrin::HISTORY_LIMIT);
    Check(history.Message().empty());
    for (size_t i = 0; i < lines.size(); ++i) {
        Check(!lines[i].empty());
        Check(lines[i].find_first_of(u"\r\n") == std::u16string::npos);
        Check(std::find(lines.begin() + static_cast<ptrdiff_t>(i) + 1, lines.end(), lines[i]) == lines.end());
    }
    const std::string copy = FileIn("copy.txt");
    Check(history.Save(copy));
    Check(tavrin::CLineHistory::Load(copy).Lines() == lines);
    return 0;
}
