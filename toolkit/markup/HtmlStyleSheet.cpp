/*
 * Turns a small subset of CSS into declarations for an element. Parse strips comments, cuts the
 * sheet into selector lists and bodies, and stores one rule for each selector it understands; For
 * then merges the rules that match a tag and its classes, weakest first. Inline declarations take
 * the same path from ParseDeclarations into ApplyDeclaration, which picks a value parser by
 * property. Value parsers answer nothing for input they do not support, and Merge copies only
 * fields that hold a value, so an unstated property never hides a stated one. The text is handled
 * as UTF-8 internally, mostly through views into strings that must outlive them.
 */
#include "toolkit/markup/HtmlStyleSheet.h"

#include <algorithm>
#include <charconv>

#include "base/Utf.h"
#include "toolkit/core/AttributeParse.h"

namespace tavrin::ui {
namespace {

bool IsCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Drops /* ... */ comments; an unclosed one runs to the end.
std::string WithoutComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    size_t at = 0;
    while (at < css.size()) {
        const size_t open = css.find("/*", at);
        if (open == std::string_view::npos) {
            out.append(css.substr(at));
            break;
        }
        out.append(css.substr(at, open - at));
        const size_t close = css.find("*/", open + 2);
        if (close == std::string_view::npos) break;
        at = close + 2;
    }
    return out;
}

// A whole number of a length's pixels: "12px", "0", "1.5px" (rounded); nothing for other units.
std::optional<int> ParsePixels(std::string_view value) {
    // from_chars does not skip leading blanks, so the value has to be trimmed first.
    value = Trim(value);
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The bounds keep huge lengths away from the int conversion below.
    if (error != std::errc() || number < -10000 || number > 10000) return std::nullopt;
    const std::string_view unit = value.substr(static_cast<size_t>(end - value.data()));
    // A bare number passes only when it is zero: "0" is a length, "12" and "12em" are not.
    if (unit != "px" && !(unit.empty() && number == 0)) return std::nullopt;
    // The cast cuts towards zero, so half is added away from zero first: 1.5 becomes 2 and -1.5
    // becomes -2.
    return static_cast<int>(number < 0 ? number - 0.5 : number + 0.5);
}

// "150%" or the multiplier "1.5" as a percentage.
std::optional<int> ParsePercent(std::string_view value) {
    value = Trim(value);
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The limit applies to the number as written, before a multiplier is scaled by 100. Zero and
    // negative line heights are refused.
    if (error != std::errc() || number <= 0 || number > 1000) return std::nullopt;
    const std::string_view unit = value.substr(static_cast<size_t>(end - value.data()));
    if (unit == "%") return static_cast<int>(number + 0.5);
    if (unit.empty()) return static_cast<int>(number * 100 + 0.5);
    return std::nullopt;
}

// The parts are views into text, so the string behind it must live as long as the result is used.
// Runs of blanks yield no empty parts.
std::vector<std::string_view> SplitSpaces(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsCssSpace(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !IsCssSpace(text[end])) ++end;
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end;
    }
    return parts;
}

// margin: one to four lengths, top right bottom left as CSS repeats them.
void ParseMargin(std::string_view value, HtmlDeclarations& into) {
    const std::vector<std::string_view> parts = SplitSpaces(value);
    if (parts.empty() || parts.size() > 4) return;
    std::optional<int> sides[4];
    for (size_t i = 0; i < parts.size(); ++i) {
        // "auto" counts as 0. A length in another unit leaves its side without a value while the
        // other sides are still used.
        sides[i] = parts[i] == "auto" ? std::optional<int>(0) : ParsePixels(parts[i]);
    }
    const size_t n = parts.size();
    into.marginTop = sides[0];
    into.marginBottom = n >= 3 ? sides[2] : sides[0];
    // The left side falls back to the right one, then to the top. "10px 20px" gives top 10, bottom
    // 10, left 20; "1px 2px 3px 4px" gives top 1, bottom 3, left 4. The right side itself is not
    // stored.
    into.marginLeft = n == 4 ? sides[3] : (n >= 2 ? sides[1] : sides[0]);
}

