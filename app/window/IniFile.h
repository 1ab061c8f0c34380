// A small INI file: sections of key = value lines, read and written as UTF-8 text. What the
// window program keeps between runs is stored in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct IniEntry {
    std::string section;  // "" for keys before the first [section]
    std::string key;
    std::string value;
};

// Entries in file order; a key set twice keeps its first place and its last value.
class CIniDocument {
public:
    // The value of section/key, nothing when it is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    const std::vector<IniEntry>& Entries() const { return entries; }

private:
    std::vector<IniEntry> entries;
};

struct IniParseResult {
    std::optional<CIniDocument> document;  // nothing when the text is not an INI file
    int errorLine = 0;                     // from 1: the first line that is neither
                                           // blank, comment, [section] nor key = value
    std::string error;                     // what is wrong with it
};

// Reads text: blank lines, comments (first non-blank character ';' or '#'), "[name]" and
// "key = value" lines (spaces around key and value dropped; the value may be empty and may
// hold '='). LF or CR LF line ends; a UTF-8 byte order mark at the start is skipped. Bytes
// that are not UTF-8, a NUL, a line without '=', an empty key or an unclosed '[' make the
// whole text unreadable. Never throws on bad input.
IniParseResult ParseIni(std::string_view text);

// The document as text, sections in order of their first entry, one "key = value" per line,
// LF ends; ParseIni reads it back to the same entries. Keys and values hold no line ends
// (FormatIni drops CR and LF from them).
std::string FormatIni(const CIniDocument& document);

}  // namespace tavrin
