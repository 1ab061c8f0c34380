// Attribute value syntax and the markup builder.
#include <gtest/gtest.h>

#include "tests/toolkit/TestSupport.h"
#include "toolkit/core/AttributeParse.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/controls/WebBrowser.h"

namespace tavrin::ui {
namespace {

TEST(AttributeParse, RectsReadWhatTheyCanAndZeroTheRest) {
    struct Row {
        const char* value;
        Rect expected;
    } rows[] = {
        {"4,4,6,6", {4, 4, 6, 6}},
        {"1,2", {1, 2, 0, 0}},
        {"abc", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {" 3, -5 ,x,7", {3, -5, 0, 7}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
        {"99999999999999999999,1,2,3", {ATTR_INT_LIMIT, 1, 2, 3}},
        {"-99999999999999999999", {-ATTR_INT_LIMIT, 0, 0, 0}},
        {"12px,3", {12, 3, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ParseRect(row.value), row.expected);
    }
}

TEST(AttributeParse, ColoursAreAarrggbbWithOptionalHash) {
    struct Row {
        const char* value;
        Argb expected;
        const char* note;
    } rows[] = {
        {"#FF164976", 0xFF164976u, "opaque"},
        {"FF164976", 0xFF164976u, "no hash"},
        {"#FF0000", 0x00FF0000u, "six digits: alpha 00"},
        {"#FFfefefe", 0xFFFEFEFEu, "lower case"},
        {"0", 0u, "not set"},
        {"#", 0u, "hash only"},
        {"zz", 0u, "no hex digit"},
        {"#12G4", 0x12u, "stops at the first non-hex"},
        {"#FFFFFFFFFF", 0xFFFFFFFFu, "more than 32 bits saturates"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ParseColor(row.value), row.expected);
    }
}

TEST(AttributeParse, BooleanIsTrueOnlyForExactlyTrue) {
    EXPECT_TRUE(ParseBool("true"));
    for (const char* value : {"TRUE", "True", "1", "yes", " true", ""}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(ParseBool(value));
    }
}

TEST(AttributeParse, ImageItems) {
    std::vector<std::string> problems;
    ImageRef image = ParseImage(
        "file='common.bmp' source='0,0,27,20' dest='3,3,18,18' corner='2,2,2,2' "
        "mask='#FFFF00FF' fade='300'",
        &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(image.file, "common.bmp");
    EXPECT_EQ(image.source, (Rect{0, 0, 27, 20}));
    EXPECT_TRUE(image.hasDest);
    EXPECT_EQ(image.dest, (Rect{3, 3, 18, 18}));
    EXPECT_EQ(image.corner, (Rect{2, 2, 2, 2}));
    EXPECT_TRUE(image.hasMask);
    EXPECT_EQ(image.mask, 0xFFFF00FFu);
    EXPECT_EQ(image.fade, 255);

    ImageRef bare = ParseImage("main.png", &problems);
    EXPECT_EQ(bare.file, "main.png");
    EXPECT_FALSE(bare.hasDest);

    struct Row {
        const char* value;
        const char* file;
        std::size_t problems;
    } rows[] = {
        {"file='a.png' xtiled='true'", "a.png", 1},
        {"file='a.png' source='1,2", "a.png", 1},
        {"file='a.png' junk", "a.png", 1},
        {"'", "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        problems.clear();
        EXPECT_EQ(ParseImage(row.value, &problems).file, row.file);
        EXPECT_EQ(problems.size(), row.problems);
    }
}

TEST(AttributeParse, DefaultAttributeLists) {
    AttributeListParse list = ParseAttributeList(
        "thumbnormalimage=\"file='s.bmp' source='0,36,16,52'\" width=\"16\"");
    EXPECT_TRUE(list.ok);
    ASSERT_EQ(list.pairs.size(), 2u);
    EXPECT_EQ(list.pairs[0].first, "thumbnormalimage");
    EXPECT_EQ(list.pairs[0].second, "file='s.bmp' source='0,36,16,52'");
    EXPECT_EQ(list.pairs[1].second, "16");
    for (const char* bad : {"a=\"1\" b", "a=1", "=\"1\"", "a=\"unterminated"}) {
        SCOPED_TRACE(bad);
        AttributeListParse parsed = ParseAttributeList(bad);
        EXPECT_FALSE(parsed.ok);
    }
}

TEST(MarkupBuilder, FailuresNameTheirCause) {
    struct Row {
        const char* xml;
        LayoutError expected;
    } rows[] = {
        {"", LayoutError::BadXml},
        {"<Window><Button></Window>", LayoutError::BadXml},
        {"<Window size=\"1,2\"", LayoutError::BadXml},
        {"<Layout><Button/></Layout>", LayoutError::NotWindow},
        {"<window><Button/></window>", LayoutError::NotWindow},
        {"<Window><Font/></Window>", LayoutError::NoControl},
        {"<Window><!-- <Button/> --></Window>", LayoutError::NoControl},
        {"<Window><Slider/></Window>", LayoutError::UnknownElement},
        {"<Window><VerticalLayout><button/></VerticalLayout></Window>", LayoutError::UnknownElement},
        {"<Window><VerticalLayout><Window/></VerticalLayout></Window>", LayoutError::UnknownElement},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        LayoutBuild build = BuildLayout(std::string_view(row.xml));
        EXPECT_EQ(build.error, row.expected) << build.message;
        EXPECT_EQ(build.document.root, nullptr);
    }
}

TEST(MarkupBuilder, DeepNestingFailsWithoutExhaustingTheStack) {
    std::string xml = "<Window>";
    for (int i = 0; i < MARKUP_DEPTH_LIMIT + 1; ++i) xml += "<Container>";
    for (int i = 0; i < MARKUP_DEPTH_LIMIT + 1; ++i) xml += "</Container>";
    xml += "</Window>";
    EXPECT_EQ(BuildLayout(std::string_view(xml)).error, LayoutError::TooDeep);
}

TEST(MarkupBuilder, UnknownAttributesAreCollectedByName) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window size=\"500,400\" showdirty=\"true\">"
        "<Default name=\"Button\" value=\"tooltip=&quot;x&quot;\"/>"
        "<VerticalLayout colour=\"red\"><Button bkimage=\"file='a.png' tiled='1'\"/>"
        "<Label><Button/></Label></VerticalLayout></Window>"));
    ASSERT_TRUE(build.Ok()) << build.message;
    std::vector<std::string> expected = {
        "<Window>: unknown attribute 'showdirty'",
        "<Default name=\"Button\">: unknown attribute 'tooltip'",
        "<Button>: unknown image item 'tiled'",
        "<Button> inside <Label>, not a container, ignored",
        "<VerticalLayout>: unknown attribute 'colour'",
    };
    EXPECT_EQ(build.document.diagnostics, expected);
    EXPECT_EQ(build.document.window.size, (Size{500, 400}));
}

TEST(MarkupBuilder, FontsAreNumberedInOrderWithTheirDefault) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window><Font name=\"Arial\" size=\"12\" bold=\"false\" default=\"true\"/>"
        "<Font name=\"Arial\" size=\"14\" bold=\"true\" underline=\"true\"/>"
        "<Label/></Window>"));
    ASSERT_TRUE(build.Ok());
    const LayoutDocument& doc = build.document;
    ASSERT_EQ(doc.fonts.size(), 2u);
    EXPECT_EQ(doc.defaultFont, 0);
    EXPECT_EQ(doc.fonts[1], (FontStyle{"Arial", 14, true, true, false}));

