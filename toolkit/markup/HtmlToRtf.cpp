#include "toolkit/markup/HtmlToRtf.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Utf.h"
#include "toolkit/markup/HtmlStyleSheet.h"

namespace tavrin::ui {
namespace {

// RTF measures in twips (1/1440 inch) and font sizes in half points; a CSS pixel is 1/96 inch.
constexpr int RTF_TWIPS_PER_PIXEL = 15;
constexpr int RTF_LINE_MULTIPLE_UNIT = 240;  // \sl with \slmult1: 240 is single spacing
// Elements nested deeper than this keep their parent's look: the page never comes near it.
constexpr size_t HTML_DEPTH_LIMIT = 200;
constexpr int HTML_DEFAULT_LIST_PADDING = 40;  // px, as browsers indent lists
constexpr Argb HTML_LINK_COLOR = 0xFF0000EEu;

int HalfPoints(int pixels) { return std::clamp((pixels * 3 + 1) / 2, 2, 3000); }  // px * 0.75 pt * 2

struct CharStyle {
    Argb color = 0;  // 0: the control's own
    int pixels = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool mono = false;
    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

enum class ElementKind { INLINE, BLOCK, LIST, ITEM, ROW, CELL, PRE };

struct Element {
    const char* tag;
    ElementKind kind;
};

constexpr Element ELEMENTS[] = {
    {"p", ElementKind::BLOCK},     {"div", ElementKind::BLOCK},   {"h1", ElementKind::BLOCK},
    {"h2", ElementKind::BLOCK},    {"h3", ElementKind::BLOCK},    {"h4", ElementKind::BLOCK},
    {"h5", ElementKind::BLOCK},    {"h6", ElementKind::BLOCK},    {"body", ElementKind::BLOCK},
    {"html", ElementKind::BLOCK},  {"blockquote", ElementKind::BLOCK}, {"section", ElementKind::BLOCK},
    {"header", ElementKind::BLOCK}, {"footer", ElementKind::BLOCK}, {"table", ElementKind::BLOCK},
    {"dl", ElementKind::BLOCK},    {"dt", ElementKind::BLOCK},    {"dd", ElementKind::BLOCK},
    {"ul", ElementKind::LIST},     {"ol", ElementKind::LIST},     {"li", ElementKind::ITEM},
    {"tr", ElementKind::ROW},      {"td", ElementKind::CELL},     {"th", ElementKind::CELL},
    {"pre", ElementKind::PRE},
};

ElementKind KindOf(std::string_view tag) {
    for (const Element& element : ELEMENTS) {
        if (tag == element.tag) return element.kind;
    }
    return ElementKind::INLINE;
}

bool IsVoid(std::string_view tag) {
    return tag == "br" || tag == "hr" || tag == "meta" || tag == "link" || tag == "img" || tag == "input" ||
           tag == "col" || tag == "wbr";
}

// Elements whose text is not shown; style's text is the style sheet.
bool IsRawText(std::string_view tag) {
    return tag == "style" || tag == "script" || tag == "title" || tag == "textarea";
}

// Characters of the wide scripts, between which a line break of the source is no space.
// CJK radicals to the unified ideographs, compatibility ideographs, full-width forms, and the
// ideographs of planes 2 and 3.
bool IsWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsHtmlSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

char16_t LowerAscii(char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The entities a hand-written page uses, and numeric references.
struct NamedEntity {
    const char16_t* name;
    char16_t value;
};
constexpr NamedEntity ENTITIES[] = {
    {u"amp", u'&'},       {u"lt", u'<'},        {u"gt", u'>'},        {u"quot", u'"'},     {u"apos", u'\''},
    {u"nbsp", 0x00A0},    {u"copy", 0x00A9},    {u"middot", 0x00B7},  {u"times", 0x00D7},  {u"ndash", 0x2013},
    {u"mdash", 0x2014},   {u"lsquo", 0x2018},   {u"rsquo", 0x2019},   {u"ldquo", 0x201C},  {u"rdquo", 0x201D},
    {u"hellip", 0x2026},  {u"laquo", 0x00AB},   {u"raquo", 0x00BB},   {u"deg", 0x00B0},    {u"minus", 0x2212},
};

// The character of the reference at text[at] == '&' and the units it takes; nothing when it
// is none (the '&' is then text).
std::optional<uint32_t> ReadEntity(std::u16string_view text, size_t at, size_t& length) {
    const size_t semi = text.find(u';', at + 1);
    if (semi == std::u16string_view::npos || semi - at > 12) return std::nullopt;
    const std::u16string_view name = text.substr(at + 1, semi - at - 1);
    length = semi - at + 1;
    if (name.size() >= 2 && name[0] == u'#') {
        const bool hex = name[1] == u'x' || name[1] == u'X';
        uint32_t value = 0;
        const std::u16string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        for (char16_t c : digits) {
            int digit = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && digit < 0) digit = LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f' ? LowerAscii(c) - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
            if (value > 0x10FFFF) value = 0x110000;  // stays out of range, never wraps
        }
        const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        return valid ? value : UTF_REPLACEMENT;
    }
    for (const NamedEntity& entity : ENTITIES) {
        if (name == entity.name) return entity.value;
    }
    return std::nullopt;
}

// Text with its references resolved (an attribute's value).
std::u16string DecodeText(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t length = 0;
        std::optional<uint32_t> c = text[i] == u'&' ? ReadEntity(text, i, length) : std::nullopt;
        if (!c) {
            out.push_back(text[i]);
            continue;
        }
        if (*c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(*c));
        }
        i += length - 1;
    }
    return out;
}

// RTF text: ASCII as it is (the three specials escaped), the rest as \uN? of each UTF-16
// unit, N signed as RTF reads it.
void AppendRtfText(std::string& out, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c >= 0x80) {
            const int value = c >= 0x8000 ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
            out.append("\\u").append(std::to_string(value)).push_back('?');
        }
    }
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::u16string klass, href, style;
};