std::optional<bool> ParseWeight(std::string_view value) {
    if (value == "bold" || value == "bolder") return true;
    if (value == "normal" || value == "lighter") return false;
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must fill the whole value, so "700px" is refused.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    // Numeric weights collapse to two states: 600 and above is bold, 500 is not.
    return number >= 600;
}

// Expects the property name already in lower case and both parts trimmed, as ParseDeclarationsUtf8
// passes them. Properties not listed here are ignored.
void ApplyDeclaration(std::string_view property, std::string_view value, HtmlDeclarations& into) {
    const std::string lower = ToLowerAscii(value);
    if (property == "color") {
        into.color = ParseCssColor(Utf8ToUtf16(lower));
    } else if (property == "background-color" || property == "background") {
        // The shorthand is read only as a plain colour; a value with further parts, such as an
        // image, yields none.
        into.background = ParseCssColor(Utf8ToUtf16(lower));
    } else if (property == "font-size") {
        into.fontPixels = ParsePixels(lower);
    } else if (property == "font-weight") {
        into.bold = ParseWeight(lower);
    } else if (property == "font-style") {
        if (lower == "italic" || lower == "oblique") into.italic = true;
        if (lower == "normal") into.italic = false;
    } else if (property == "font-family") {
        // Looks for the generic family anywhere in the list, so "courier, monospace" is fixed
        // pitch while a list without it stores false.
        into.mono = lower.find("monospace") != std::string::npos;
    } else if (property == "white-space") {
        into.pre = lower == "pre" || lower == "pre-wrap" || lower == "pre-line" || lower == "break-spaces";
    } else if (property == "margin") {
        ParseMargin(lower, into);
    } else if (property == "margin-top") {
        into.marginTop = ParsePixels(lower);
    } else if (property == "margin-bottom") {
        into.marginBottom = ParsePixels(lower);
    } else if (property == "margin-left") {
        into.marginLeft = ParsePixels(lower);
    } else if (property == "padding-left") {
        into.paddingLeft = ParsePixels(lower);
    } else if (property == "line-height") {
        into.lineHeightPercent = ParsePercent(lower);
    }
}

HtmlDeclarations ParseDeclarationsUtf8(std::string_view text) {
    HtmlDeclarations out;
    size_t at = 0;
    // The bound includes the end of the text: a last declaration without a semicolon is handled,
    // and after a trailing one the final pass sees an empty item without a colon and skips it.
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(at, end - at);
        // Splits at the first colon, so later colons stay in the value.
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            ApplyDeclaration(ToLowerAscii(Trim(item.substr(0, colon))), Trim(item.substr(colon + 1)), out);
        }
        at = end + 1;
    }
    return out;
}

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so names outside ASCII are accepted
// whole. The cast is needed because char may be signed.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsName(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsNameChar); }

// "tag", ".class" or "tag.class"; false for any other selector.
bool ParseSelector(std::string_view selector, std::string& tag, std::string& klass) {
    selector = Trim(selector);
    const size_t dot = selector.find('.');
    // With no dot this takes the whole selector, since substr accepts npos as a length.
    const std::string_view tagPart = selector.substr(0, dot);
    const std::string_view classPart = dot == std::string_view::npos ? std::string_view() : selector.substr(dot + 1);
    if (!tagPart.empty() && !IsName(tagPart)) return false;
    // A dot needs a name behind it, so "p." fails; "a.b.c" fails too, because a dot is not a name
    // character.
    if (dot != std::string_view::npos && !IsName(classPart)) return false;
    // Catches the empty piece left by a trailing comma, as in "h1, {".
    if (tagPart.empty() && classPart.empty()) return false;
    // Tags are folded to lower case but classes keep theirs, so ".Note" does not match the class
    // "note". The outputs are written only on success.
    tag = ToLowerAscii(tagPart);
    klass = std::string(classPart);
    return true;
}

bool HasClass(std::u16string_view classes, const std::string& klass) {
    // Kept in a local because the names from SplitSpaces point into it.
    const std::string all = Utf16ToUtf8(classes);
    for (std::string_view name : SplitSpaces(all)) {
        if (name == klass) return true;
    }
    return false;
}

}  // namespace