    CUiManager manager;
    manager.SetFonts(doc.fonts, doc.defaultFont);
    EXPECT_EQ(manager.Font(1).size, 14);
    EXPECT_EQ(manager.Font(2).size, 12) << "out of range: the default font";
    EXPECT_EQ(manager.Font(-1).size, 12);
}

TEST(MarkupBuilder, DefaultListComesBeforeOwnAttributesAndOrderIsKept) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window><Default name=\"Button\" value=\"width=&quot;10&quot; height=&quot;5&quot;\"/>"
        "<HorizontalLayout>"
        "<Button name=\"a\" width=\"30\"/>"
        "<Option name=\"o1\" group=\"g\" selected=\"true\"/>"
        "<Option name=\"o2\" selected=\"true\" group=\"g\"/>"
        "</HorizontalLayout></Window>"));
    ASSERT_TRUE(build.Ok());
    CControl* root = build.document.root.get();
    auto* button = root->FindByName("a");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->FixedWidth(), 30) << "own attribute wins over the Default list";
    EXPECT_EQ(button->FixedHeight(), 5);
    EXPECT_EQ(root->FindByName("o1")->FixedWidth(), SIZE_TAKE_REST)
        << "a Default list applies to exactly its element name, not to Option";
    // o2 was selected before it joined the group, so o1 stays selected as well.
    EXPECT_TRUE(dynamic_cast<COption*>(root->FindByName("o1"))->IsSelected());
    EXPECT_TRUE(dynamic_cast<COption*>(root->FindByName("o2"))->IsSelected());
}

TEST(MarkupBuilder, EveryControlElementMakesItsClass) {
    struct Row {
        const char* element;
        const char* className;
    } rows[] = {
        {"Control", "ControlUI"},       {"Container", "ContainerUI"},
        {"VerticalLayout", "VerticalLayoutUI"}, {"HorizontalLayout", "HorizontalLayoutUI"},
        {"TabLayout", "TabLayoutUI"},   {"Label", "LabelUI"},
        {"Text", "TextUI"},
        {"Button", "ButtonUI"},         {"Option", "OptionUI"},
        {"Edit", "EditUI"},             {"RichEdit", "RichEditUI"},
        {"WebBrowser", "WebBrowserUI"}, {"ScrollBar", "ScrollBarUI"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        std::string xml = std::string("<Window><") + row.element + " name=\"x\"/></Window>";
        LayoutBuild build = BuildLayout(std::string_view(xml));
        ASSERT_TRUE(build.Ok()) << build.message;
        EXPECT_EQ(build.document.root->ClassName(), row.className);
        EXPECT_EQ(build.document.root->Name(), "x");
        EXPECT_TRUE(build.document.diagnostics.empty());
    }
}

TEST(MarkupBuilder, ScrollBarsTakeTheirDefaults) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window><Default name=\"HScrollBar\" value=\"thumbnormalimage=&quot;file='s.bmp' "
        "source='0,36,16,52'&quot;\"/><RichEdit hscrollbar=\"true\" vscrollbar=\"false\"/></Window>"));
    ASSERT_TRUE(build.Ok());
    auto* edit = dynamic_cast<CRichEdit*>(build.document.root.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->VerticalScrollBar(), nullptr);
    ASSERT_NE(edit->HorizontalScrollBar(), nullptr);
    EXPECT_EQ(edit->HorizontalScrollBar()->PartImage(SCROLL_PART_THUMB, SCROLL_STATE_NORMAL).source,
              (Rect{0, 36, 16, 52}));
}

}  // namespace
}  // namespace tavrin::ui