// One open element and what it gives its content.
struct Frame {
    std::string tag;
    ElementKind kind = ElementKind::INLINE;
    CharStyle style;
    bool pre = false;
    int lineHeightPercent = 0;  // 0: single
    int indent = 0;             // px from the left of the content, this element included
    int marginBottom = 0;       // px
    std::u16string href;        // a link: where it goes
    int items = 0;              // a list: items so far; a row: cells so far; an item: its number from 1
    int padding = 0;            // a list: px its items' markers hang in
    bool ordered = false;
};

}  // namespace

class CHtmlToRtf {
public:
    explicit CHtmlToRtf(const HtmlToRtfOptions& options) : options(options) {
        Frame root;
        root.tag = "#root";
        root.kind = ElementKind::BLOCK;
        root.style.pixels = std::max(1, options.textPixels);
        frames.push_back(root);
        emitted = root.style;
    }

    RtfPage Convert(std::u16string_view html);

private:
    void ReadTag(std::u16string_view html, size_t& at);
    void SkipRawText(std::u16string_view html, size_t& at, const std::string& tag);
    void Open(const Tag& tag);
    void Close(const std::string& tag);
    void PopTo(size_t index);
    void CloseImplied(ElementKind kind);
    void Text(std::u16string_view html, size_t& at);
    void PutChar(uint32_t c);
    void PutPreChar(char16_t c);
    void PutSpace(char16_t c);
    void LineBreak();
    void BlockBoundary(int marginPixels);
    void OpenParagraph();
    void SyncLink();
    void CloseLink();
    void EmitStyle(const CharStyle& style);
    int ColorIndex(Argb color);
    std::string Header() const;

    const Frame& Top() const { return frames.back(); }

    HtmlToRtfOptions options;
    CHtmlStyleSheet sheet;
    std::vector<Frame> frames;
    std::string body;
    std::vector<Argb> colors;   // \colortbl from index 1
    CharStyle emitted;          // what the text written last was in
    std::optional<CharStyle> beforeLink;  // what it was in when the open link began
    size_t linkFrame = 0;       // the frame of the open link; 0: none
    bool paragraphOpen = false; // \pard written, text may follow
    bool needPar = false;       // a paragraph ended: \par before the next one
    bool bulletPending = false; // the item's marker before its first text
    bool pendingSpace = false;  // white space since the last character
    bool pendingBreak = false;  // ... that held a line break
    int pendingMargin = 0;      // px of collapsed margins before the next paragraph
    int preNewlines = 0;        // line breaks inside <pre> not written yet
    bool preStart = false;      // right after <pre>: a first line break is dropped
    uint32_t lastChar = 0;      // 0 at a paragraph's or line's start
    Argb background = 0;
    std::vector<RtfLink> links;
};

RtfPage CHtmlToRtf::Convert(std::u16string_view html) {
    size_t at = 0;
    while (at < html.size()) {
        if (html[at] == u'<') {
            ReadTag(html, at);
        } else {
            Text(html, at);
        }
    }
    CloseLink();
    RtfPage page;
    page.rtf = Header();
    page.rtf.append(body).append("}");
    page.background = background;
    page.links = std::move(links);
    return page;
}

