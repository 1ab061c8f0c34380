// The own HTML pages as RTF for the rich-text view of a platform without a browser engine.
#include <gtest/gtest.h>

#include <string>

#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "toolkit/markup/HtmlStyleSheet.h"
#include "toolkit/markup/HtmlToRtf.h"
#include "toolkit/resources/ResourceRegistry.h"

namespace tavrin::ui {
namespace {

// A whole document as the default options write it: the two faces, the colour table when
// there is one, the text at 13 px (10 pt, \fs20), then the body.
std::string Document(const std::string& colorTable, const std::string& body) {
    return "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 Microsoft YaHei;}"
           "{\\f1\\fmodern\\fcharset134 SimSun;}}" +
           colorTable + "\n\\f0\\fs20 " + body + "}";
}

// Runs with the default options and keeps only the RTF. The tests of the background and the link
// list call HtmlToRtf themselves, since those parts of the result are dropped here.
std::string Convert(const char* html) { return HtmlToRtf(Utf8ToUtf16(html)).rtf; }

// One conversion and what it must give. An empty colorTable means that no table may be written at
// all, so a colour that is not used must not show up in the header.
struct Row {
    const char* html;
    const char* colorTable;
    const char* body;
    const char* note;
};

// EXPECT_EQ rather than an ASSERT lets the later rows run after one has failed. The trace names
// the failed row by its note, and the page itself is printed with it.
void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Convert(row.html), Document(row.colorTable, row.body)) << row.html;
    }
}

// A paragraph's default margin is one line of text: 13 px, 195 twips.
TEST(HtmlToRtf, TextAndParagraphs) {
    RunRows({
        {"<p>Hello</p>", "", "\\pard\\sb195 Hello", "one paragraph"},
        {"<p>a</p><p>b</p>", "", "\\pard\\sb195 a\\par\n\\pard\\sb195 b", "margins between collapse"},
        {"<p>  a \n\t b  </p>", "", "\\pard\\sb195 a b", "white space collapses, ends trimmed"},
        {"<p>\xE4\xB8\xAD\n\xE6\x96\x87</p>", "", "\\pard\\sb195 \\u20013?\\u25991?",
         "a source line break between Chinese characters is no space"},
        {"<p>\xE4\xB8\xAD \xE6\x96\x87</p>", "", "\\pard\\sb195 \\u20013? \\u25991?", "a written space stays"},
        {"<p>{\\}</p>", "", "\\pard\\sb195 \\{\\\\\\}", "RTF's specials escaped"},
        {"<p>&lt;&amp;&gt;&#20013;&#x6587;&bogus;&#0;</p>", "",
         "\\pard\\sb195 <&>\\u20013?\\u25991?&bogus;\\u-3?", "references; a null one is U+FFFD"},
        {"<p>&#x1F600;\xF0\x9F\x98\x80</p>", "", "\\pard\\sb195 \\u-10179?\\u-8704?\\u-10179?\\u-8704?",
         "above the BMP: both surrogates, signed"},
        {"<p>a<br>b<br/>c</p>", "", "\\pard\\sb195 a\\line b\\line c", "line breaks"},
        {"a < b", "", "\\pard a < b", "a '<' that opens no tag is text; text outside any block"},
        {"<!DOCTYPE html><html><head><title>T</title><meta charset=\"utf-8\"></head>"
         "<body><!-- <p>no</p> --><p>x</p></body></html>",
         "", "\\pard\\sb195 x", "the head, the title and comments show nothing"},
        {"<p>a<b", "", "\\pard\\sb195 a", "a tag cut off at the end is dropped"},
        {"<p>a</div>b</p>", "", "\\pard\\sb195 ab", "an end tag of nothing open is ignored"},
    });
}

// Only a change of look is written: <i> and <em> side by side share one \i, and a look still on at
// the end of the paragraph is not switched off. A link's underline and colour sit inside a group
// of their own, so closing the group restores the look before it. Colour numbers start at 1, as
// the table opens with an empty entry.
TEST(HtmlToRtf, InlineLooks) {
    RunRows({
        {"<p>a<b>b</b>c</p>", "", "\\pard\\sb195 a\\b b\\b0 c", "bold"},
        {"<p><strong>s</strong><i>i</i><em>e</em><u>u</u></p>", "",
         "\\pard\\sb195 \\b s\\b0 \\i ie\\i0 \\ul u", "strong, italic, em and underline"},
        {"<p>x <code>--help</code> y</p>", "", "\\pard\\sb195 x \\f1 --help \\f0 y",
         "code in the monospace face; the spaces around it stay"},
        {"<p><a href=\"https://example.org/a?b=1&amp;c\">\xE5\xB8\xAE\xE5\x8A\xA9</a> x</p>",
         "{\\colortbl ;\\red0\\green0\\blue238;}",
         "\\pard\\sb195 {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a?b=1&c\"}}"
         "{\\fldrslt{\\ul \\cf1 \\u24110?\\u21161?}}} x",
         "a link is a HYPERLINK field; after it the look is the paragraph's again"},
        {"<p><a href='x\"y'>L</a><br><a>no</a></p>", "{\\colortbl ;\\red0\\green0\\blue238;}",
         "\\pard\\sb195 {\\field{\\*\\fldinst{HYPERLINK \"x%22y\"}}{\\fldrslt{\\ul \\cf1 L}}}\\line \\cf1 no",
         "a quote in the target is escaped; an anchor without href links nothing"},
    });
}

