// The program's own HTML pages as RTF, for a rich-text control that reads no HTML. Only the
// subset those pages use is understood: headings, paragraphs, line breaks, bulleted and
// numbered lists, bold, italic, underline, code and preformatted text, simple tables (a row a
// paragraph, cells a tab apart), links, and a <style> sheet of plain rules whose selectors are
// a tag, a class or tag.class, with color, background-color (of the body), font-size in px,
// font-weight, font-style, font-family (monospace or not), margin-top/-bottom, line-height and
// padding-left (of a list). Anything else is read past: unknown elements keep their text,
// unknown properties are ignored, and no input makes the converter fail.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf.h"
#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

struct HtmlToRtfOptions {
    // Faces of the font table: text and monospace text; ASCII names read best, any are escaped.
    std::string textFace = "Microsoft YaHei";
    std::string monoFace = "SimSun";
    int textPixels = 13;  // the text's size where the page sets none
    // Links as HYPERLINK fields; else their text only, in its own group (a reader without
    // fields marks them from RtfPage::links).
    bool linkFields = true;
};

// A link of the page as it shows: its text, and where it goes (the href as written).
struct RtfLink {
    std::u16string text;
    std::u16string target;
    friend bool operator==(const RtfLink&, const RtfLink&) = default;
};

inline void PrintTo(const RtfLink& link, std::ostream* os) {
    *os << '"' << Utf16ToUtf8(link.text) << "\" -> " << Utf16ToUtf8(link.target);
}

struct RtfPage {
    std::string rtf;      // ASCII: every other character as \uN?
    Argb background = 0;  // the body's background-color, opaque; 0 when the page sets none
    std::vector<RtfLink> links;  // in the page's order; a link broken by a block is two
};

RtfPage HtmlToRtf(std::u16string_view html, const HtmlToRtfOptions& options = {});

}  // namespace tavrin::ui