std::string CHtmlToRtf::Header() const {
    std::string out = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 ";
    AppendRtfText(out, Utf8ToUtf16(options.textFace));
    out.append(";}{\\f1\\fmodern\\fcharset134 ");
    AppendRtfText(out, Utf8ToUtf16(options.monoFace));
    out.append(";}}");
    if (!colors.empty()) {
        out.append("{\\colortbl ;");
        for (Argb color : colors) {
            out.append("\\red").append(std::to_string((color >> 16) & 0xFF));
            out.append("\\green").append(std::to_string((color >> 8) & 0xFF));
            out.append("\\blue").append(std::to_string(color & 0xFF)).push_back(';');
        }
        out.push_back('}');
    }
    out.append("\n\\f0\\fs").append(std::to_string(HalfPoints(frames.front().style.pixels))).append(" ");
    return out;
}

int CHtmlToRtf::ColorIndex(Argb color) {
    if (color == 0) return 0;
    const auto it = std::find(colors.begin(), colors.end(), color);
    if (it != colors.end()) return static_cast<int>(it - colors.begin()) + 1;
    colors.push_back(color);
    return static_cast<int>(colors.size());
}

void CHtmlToRtf::EmitStyle(const CharStyle& style) {
    if (style == emitted) return;
    if (style.bold != emitted.bold) body.append(style.bold ? "\\b " : "\\b0 ");
    if (style.italic != emitted.italic) body.append(style.italic ? "\\i " : "\\i0 ");
    if (style.underline != emitted.underline) body.append(style.underline ? "\\ul " : "\\ulnone ");
    if (style.mono != emitted.mono) body.append(style.mono ? "\\f1 " : "\\f0 ");
    if (style.pixels != emitted.pixels) {
        body.append("\\fs").append(std::to_string(HalfPoints(style.pixels))).append(" ");
    }
    if (style.color != emitted.color) body.append("\\cf").append(std::to_string(ColorIndex(style.color))).append(" ");
    emitted = style;
}

// Reads the markup at html[at] == '<': a tag, a comment or a declaration; a '<' that starts
// none of them is text. A tag left open at the end of the page is dropped.
void CHtmlToRtf::ReadTag(std::u16string_view html, size_t& at) {
    const std::u16string_view rest = html.substr(at);
    if (rest.starts_with(u"<!--")) {
        const size_t end = html.find(u"-->", at + 4);
        at = end == std::u16string_view::npos ? html.size() : end + 3;
        return;
    }
    const bool closing = rest.size() > 1 && rest[1] == u'/';
    const size_t nameAt = at + (closing ? 2 : 1);
    if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) {
        const size_t end = html.find(u'>', at);
        at = end == std::u16string_view::npos ? html.size() : end + 1;
        return;
    }
    if (nameAt >= html.size() || !IsAsciiLetter(html[nameAt])) {
        PutChar(u'<');
        ++at;
        return;
    }
    Tag tag;
    tag.closing = closing;
    size_t i = nameAt;
    while (i < html.size() && (IsAsciiLetter(html[i]) || (html[i] >= u'0' && html[i] <= u'9'))) {
        tag.name.push_back(static_cast<char>(LowerAscii(html[i])));
        ++i;
    }
    // Attributes: name, name=value, name="value", name='value'.
    while (i < html.size() && html[i] != u'>') {
        if (IsHtmlSpace(html[i]) || html[i] == u'/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < html.size() && !IsHtmlSpace(html[i]) && html[i] != u'=' && html[i] != u'>') {
            name.push_back(static_cast<char>(html[i] < 0x80 ? LowerAscii(html[i]) : u'?'));
            ++i;
        }
        std::u16string value;
        if (i < html.size() && html[i] == u'=') {
            ++i;
            const char16_t quote = i < html.size() && (html[i] == u'"' || html[i] == u'\'') ? html[i] : 0;
            if (quote != 0) ++i;
            const size_t from = i;
            while (i < html.size() && (quote != 0 ? html[i] != quote : !IsHtmlSpace(html[i]) && html[i] != u'>')) ++i;
            value = DecodeText(html.substr(from, i - from));
            if (quote != 0 && i < html.size()) ++i;
        }
        if (name == "class") tag.klass = value;
        if (name == "href") tag.href = value;
        if (name == "style") tag.style = value;
    }
    if (i >= html.size()) {
        at = html.size();
        return;
    }
    at = i + 1;
    if (tag.closing) {
        Close(tag.name);
    } else if (IsRawText(tag.name)) {
        SkipRawText(html, at, tag.name);
    } else {
        Open(tag);
    }
}