// Lists indent 40 px (600 twips) unless the page says otherwise; the marker hangs in it.
TEST(HtmlToRtf, BlocksListsAndTables) {
    // Each list level adds 600 to \li while \fi stays at -600, so the marker of a nested item
    // starts at 1200 - 600 = 600. The list's own margin comes before its first item only. Font
    // sizes are half points, pixels times 1.5, so the 26 px heading is \fs39. After the heading
    // the larger margin wins: 195 over 120. The rule leaves 6 px, \sb90, above the text after it.
    RunRows({
        {"<ul><li>a</li><li>b</li></ul>", "",
         "\\pard\\sb195\\li600\\fi-600\\tx600 \\u8226?\\tab a\\par\n\\pard\\li600\\fi-600\\tx600 \\u8226?\\tab b",
         "bullets"},
        {"<ol><li>a<li>b</ol>", "",
         "\\pard\\sb195\\li600\\fi-600\\tx600 1.\\tab a\\par\n\\pard\\li600\\fi-600\\tx600 2.\\tab b",
         "numbers; an item ends at the next"},
        {"<ul><li>a<ul><li>b</li></ul></li></ul>", "",
         "\\pard\\sb195\\li600\\fi-600\\tx600 \\u8226?\\tab a\\par\n"
         "\\pard\\sb195\\li1200\\fi-600\\tx1200 \\u8226?\\tab b",
         "a list inside an item indents again"},
        {"<pre>\n a  b\n\nc\n</pre>", "", "\\pard\\sb195 \\f1  a  b\\line \\line c",
         "pre keeps spaces and breaks, less the first and the last break"},
        {"<h1>T</h1><p>x</p>", "",
         "\\pard\\sb120 \\b \\fs39 T\\par\n\\pard\\sb195 \\b0 \\fs20 x",
         "a heading: bold at twice the size (26 px, \\fs39), its margin 8 px"},
        {"<table><tr><th>a</th><td>b</td></tr><tr><td>c</td></tr></table>", "",
         "\\pard\\sb195 \\b a\\tab \\b0 b\\par\n\\pard c", "a row a paragraph, cells a tab apart"},
        {"<p>a<hr>b</p>", "", "\\pard\\sb195 a\\par\n\\pard\\sb90 b", "a rule ends the paragraph"},
    });
}

// Colours are numbered by first use in the text, not by their place in the sheet: the span's green
// is \cf1 though its rule comes last. Margins that meet give the larger one, so the list's 2 px
// and the item's 3 px make \sb45. A 150% line height is \sl360, as 240 is a single line under
// \slmult1. The body's 16 px changes the font to \fs24 but leaves the paragraph margin at 195.
TEST(HtmlToRtf, StyleSheetRules) {
    RunRows({
        {"<style>p { color: #123456 } .x { font-weight: bold }</style><p>a<span class=\"y x\">b</span></p>",
         "{\\colortbl ;\\red18\\green52\\blue86;}", "\\pard\\sb195 \\cf1 a\\b b", "a tag rule and a class rule"},
        {"<style>span { color: red } .k { color: #00f } span.k { color: #0f0 }</style>"
         "<p><span class=\"k\">a</span><b class=\"k\">b</b></p>",
         "{\\colortbl ;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}", "\\pard\\sb195 \\cf1 a\\b \\cf2 b",
         "tag.class over .class over tag, whatever the order"},
        {"<style>/* p { color: red } */ ul { margin: 2px 0 4px 0; padding-left: 18px } "
         "li { margin: 3px 0 } div p, a:hover { color: red }</style><ul><li>a</li><li>b</li></ul>",
         "",
         "\\pard\\sb45\\li270\\fi-270\\tx270 \\u8226?\\tab a\\par\n"
         "\\pard\\sb45\\li270\\fi-270\\tx270 \\u8226?\\tab b",
         "margins and padding; comments and other selectors are skipped"},
        {"<style>body { font-size: 16px; line-height: 150%; margin: 0 10px }</style><body><p>a</p></body>", "",
         "\\pard\\sb195\\li150\\sl360\\slmult1 \\fs24 a", "the body's size, line height and side margin"},
        {"<p style=\"font-size: 20px; font-family: 'X Mono', monospace\">a</p>", "",
         "\\pard\\sb195 \\f1 \\fs30 a", "a style attribute"},
        {"<style>.p { white-space: pre }</style><div class=\"p\">a  b\nc</div>", "",
         "\\pard a  b\\line c", "white-space: pre"},
    });
}