void HtmlDeclarations::Merge(const HtmlDeclarations& other) {
    auto take = [](auto& mine, const auto& theirs) {
        // Tests whether a value is present, not whether it is true: a font-weight of normal holds
        // false and still overrides an earlier bold.
        if (theirs) mine = theirs;
    };
    take(color, other.color);
    take(background, other.background);
    take(fontPixels, other.fontPixels);
    take(bold, other.bold);
    take(italic, other.italic);
    take(mono, other.mono);
    take(pre, other.pre);
    take(marginTop, other.marginTop);
    take(marginBottom, other.marginBottom);
    take(marginLeft, other.marginLeft);
    take(paddingLeft, other.paddingLeft);
    take(lineHeightPercent, other.lineHeightPercent);
}

HtmlDeclarations ParseDeclarations(std::u16string_view text) { return ParseDeclarationsUtf8(Utf16ToUtf8(text)); }

std::optional<Argb> ParseCssColor(std::u16string_view value) {
    // The converted string lives to the end of this statement, long enough for the trimmed view to
    // be lowered into text.
    const std::string text = ToLowerAscii(Trim(Utf16ToUtf8(value)));
    struct Named {
        const char* name;
        Argb rgb;
    };
    static constexpr Named NAMES[] = {{"black", 0x000000}, {"white", 0xFFFFFF}, {"gray", 0x808080},
                                      {"grey", 0x808080},  {"silver", 0xC0C0C0}, {"red", 0xFF0000},
                                      {"maroon", 0x800000}, {"green", 0x008000}, {"blue", 0x0000FF},
                                      {"navy", 0x000080}};
    for (const Named& named : NAMES) {
        if (text == named.name) return COLOR_ALPHA_MASK | named.rgb;
    }
    // The length includes the hash sign, so only the three and six digit forms go on. This also
    // guards the read of text[0] against an empty value.
    if (text.size() != 4 && text.size() != 7) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    Argb rgb = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (digit < 0) return std::nullopt;
        const Argb nibble = static_cast<Argb>(digit);
        // In the short form each digit is doubled: "#1a2" goes through 0x11 and 0x11AA to
        // 0x11AA22. The long form shifts in one digit at a time.
        rgb = text.size() == 4 ? (rgb << 8) | (nibble << 4) | nibble : (rgb << 4) | nibble;
    }
    return COLOR_ALPHA_MASK | rgb;
}

// Appends to the rules already held, so in a tie between equal selectors a sheet parsed later
// wins.
void CHtmlStyleSheet::Parse(std::u16string_view css) {
    const std::string text = WithoutComments(Utf16ToUtf8(css));
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open + 1);
        // A body left open runs to the end of the sheet, and its declarations still count.
        if (close == std::string::npos) close = text.size();
        const std::string_view selectors = std::string_view(text).substr(at, open - at);
        const HtmlDeclarations declarations =
            ParseDeclarationsUtf8(std::string_view(text).substr(open + 1, close - open - 1));
        size_t from = 0;
        while (from <= selectors.size()) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string_view::npos) comma = selectors.size();
            Rule rule;
            // Each selector stands alone: "h1, a:hover, .note" stores rules for h1 and .note and
            // skips the middle one.
            if (ParseSelector(selectors.substr(from, comma - from), rule.tag, rule.klass)) {
                rule.declarations = declarations;
                rules.push_back(std::move(rule));
            }
            from = comma + 1;
        }
        at = close + 1;
    }
}

// The tag is compared exactly with the lowered rule tags, so pass it in lower case. With no
// matching rule the result is empty.
HtmlDeclarations CHtmlStyleSheet::For(std::string_view tag, std::u16string_view classes) const {
    HtmlDeclarations out;
    // Specificity: a tag alone, a class alone, then both.
    for (int level = 0; level < 3; ++level) {
        // Within a level rules are merged in sheet order, so the later one wins; a higher level
        // wins wherever it stands. With "p.note" red and a later ".note" blue, a p of class note
        // gets blue at level 1 and ends red at level 2.
        for (const Rule& rule : rules) {
            const int ruleLevel = rule.klass.empty() ? 0 : (rule.tag.empty() ? 1 : 2);
            if (ruleLevel != level) continue;
            if (!rule.tag.empty() && rule.tag != tag) continue;
            if (!rule.klass.empty() && !HasClass(classes, rule.klass)) continue;
            out.Merge(rule.declarations);
        }
    }
    return out;
}

}  // namespace tavrin::ui