// The text of a <style>, <script>, <title> up to its end tag; a style's is the style sheet.
void CHtmlToRtf::SkipRawText(std::u16string_view html, size_t& at, const std::string& tag) {
    size_t end = at;
    for (; end < html.size(); ++end) {
        if (html[end] != u'<' || end + 1 >= html.size() || html[end + 1] != u'/') continue;
        size_t k = 0;
        while (k < tag.size() && end + 2 + k < html.size() && LowerAscii(html[end + 2 + k]) == tag[k]) ++k;
        if (k == tag.size()) break;
    }
    if (tag == "style") sheet.Parse(html.substr(at, end - at));
    const size_t close = html.find(u'>', end);
    at = close == std::u16string_view::npos ? html.size() : close + 1;
}

namespace {

// What a browser gives an element before any style sheet.
HtmlDeclarations DefaultsOf(const std::string& tag, int textPixels) {
    HtmlDeclarations out;
    static constexpr struct { const char* tag; int percent; } HEADINGS[] = {
        {"h1", 200}, {"h2", 150}, {"h3", 117}, {"h4", 100}, {"h5", 83}, {"h6", 67}};
    for (const auto& heading : HEADINGS) {
        if (tag != heading.tag) continue;
        out.bold = true;
        out.fontPixels = textPixels * heading.percent / 100;
        out.marginTop = out.marginBottom = textPixels * 2 / 3;
    }
    if (tag == "b" || tag == "strong" || tag == "th" || tag == "dt") out.bold = true;
    if (tag == "i" || tag == "em" || tag == "cite" || tag == "var") out.italic = true;
    if (tag == "code" || tag == "kbd" || tag == "samp" || tag == "tt" || tag == "pre") out.mono = true;
    if (tag == "pre") out.pre = true;
    if (tag == "p" || tag == "pre" || tag == "ul" || tag == "ol" || tag == "table" || tag == "blockquote") {
        out.marginTop = out.marginBottom = textPixels;
    }
    if (tag == "ul" || tag == "ol") out.paddingLeft = HTML_DEFAULT_LIST_PADDING;
    if (tag == "blockquote" || tag == "dd") out.marginLeft = HTML_DEFAULT_LIST_PADDING;
    if (tag == "a") out.color = HTML_LINK_COLOR;
    return out;
}

}  // namespace

// A new block closes the paragraph it would sit in, an item the item before it, a cell or
// row the one before it, as HTML leaves those ends out.
void CHtmlToRtf::CloseImplied(ElementKind kind) {
    for (size_t i = frames.size(); i-- > 1;) {
        const ElementKind open = frames[i].kind;
        if (open == ElementKind::INLINE) continue;
        const bool closes = (frames[i].tag == "p" && kind != ElementKind::INLINE && kind != ElementKind::CELL) ||
                            (open == ElementKind::ITEM && kind == ElementKind::ITEM) ||
                            (open == ElementKind::CELL && (kind == ElementKind::CELL || kind == ElementKind::ROW)) ||
                            (open == ElementKind::ROW && kind == ElementKind::ROW);
        if (closes) PopTo(i);
        // A row closes the cell and then the row it was in.
        if (!closes || open != ElementKind::CELL || kind != ElementKind::ROW) return;
    }
}

