// The filter of a save dialog as the window base writes it, "文本文件 (*.txt)": a name with its
// patterns in parentheses, split into what a desktop's dialog takes.
#pragma once

#include <string>
#include <string_view>

namespace tavrin::ui {

struct FileFilter {
    std::u16string name;      // the whole filter as written, shown in the dialog
    std::u16string patterns;  // "*.txt;*.text": the parenthesised patterns, ';' between; "*.*" without any
    std::u16string extension; // "txt": the first pattern's, added to a name typed without one;
                              // empty for "*" or "*.*"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The last parenthesised group holds the patterns, separated by spaces, ';' or ','.
FileFilter ParseFileFilter(std::u16string_view filter);

}  // namespace tavrin::ui
