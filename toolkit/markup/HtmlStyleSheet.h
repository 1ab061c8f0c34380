// The plain style sheet of the program's own HTML pages: rules whose selector is a tag, a class
// or tag.class, with the few properties the rich-text conversion keeps (HtmlToRtf.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// What one rule or a style attribute says; each property is unset where it says nothing.
// Lengths are CSS pixels.
struct HtmlDeclarations {
    std::optional<Argb> color;       // opaque
    std::optional<Argb> background;  // opaque
    std::optional<int> fontPixels;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> mono;        // a monospace family
    std::optional<bool> pre;         // white-space keeps spaces and line breaks
    std::optional<int> marginTop;
    std::optional<int> marginBottom;
    std::optional<int> marginLeft;
    std::optional<int> paddingLeft;
    std::optional<int> lineHeightPercent;

    // Takes every property `other` sets.
    void Merge(const HtmlDeclarations& other);
};

// "prop: value; ..." as a style attribute holds it. Unknown properties and values are skipped.
HtmlDeclarations ParseDeclarations(std::u16string_view text);

// "#rgb", "#rrggbb" or one of a few colour names, as an opaque colour; nothing otherwise.
std::optional<Argb> ParseCssColor(std::u16string_view value);

class CHtmlStyleSheet {
public:
    // Adds the rules of a <style> element's text. Rules with any other selector (descendants,
    // pseudo-classes, ids, several classes) are skipped whole.
    void Parse(std::u16string_view css);
    // What the rules say of an element (a lower-case tag name, its class attribute), the less
    // specific first so the more specific win: tag, then .class, then tag.class, each in the
    // order written.
    HtmlDeclarations For(std::string_view tag, std::u16string_view classes) const;

private:
    struct Rule {
        std::string tag;    // empty: any
        std::string klass;  // empty: none asked
        HtmlDeclarations declarations;
    };
    std::vector<Rule> rules;
};

}  // namespace tavrin::ui