void CHtmlToRtf::Open(const Tag& tag) {
    if (tag.name == "br") return LineBreak();
    const ElementKind kind = KindOf(tag.name);
    if (tag.name == "hr") return BlockBoundary(options.textPixels / 2);
    if (IsVoid(tag.name)) return;
    CloseImplied(kind);
    if (frames.size() >= HTML_DEPTH_LIMIT) return;
    HtmlDeclarations look = DefaultsOf(tag.name, options.textPixels);
    look.Merge(sheet.For(tag.name, tag.klass));
    look.Merge(ParseDeclarations(tag.style));
    Frame frame;
    frame.tag = tag.name;
    frame.kind = kind;
    frame.style = Top().style;
    frame.pre = Top().pre;
    frame.lineHeightPercent = Top().lineHeightPercent;
    frame.indent = Top().indent + look.marginLeft.value_or(0) + look.paddingLeft.value_or(0);
    if (look.color) frame.style.color = *look.color;
    if (look.fontPixels) frame.style.pixels = std::clamp(*look.fontPixels, 1, 2000);
    if (look.bold) frame.style.bold = *look.bold;
    if (look.italic) frame.style.italic = *look.italic;
    if (look.mono) frame.style.mono = *look.mono;
    if (look.pre) frame.pre = *look.pre;
    if (look.lineHeightPercent) frame.lineHeightPercent = *look.lineHeightPercent;
    if (tag.name == "u" || tag.name == "ins") frame.style.underline = true;
    if (tag.name == "a" && !tag.href.empty()) {
        frame.href = tag.href;
        frame.style.underline = true;
    }
    if (tag.name == "body" && look.background) background = *look.background;
    frame.ordered = tag.name == "ol";
    frame.padding = look.paddingLeft.value_or(0);
    if (kind == ElementKind::ITEM) {
        for (size_t i = frames.size(); i-- > 1;) {
            if (frames[i].kind != ElementKind::LIST) continue;
            frame.items = ++frames[i].items;
            break;
        }
    }
    frame.marginBottom = look.marginBottom.value_or(0);
    if (kind == ElementKind::CELL) {
        // Cells a tab apart on their row's line.
        for (size_t i = frames.size(); i-- > 1;) {
            if (frames[i].kind != ElementKind::ROW) continue;
            if (frames[i].items++ > 0) {
                OpenParagraph();
                body.append("\\tab ");
                lastChar = 0;
                pendingSpace = false;
            }
            break;
        }
    } else if (kind != ElementKind::INLINE) {
        BlockBoundary(look.marginTop.value_or(0));
    }
    frames.push_back(std::move(frame));
    if (kind == ElementKind::ITEM) bulletPending = true;
    if (kind == ElementKind::PRE) {
        preStart = true;
        preNewlines = 0;
    }
}

void CHtmlToRtf::Close(const std::string& tag) {
    for (size_t i = frames.size(); i-- > 1;) {
        if (frames[i].tag == tag) return PopTo(i);
    }
}

// Ends the elements from frames[index] on, innermost first.
void CHtmlToRtf::PopTo(size_t index) {
    while (frames.size() > index) {
        const Frame& frame = frames.back();
        if (linkFrame == frames.size() - 1) CloseLink();
        const bool block = frame.kind != ElementKind::INLINE && frame.kind != ElementKind::CELL;
        const int margin = frame.marginBottom;
        if (frame.kind == ElementKind::PRE) preNewlines = 0;  // a line break before </pre> shows nothing
        frames.pop_back();
        if (block) BlockBoundary(margin);
    }
}


// Text up to the next '<'.
void CHtmlToRtf::Text(std::u16string_view html, size_t& at) {
    while (at < html.size() && html[at] != u'<') {
        const char16_t c = html[at];
        if (c == u'&') {
            size_t length = 0;
            if (const std::optional<uint32_t> decoded = ReadEntity(html, at, length)) {
                PutChar(*decoded);
                at += length;
                continue;
            }
        }
        size_t units = 1;
        const uint32_t code = CodePointAt(html, at, units);
        at += units;
        if (Top().pre) {
            if (code < 0x10000) {
                PutPreChar(static_cast<char16_t>(code));
            } else {
                PutChar(code);
            }
        } else if (IsHtmlSpace(c)) {
            PutSpace(c);
        } else {
            PutChar(code);
        }
    }
}

void CHtmlToRtf::PutSpace(char16_t c) {
    pendingSpace = true;
    if (c == u'\n') pendingBreak = true;
}

// Inside <pre>: spaces stay, line breaks become \line (the first right after <pre> and one
// right before </pre> excepted, as browsers drop them).
void CHtmlToRtf::PutPreChar(char16_t c) {
    if (c == u'\r') return;
    if (c == u'\n') {
        if (!preStart) ++preNewlines;
        preStart = false;
        return;
    }
    preStart = false;
    PutChar(c == u'\f' ? u' ' : c);
}

void CHtmlToRtf::PutChar(uint32_t c) {
    if (c < 0x20 && c != u'\t') return;
    OpenParagraph();
    for (; preNewlines > 0; --preNewlines) body.append("\\line ");
    // A space between two looks is written in the one before it: it never joins a link or
    // the look of the text it leads to.
    if (pendingSpace && lastChar != 0 && !(pendingBreak && IsWide(lastChar) && IsWide(c))) {
        body.push_back(' ');
        if (linkFrame != 0) links.back().text.push_back(u' ');
    }
    pendingSpace = pendingBreak = false;
    SyncLink();
    EmitStyle(Top().style);
    char16_t units[2];
    size_t count = 1;
    if (c >= 0x10000) {
        units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<char16_t>(c);
    }
    AppendRtfText(body, std::u16string_view(units, count));
    if (linkFrame != 0) links.back().text.append(units, count);
    lastChar = c;
    preStart = false;
}