TEST(HtmlToRtf, TheBodysBackgroundIsHandedOut) {
    struct BackgroundRow {
        const char* html;
        // Alpha first, then red, green and blue. A colour that was read has alpha FF, so 0 can
        // mean "none" without being mistaken for black. With three digits each is doubled: #abc
        // becomes AABBCC.
        Argb expected;
        const char* note;
    } rows[] = {
        {"<style>body { background-color: #fefefe }</style><body>x</body>", 0xFFFEFEFEu, "from the sheet"},
        {"<body style=\"background: #abc\">x</body>", 0xFFAABBCCu, "three digits"},
        {"<body>x</body>", 0u, "none"},
        {"<style>p { background-color: #fff }</style><p>x</p>", 0u, "only the body's counts"},
    };
    for (const BackgroundRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(HtmlToRtf(Utf8ToUtf16(row.html)).background, row.expected);
    }
}

// With linkFields off the HYPERLINK field goes, but the group around the underline and colour
// stays, so " y" returns to the paragraph's look. The colour table is still needed for \cf1.
TEST(HtmlToRtf, LinksWithoutFieldsAreTheirTextInTheirOwnLook) {
    HtmlToRtfOptions options;
    options.linkFields = false;
    EXPECT_EQ(HtmlToRtf(u"<p>x <a href=\"https://a.example/\">L</a> y</p>", options).rtf,
              Document("{\\colortbl ;\\red0\\green0\\blue238;}", "\\pard\\sb195 x {\\ul \\cf1 L} y"));
}

TEST(HtmlToRtf, LinksAreListedWithTheirTextAndTarget) {
    struct LinkRow {
        const char* html;
        // Links in the order of the page, as text and target. Markup inside a link does not split
        // its text ("A " and "b" give "A b"), but a block does, and then both pieces carry the
        // same target.
        std::vector<RtfLink> expected;
        const char* note;
    } rows[] = {
        {"<p><a href=\"https://a.example/\">A <b>b</b></a> c <a href=\"#x\">d</a></p>",
         {{u"A b", u"https://a.example/"}, {u"d", u"#x"}}, "two links, markup inside one"},
        {"<a href=\"https://a.example/\">x<p>y</p></a>", {{u"x", u"https://a.example/"}, {u"y", u"https://a.example/"}},
         "a block inside a link breaks it in two"},
        {"<p><a name=\"top\">t</a></p>", {}, "an anchor without href"},
    };
    for (const LinkRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(HtmlToRtf(Utf8ToUtf16(row.html)).links, row.expected);
    }
}

TEST(HtmlToRtf, FacesAndSizeFollowTheOptions) {
    HtmlToRtfOptions options;
    options.textFace = "WenQuanYi Micro Hei";
    options.monoFace = "\xE5\xAE\x8B{";  // a non-ASCII name with a special
    options.textPixels = 16;
    EXPECT_EQ(HtmlToRtf(u"<p>a</p>", options).rtf,
              "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 WenQuanYi Micro Hei;}"
              "{\\f1\\fmodern\\fcharset134 \\u23435?\\{;}}\n\\f0\\fs24 \\pard\\sb240 a}");
}

// Groups balance and every byte is ASCII, which is what a reader of the RTF relies on.
bool IsWellFormedRtf(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // the test below would never catch it.
        const auto c = static_cast<unsigned char>(rtf[i]);
        if (c >= 0x80) return false;
        // Stepping over the character after a backslash keeps \{ and \} out of the count. For a
        // control word such as \par only the first letter is skipped, and the rest counts as plain
        // characters.
        if (c == '\\') {
            ++i;  // the escaped character or a control word's first letter
        } else if (c == '{') {
            // The depth drops only in the next branch, where the && evaluates --depth just for a
            // "}". A group closed before it was opened fails at once, even if a later "{" would
            // even out the total.
            ++depth;
        } else if (c == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

TEST(HtmlToRtf, EveryCutOfTheOwnHelpPageConvertsToWellFormedRtf) {
    const CResourceRegistry resources(skin::ProgramResources());
    const std::span<const unsigned char> page = resources.Find(skin::RESOURCE_TYPE_HELP, skin::RESOURCE_ID_HELP);
    // The resource is raw bytes, taken as UTF-8. The length is passed along, so nothing depends on
    // a terminating zero.
    const std::u16string html = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(page.data()), page.size()));
    // Guards the loop below: on an empty page it would run no cuts and the test would pass without
    // having checked anything.
    ASSERT_GT(html.size(), 1000u);
    const std::string whole = HtmlToRtf(html).rtf;
    EXPECT_TRUE(IsWellFormedRtf(whole));
    // The title, 使用帮助 (U+4F7F U+7528 U+5E2E U+52A9), is text of the page.
    EXPECT_NE(whole.find("\\u20351?\\u29992?\\u24110?\\u21161?"), std::string::npos);
    // Cuts are taken every 37 UTF-16 units, starting with the empty page, so they can fall inside
    // tags, references and style rules as well as in text. The whole page is checked above, since
    // cut stays below its length.
    for (size_t cut = 0; cut < html.size(); cut += 37) {
        SCOPED_TRACE(cut);
        // ASSERT ends the test at the first bad cut, as one fault would likely repeat over many of
        // them. The trace gives its position.
        ASSERT_TRUE(IsWellFormedRtf(HtmlToRtf(std::u16string_view(html).substr(0, cut)).rtf));
    }
}

