#include "app/window/IniFile.h"

#include "base/Utf.h"

namespace tavrin {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view BLANKS = " \t";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

// Well-formed UTF-8 is exactly what survives the trip through UTF-16 unchanged.
bool IsUtf8Text(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

std::string WithoutLineEnds(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c != '\r' && c != '\n') kept += c;
    }
    return kept;
}

// One line, without its end, into document; false with the reason in error.
bool ReadLine(std::string_view line, std::string& section, CIniDocument& document, std::string& error) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return true;
    if (trimmed.front() == '[') {
        if (trimmed.back() != ']') {
            error = "a section name without its closing ']'";
            return false;
        }
        section = std::string(Trim(trimmed.substr(1, trimmed.size() - 2)));
        return true;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        error = "a line that is neither [section] nor key = value";
        return false;
    }
    const std::string_view key = Trim(trimmed.substr(0, equals));
    if (key.empty()) {
        error = "a value without a key";
        return false;
    }
    // A lone CR inside a value is dropped as the writer drops it, so that what is read writes
    // back and reads again the same.
    const std::string value = WithoutLineEnds(trimmed.substr(equals + 1));
    document.Set(section, key, Trim(value));
    return true;
}

}  // namespace

std::optional<std::string> CIniDocument::Find(std::string_view section, std::string_view key) const {
    for (const IniEntry& entry : entries) {
        if (entry.section == section && entry.key == key) return entry.value;
    }
    return std::nullopt;
}

void CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    for (IniEntry& entry : entries) {
        if (entry.section == section && entry.key == key) {
            entry.value = value;
            return;
        }
    }
    entries.push_back(IniEntry{std::string(section), std::string(key), std::string(value)});
}

IniParseResult ParseIni(std::string_view text) {
    IniParseResult result;
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    CIniDocument document;
    std::string section;
    int lineNumber = 0;  // from 1 once the first line is read
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::string error;
        if (line.find('\0') != std::string_view::npos || !IsUtf8Text(line)) {
            error = "bytes that are not UTF-8 text";
        } else {
            ReadLine(line, section, document, error);
        }
        if (!error.empty()) {
            result.errorLine = lineNumber;
            result.error = std::move(error);
            return result;
        }
    }
    result.document = std::move(document);
    return result;
}

std::string FormatIni(const CIniDocument& document) {
    std::vector<std::string> sections;  // in order of their first entry
    for (const IniEntry& entry : document.Entries()) {
        bool known = false;
        for (const std::string& s : sections) known = known || s == entry.section;
        if (!known) sections.push_back(entry.section);
    }
    std::string text;
    for (const std::string& section : sections) {
        if (!section.empty()) {
            if (!text.empty()) text += '\n';
            text += "[" + WithoutLineEnds(section) + "]\n";
        }
        for (const IniEntry& entry : document.Entries()) {
            if (entry.section != section) continue;
            text += WithoutLineEnds(entry.key) + " = " + WithoutLineEnds(entry.value) + "\n";
        }
    }
    return text;
}

}  // namespace tavrin