void CHtmlToRtf::LineBreak() {
    OpenParagraph();
    CloseLink();
    for (; preNewlines > 0; --preNewlines) body.append("\\line ");
    body.append("\\line ");
    lastChar = 0;
    pendingSpace = pendingBreak = false;
}

// A block starts or ends: the paragraph before it ends, and margins between collapse into the
// larger one.
void CHtmlToRtf::BlockBoundary(int marginPixels) {
    CloseLink();
    if (paragraphOpen) needPar = true;
    paragraphOpen = false;
    pendingMargin = std::max(pendingMargin, marginPixels);
    pendingSpace = pendingBreak = false;
    lastChar = 0;
}

// Starts the paragraph text goes into, in the look of its innermost block; an item's marker
// hangs in its list's indent.
void CHtmlToRtf::OpenParagraph() {
    if (paragraphOpen) return;
    if (needPar) body.append("\\par\n");
    needPar = false;
    paragraphOpen = true;
    const Frame* item = nullptr;
    const Frame* list = nullptr;
    for (size_t i = frames.size(); i-- > 0 && list == nullptr;) {
        if (frames[i].kind == ElementKind::ITEM && item == nullptr) item = &frames[i];
        if (frames[i].kind == ElementKind::LIST && item != nullptr) list = &frames[i];
    }
    body.append("\\pard");
    if (pendingMargin > 0) body.append("\\sb").append(std::to_string(pendingMargin * RTF_TWIPS_PER_PIXEL));
    pendingMargin = 0;
    const int indent = std::clamp(Top().indent, -2000, 2000) * RTF_TWIPS_PER_PIXEL;
    if (indent != 0) body.append("\\li").append(std::to_string(indent));
    if (Top().lineHeightPercent > 0) {
        body.append("\\sl").append(std::to_string(Top().lineHeightPercent * RTF_LINE_MULTIPLE_UNIT / 100));
        body.append("\\slmult1");
    }
    if (item == nullptr || list == nullptr || !bulletPending) {
        body.push_back(' ');
        return;
    }
    // The marker hangs in the list's own indent, the text after it at the item's.
    const int hang = std::clamp(list->padding, 0, 2000) * RTF_TWIPS_PER_PIXEL;
    body.append("\\fi-").append(std::to_string(hang)).append("\\tx").append(std::to_string(indent)).push_back(' ');
    EmitStyle(item->style);
    if (list->ordered) {
        body.append(std::to_string(item->items)).push_back('.');
    } else {
        body.append("\\u8226?");
    }
    body.append("\\tab ");
    bulletPending = false;
}

// Text inside a link goes into a HYPERLINK field of the innermost link it is in; the field
// ends with the link, at a block's edge or at a line break.
void CHtmlToRtf::SyncLink() {
    size_t wanted = 0;
    for (size_t i = frames.size(); i-- > 1;) {
        if (frames[i].href.empty()) continue;
        wanted = i;
        break;
    }
    if (wanted == linkFrame) return;
    CloseLink();
    if (wanted == 0) return;
    std::u16string target;
    for (char16_t c : frames[wanted].href) {
        if (c == u'"') {
            target.append(u"%22");
        } else if (c >= 0x20) {
            target.push_back(c);
        }
    }
    if (options.linkFields) {
        body.append("{\\field{\\*\\fldinst{HYPERLINK \"");
        AppendRtfText(body, target);
        body.append("\"}}{\\fldrslt{");
    } else {
        body.push_back('{');
    }
    links.push_back(RtfLink{std::u16string(), frames[wanted].href});
    beforeLink = emitted;
    linkFrame = wanted;
}

void CHtmlToRtf::CloseLink() {
    if (linkFrame == 0) return;
    body.append(options.linkFields ? "}}}" : "}");
    if (beforeLink) emitted = *beforeLink;
    linkFrame = 0;
}

RtfPage HtmlToRtf(std::u16string_view html, const HtmlToRtfOptions& options) {
    CHtmlToRtf converter(options);
    return converter.Convert(html);
}

}  // namespace tavrin::ui