TEST(HtmlToRtf, HostileMarkupStaysWellFormed) {
    struct HostileRow {
        // UTF-16 here, not UTF-8 as in the other tables, because the row with unpaired surrogates
        // could not be written as valid UTF-8.
        std::u16string html;
        const char* note;
    } rows[] = {
        {std::u16string(20000, u'<'), "only opening brackets"},
        {[] {
             std::u16string deep;
             // 5000 rounds give 15000 start tags and no end tag, so the converter has to cope with
             // the depth and close the groups it opened by itself.
             for (int i = 0; i < 5000; ++i) deep += u"<a href=x><li><b>";
             return deep + u"x";
         }(),
         "nesting far past any page"},
        {u"<p class=\"unterminated>text", "an attribute quote never closed"},
        {u"<style>p{color:#zzzzzz;font-size:99999999999px;margin:1px 2px 3px 4px 5px}", "a style never closed"},
        {u"&#99999999999999999999;&#x;&#;&", "references out of range and cut off"},
        {std::u16string(u"\xD800<p>\xDC00\xDFFF\xD83D"), "unpaired surrogates"},
        {u"</p></li></ul></pre></a></table>", "only end tags"},
        {u"<pre><a href=y>\n\n</a></pre>\n\n", "a link holding only breaks"},
    };
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.note);
        // Only the form of the output is checked. What text such markup should give is left open.
        EXPECT_TRUE(IsWellFormedRtf(HtmlToRtf(row.html).rtf));
    }
}

TEST(HtmlStyleSheet, Colours) {
    struct ColorRow {
        const char* value;
        // No value means that the text is not a colour the parser reads, which keeps it apart from
        // any colour, black included.
        std::optional<Argb> expected;
        const char* note;
    } rows[] = {
        {"#164976", 0xFF164976u, "six digits"},
        {"#ABC", 0xFFAABBCCu, "three digits, upper case"},
        {" Navy ", 0xFF000080u, "a name, spaces around"},
        {"#12345", std::nullopt, "five digits"},
        {"#12345g", std::nullopt, "not hex"},
        {"rgb(1,2,3)", std::nullopt, "functions are not read"},
        {"", std::nullopt, "empty"},
    };
    for (const ColorRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ParseCssColor(Utf8ToUtf16(row.value)), row.expected);
    }
}

TEST(HtmlStyleSheet, MarginShorthandAndLengths) {
    struct MarginRow {
        const char* declarations;
        // No value means that the declarations leave that side alone. Sides are judged one by one,
        // so "1em 2px" loses top and bottom but keeps left at 2, while five values void the whole
        // shorthand. The right margin is not compared.
        std::optional<int> top, bottom, left;
        const char* note;
    } rows[] = {
        {"margin: 4px", 4, 4, 4, "one value: all sides"},
        {"margin: 4px 0", 4, 4, 0, "two: vertical, horizontal"},
        {"margin: 1px 2px 3px", 1, 3, 2, "three: top, sides, bottom"},
        {"margin: 1px 2px 3px 4px", 1, 3, 4, "four"},
        {"margin: 1em 2px", std::nullopt, std::nullopt, 2, "ems are not read"},
        {"margin: 1px 2px 3px 4px 5px", std::nullopt, std::nullopt, std::nullopt, "five values: none"},
        {"MARGIN-TOP: 2.6px; margin-left:auto", 3, std::nullopt, std::nullopt, "rounded; auto left alone"},
    };
    for (const MarginRow& row : rows) {
        SCOPED_TRACE(row.note);
        const HtmlDeclarations d = ParseDeclarations(Utf8ToUtf16(row.declarations));
        EXPECT_EQ(d.marginTop, row.top);
        EXPECT_EQ(d.marginBottom, row.bottom);
        EXPECT_EQ(d.marginLeft, row.left);
    }
}

}  // namespace
}  // namespace tavrin::ui
