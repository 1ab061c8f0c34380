#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/SvgPainter.h"

namespace tavrin::ui {
namespace {

TEST(SvgPainter, WritesTheDrawingAsSvgElements) {
    CSvgPainter svg({40, 20});
    svg.FillRect({0, 0, 40, 20}, 0xFFFEFEFEu);
    svg.FillRect({1, 2, 5, 6}, 0x80FF0000u);
    svg.FillRect({1, 2, 5, 6}, 0x00FF0000u);  // transparent: nothing
    svg.PushClip({0, 0, 20, 20});
    svg.DrawText({0, 0, 20, 20}, u"甲<&>", FontStyle{"Arial", 10, true}, 0xFF1565C0u,
                 {TextHAlign::Center, TextVAlign::Center, true});
    svg.PopClip();
    svg.PopClip();  // one more pop than pushes does nothing
    svg.DrawBorder({20, 0, 40, 20}, 1, 0x00C62828u);  // a border is opaque whatever its alpha
    svg.PushClip({0, 0, 1, 1});                    // left open: Finish closes it
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">\n"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#FEFEFE\"/>\n"
        "<rect x=\"1\" y=\"2\" width=\"4\" height=\"4\" fill=\"#FF0000\" fill-opacity=\"0.502\"/>\n"
        "<clipPath id=\"c0\"><rect x=\"0\" y=\"0\" width=\"20\" height=\"20\"/></clipPath>\n"
        "<g clip-path=\"url(#c0)\">\n"
        // One line of 10 px, 12 high, centred in 20: from y 4, its baseline 0.9 of the size lower.
        "<text font-family=\"Arial, Microsoft YaHei, WenQuanYi Micro Hei, sans-serif\" font-size=\"10\" "
        "font-weight=\"bold\" fill=\"#1565C0\" text-anchor=\"middle\"><tspan x=\"10\" y=\"13\">甲&lt;&amp;&gt;</tspan></text>\n"
        "</g>\n"
        "<rect x=\"20\" y=\"0\" width=\"20\" height=\"1\" fill=\"#C62828\"/>\n"
        "<rect x=\"20\" y=\"19\" width=\"20\" height=\"1\" fill=\"#C62828\"/>\n"
        "<rect x=\"20\" y=\"1\" width=\"1\" height=\"18\" fill=\"#C62828\"/>\n"
        "<rect x=\"39\" y=\"1\" width=\"1\" height=\"18\" fill=\"#C62828\"/>\n"
        "<clipPath id=\"c1\"><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></clipPath>\n"
        "<g clip-path=\"url(#c1)\">\n"
        "</g>\n"
        "</svg>\n";
    EXPECT_EQ(svg.Finish(), expected);
}

TEST(SvgPainter, LinesAndAlignments) {
    struct Row {
        TextFormat format;
        std::u16string text;
        std::string expected;  // the text element's positions
        const char* note;
    } rows[] = {
        {{TextHAlign::Left, TextVAlign::Top, true}, u"a", "text-anchor=\"start\"><tspan x=\"0\" y=\"9\">a</tspan>",
         "top left: the baseline 0.9 of the size down"},
        {{TextHAlign::Right, TextVAlign::Bottom, true}, u"a", "text-anchor=\"end\"><tspan x=\"30\" y=\"27\">a</tspan>",
         "bottom right: the line of 12 from 30 - 12, its baseline 9 lower"},
        {{TextHAlign::Left, TextVAlign::Top, false}, u"a\nb", "<tspan x=\"0\" y=\"9\">a</tspan><tspan x=\"0\" y=\"21\">b</tspan>",
         "a line break starts a line 1.2 sizes lower"},
        {{TextHAlign::Left, TextVAlign::Top, true}, u"a\u0001b", "<tspan x=\"0\" y=\"9\">ab</tspan>",
         "a control character XML cannot hold is left out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CSvgPainter svg({30, 30});
        svg.DrawText({0, 0, 30, 30}, row.text, FontStyle{"Arial", 10}, 0xFF000000u, row.format);
        const std::string document = svg.Finish();
        EXPECT_NE(document.find(row.expected), std::string::npos) << document;
    }
}

}  // namespace
}  // namespace tavrin::ui
