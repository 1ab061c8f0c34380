/*
 * Tests the chart picture without a screen. A query line run against a fixed clock becomes a
 * ChartReading; LayOutChartPicture turns that and a PictureChoice into rectangles,
 * PaintChartPicture sends the drawing to a recording painter, and HitChartPicture maps a point
 * back to a cell. The recorded calls are then searched by text, colour, font size and area, and
 * several checks depend on the order of those calls. The pixel comparison draws through cairo
 * instead, so it is built outside Windows only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/DateTime.h"
#include "picture/ChartPicture.h"
#include "tests/toolkit/TestSupport.h"

#if !defined(_WIN32)
#include "toolkit/cairo/CairoPicture.h"
#endif

namespace tavrin {
namespace {

using ui::Argb;
using ui::test::CRecordingPainter;

// 1992-12-03 19:00, male: 壬申 辛亥 癸丑 壬戌; the clock in 2026, in the fourth luck step (乙卯).
constexpr std::u16string_view EXAMPLE_LINE = u"张三 男 1992年12月3日19点";

// The clock is fixed because the current luck step and the framed year depend on it; with the real
// time the expected cells would move. The check is an EXPECT since gtest's ASSERT macros work only
// in functions returning void. After a failed query value_or hands back an empty reading.
ChartReading ExampleReading() {
    QueryOptions options;
    options.sheet = true;
    options.now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    QueryResult result = RunQuery(std::u16string(EXAMPLE_LINE), options);
    EXPECT_TRUE(result.reading.has_value() && result.reading->sheet.has_value());
    return result.reading.value_or(ChartReading{});
}

// Opaque ARGB with alpha in the top byte: WOOD is red 2E, green 7D, blue 32. As literals they make
// the grid test fail when the picture's element colours change.
constexpr Argb WOOD = 0xFF2E7D32u, FIRE = 0xFFC62828u, EARTH = 0xFF8D5A2Bu, METAL = 0xFF8C6200u, WATER = 0xFF1565C0u;

// The texts drawn, each with the colour and the size it was drawn in.
std::vector<const CRecordingPainter::Call*> TextsOf(const CRecordingPainter& painter, std::u16string_view text) {
    // These point into painter.calls and stay valid only while the painter lives and records
    // nothing more. The whole text must match, so 1994 does not find the compact heading 1994 1岁.
    std::vector<const CRecordingPainter::Call*> found;
    for (const auto& call : painter.calls) {
        if (call.what == "text" && call.text == text) found.push_back(&call);
    }
    return found;
}

TEST(ChartPicture, DrawsTheGridTimelineElementsAndPalaces) {
    const ChartReading reading = ExampleReading();
    CRecordingPainter painter;
    PaintChartPicture(painter, {0, 0}, reading, PictureChoice{});
    struct Row {
        std::u16string text;
        Argb color;
        int size;  // 0: any
        const char* note;
    } rows[] = {
        {u"年柱", 0xFF202020u, 12, "the grid's header"},
        {u"日主", 0xFF202020u, 12, "the day master's 主星"},
        {u"劫财", 0xFF202020u, 12, "the year stem's ten god (壬 to 癸)"},
        {u"癸", WATER, 22, "the day stem in a large face, in water's colour"},
        {u"丑", EARTH, 22, "the day branch, earth"},
        {u"申", METAL, 22, "the year branch, metal"},
        {u"亥", WATER, 22, "the month branch, water"},
        {u"七杀", 0xFF595959u, 12, "丑's main qi 己 is 七杀 to 癸, in the text size"},
        {u"比肩", 0xFF595959u, 10, "丑's 癸, not its main qi, smaller"},
        {u"剑锋金", 0xFF202020u, 11, "the year's nayin"},
        {u"大海水", 0xFF202020u, 11, "the hour's nayin"},
        {u"申亥六害", 0xFF202020u, 10, "the relation of the year and month branches, labelled"},
        {u"丑戌相刑", 0xFF202020u, 10, "of the day and hour branches"},
        {u"木", WOOD, 12, "the element bars' names in their colours"},
        {u"火", FIRE, 12, ""},
        {u"2 / 3", 0xFF202020u, 10, "土: 丑 戌, and with 丑's 己 辛 癸 ... counted by the sheet"},
        {u"宫位", 0xFF202020u, 12, "the palaces' strip"},
        {u"1994", 0xFF202020u, 10, "the first luck step's year"},
        {u"2026", 0xFF202020u, 10, "the clock's year among the annual pillars of the current step"},
        {u"虚35", 0xFF595959u, 10, "its 虚岁: 2026 − 1992 + 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.note) + " " + Utf16ToUtf8(row.text));
        // A text can be drawn several times, as 癸 is for the day stem and again for the year 2033,
        // 癸丑. The row is held against the first drawing, so it also depends on the grid being
        // painted before the timeline.
        const auto found = TextsOf(painter, row.text);
        // An ASSERT, because front() of an empty vector is undefined: a missing text has to end
        // the test here.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front()->color, row.color) << std::hex << found.front()->color;
        if (row.size != 0) {
            EXPECT_EQ(found.front()->font.size, row.size);
        }
    }
}

TEST(ChartPicture, MarksTheCurrentStepAndYearAndFollowsTheChoice) {
    const ChartReading reading = ExampleReading();
    // The first step starts in 1994 and each lasts ten years, so 2026 falls in 2024..2033, index 3
    // counted from 0.
    ASSERT_EQ(reading.currentLuck, 3) << "乙卯 from 2024";
    // step and year are the choice, -1 for none; shownStep and framedYear are what the layout
    // settles on. 2026 has index 2 counted from 2024. In the third row year 7 of the step from
    // 2044 is 2051. The last row goes one past both ends, steps being 0..7 and years 0..9, and
    // falls back to the current ones.
    struct Row {
        int32_t step, year;
        int32_t shownStep, framedYear;
        std::u16string firstYear;
        const char* note;
    } rows[] = {
        {-1, -1, 3, 2, u"2024", "the current step, the clock's year framed"},
        {0, -1, 0, -1, u"1994", "another step: its years, none framed"},
        {5, 7, 5, 7, u"2044", "a chosen year: the sixth step, from 1994 + 50"},
        {8, 10, 3, 2, u"2024", "out of range: as if none were chosen"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        PictureChoice choice;
        choice.step = row.step;
        choice.year = row.year;
        const PictureLayout layout = LayOutChartPicture(reading, choice);
        EXPECT_EQ(layout.step, row.shownStep);
        EXPECT_EQ(layout.year, row.framedYear);
        CRecordingPainter painter;
        PaintChartPicture(painter, {0, 0}, reading, choice);
        // The first annual cell's year is drawn right after the 流年 label.
        const auto label = std::find_if(painter.calls.begin(), painter.calls.end(),
                                        [](const auto& c) { return c.what == "text" && c.text == u"流年"; });
        // Checked before use, since label + 1 is not a valid iterator when label is the end.
        ASSERT_NE(label, painter.calls.end());
        const auto next = std::find_if(label + 1, painter.calls.end(), [](const auto& c) { return c.what == "text"; });
        ASSERT_NE(next, painter.calls.end());
        EXPECT_EQ(Utf16ToUtf8(next->text), Utf16ToUtf8(row.firstYear));
        // The selection frames: one around the shown step, one around the framed year.
        const auto frames = std::count_if(painter.calls.begin(), painter.calls.end(), [](const auto& c) {
            return c.what == "border" && c.color == PICTURE_SELECTION;
        });
        // A step is framed in each row, so the count is 1, or 2 when a year is framed as well.
        EXPECT_EQ(frames, row.framedYear >= 0 ? 2 : 1);
    }
}

// 2022-06-15 10:00, male: his first step begins in 2029 (交运 2029-10-18), so the clock's 2026
// lies among the years before it, 2022..2028 (2026 丙午, 虚5).
ChartReading ChildReading() {
    // 2026 comes before the first step, so no step is current. Among the leading years it has
    // index 4, the framedYear expected wherever no step is shown.
    QueryOptions options;
    options.sheet = true;
    options.now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    QueryResult result = RunQuery(u"李四 男 2022年6月15日10点", options);
    EXPECT_TRUE(result.reading.has_value() && result.reading->sheet.has_value());
    return result.reading.value_or(ChartReading{});
}

// The texts drawn after the first text equal to label, up to count of them.
std::vector<std::u16string> TextsAfter(const CRecordingPainter& painter, std::u16string_view label, size_t count) {
    std::vector<std::u16string> texts;
    bool seen = false;
    for (const auto& call : painter.calls) {
        if (call.what != "text") continue;
        // Collecting comes before the line that sets seen, so the label itself is left out, while
        // a later text equal to it would be kept. The result is shorter than count when too few
        // texts follow.
        if (seen && texts.size() < count) texts.push_back(call.text);
        if (call.text == label) seen = true;
    }
    return texts;
}

TEST(ChartPicture, DrawsTheYearsBeforeTheFirstStepAsALeadingCell) {
    const ChartReading reading = ChildReading();
    // Where the years before luck are shown, layout.step is -1 and framedYear counts from 2022.
    // beforeLuck outranks step: the row that asks for step 2 still gets -1. In the compact row
    // with years 2022 comes twice, first in the leading cell and then as the first of its years.
    // 7岁 is 2029 − 2022, and 虚岁 counts one more.
    struct Row {
        bool compact, years, beforeLuck;
        int32_t step;
        int32_t shownStep, framedYear;
        std::vector<std::u16string> after;  // the texts drawn after `label`
        std::u16string label;
        const char* note;
    } rows[] = {
        {false, false, false, -1, -1, 4, {u"2022", u"壬", u"寅", u"虚1"}, u"流年",
         "by itself the years before luck: 2022 first, 2026 framed"},
        {false, false, false, -1, -1, 4, {u"7岁 虚8", u"丁", u"未"}, u"大运",
         "the steps still from 丁未 in 2029, at 周岁 7"},
        {false, false, false, 0, 0, -1, {u"2029", u"己", u"酉"}, u"流年", "a chosen step: its years from 2029"},
        {false, false, true, 2, -1, 4, {u"2022", u"壬", u"寅"}, u"流年", "chosen: beats a step"},
        {true, true, false, -1, -1, 4, {u"2022", u"起运前", u"2022", u"壬", u"寅"}, u"流年",
         "compact with years: the cell, then its years"},
        {true, false, false, -1, -1, 4, {u"2029 7岁", u"丁", u"未"}, u"大运", "compact: the steps beside the cell"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        PictureChoice choice;
        choice.compact = row.compact;
        choice.years = row.years;
        choice.beforeLuck = row.beforeLuck;
        choice.step = row.step;
        const PictureLayout layout = LayOutChartPicture(reading, choice);
        EXPECT_EQ(layout.step, row.shownStep);
        EXPECT_EQ(layout.year, row.framedYear);
        // The leading cell is laid out even when step 0 is shown, so a click can still lead back
        // to these years. Its hit carries index -1, having no place among the steps.
        EXPECT_FALSE(layout.beforeLuck.IsEmpty());
        EXPECT_EQ(HitChartPicture(layout, {layout.beforeLuck.left + 2, layout.beforeLuck.top + 2}),
                  (PictureHit{PictureHit::HIT_BEFORE_LUCK, -1}));
        CRecordingPainter painter;
        PaintChartPicture(painter, {0, 0}, reading, choice);
        std::string got, want;
        for (const auto& t : TextsAfter(painter, row.label, row.after.size())) got += Utf16ToUtf8(t) + " ";
        for (const auto& t : row.after) want += Utf16ToUtf8(t) + " ";
        EXPECT_EQ(got, want);
        // The leading cell holds the clock's year: it is filled as the current one.
        const auto text = std::find_if(painter.calls.begin(), painter.calls.end(),
                                       [](const auto& c) { return c.what == "text" && c.text == u"起运前"; });
        ASSERT_NE(text, painter.calls.end());
        // The search stops at the cell's own text because a fill painted later would cover it.
        // When there is no such fill, find_if returns text, the end of its range, hence the
        // comparison below.
        const auto fill = std::find_if(painter.calls.begin(), text, [&](const auto& c) {
            return c.what == "fill" && c.color == PICTURE_CURRENT_FILL && c.area.top == layout.beforeLuck.top;
        });
        EXPECT_NE(fill, text);
    }
}

TEST(ChartPicture, FitsItsSizeAndScales) {
    const ChartReading reading = ExampleReading();
    const PictureLayout plain = LayOutChartPicture(reading, PictureChoice{});
    EXPECT_EQ(plain.size.cx, 500);
    EXPECT_LE(plain.size.cy, 400) << "a page of 500 × 400 holds it without scrolling";
    PictureChoice doubled;
    doubled.scale = 2.0;
    const PictureLayout big = LayOutChartPicture(reading, doubled);
    EXPECT_EQ(big.size.cx, 1000);
    EXPECT_EQ(big.size.cy, 2 * plain.size.cy);
    EXPECT_EQ(big.steps[4].left, 2 * plain.steps[4].left);
    PictureChoice titled;
    titled.title = u"张三";
    EXPECT_GT(LayOutChartPicture(reading, titled).size.cy, plain.size.cy) << "the title band";
    // Everything drawn lies inside the picture, also when it is drawn away from the origin.
    CRecordingPainter painter;
    PaintChartPicture(painter, {100, 50}, reading, doubled);
    // The layout itself starts at 0, 0 and painting adds the origin, so the picture may cover
    // 100..1100 across and 50 to 50 + size.cy down. An area equal to its own intersection with
    // these bounds lies wholly inside them.
    const ui::Rect bounds{100, 50, 100 + big.size.cx, 50 + big.size.cy};
    for (const auto& call : painter.calls) {
        SCOPED_TRACE(call.what + " " + Utf16ToUtf8(call.text));
        EXPECT_EQ(bounds.Intersect(call.area), call.area);
    }
    EXPECT_EQ(painter.calls.front().area, bounds) << "the background first";
}

// The compact arrangement for the sheet page of the window's first size (a page of about
// 484 × 252): the same texts at the same sizes, the years of the shown step on demand in the
// timeline's one row.
TEST(ChartPicture, CompactArrangementFitsAShortWidePageAtItsTextSizes) {
    const ChartReading reading = ExampleReading();
    struct Text {
        std::u16string text;
        int size;
    };
    // years switches the timeline's one row from the steps to the years of the shown step, and
    // absent proves that the other set is gone. The texts keep the two apart: 2024 31岁 heads a
    // step, 2024 alone is a year.
    struct Row {
        bool years;
        std::vector<Text> drawn;
        std::vector<std::u16string> absent;
        const char* note;
    } rows[] = {
        {false,
         {{u"年柱", 12}, {u"劫财", 12}, {u"冠带", 11}, {u"太极贵人", 10}, {u"亡神 红艳", 10}, {u"丑戌相刑", 11}, {u"申亥六害", 11},
          {u"大运", 11}, {u"1994 1岁", 10}, {u"2024 31岁", 10}, {u"五行", 12}, {u"宫位", 12}},
         {u"流年", u"2026"},
         "the steps: each its start year and 周岁; the relations listed, not as lanes; the year's "
         "spirits 太极贵人 亡神 国印贵人 红艳 in three lines, the short two together"},
        {true,
         {{u"年柱", 12}, {u"流年", 11}, {u"2024", 10}, {u"2026", 10}, {u"2033", 10}},
         {u"1994 1岁", u"2034 41岁"},
         "the years of the current step 乙卯 (2024..2033) after the step"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        PictureChoice choice;
        choice.compact = true;
        choice.years = row.years;
        const PictureLayout layout = LayOutChartPicture(reading, choice);
        EXPECT_LE(layout.size.cx, 484);
        EXPECT_LE(layout.size.cy, 252);
        CRecordingPainter painter;
        PaintChartPicture(painter, {0, 0}, reading, choice);
        for (const Text& text : row.drawn) {
            SCOPED_TRACE(Utf16ToUtf8(text.text));
            const auto found = TextsOf(painter, text.text);
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found.front()->font.size, text.size);
        }
        for (const std::u16string& text : row.absent) EXPECT_TRUE(TextsOf(painter, text).empty()) << Utf16ToUtf8(text);
        const ui::Rect bounds{0, 0, layout.size.cx, layout.size.cy};
        for (const auto& call : painter.calls) EXPECT_EQ(bounds.Intersect(call.area), call.area) << call.what;
        // The current step (the fourth) is where a click chooses it; with the years, the first
        // year's cell follows it.
        const ui::Rect& step = layout.steps[3];
        EXPECT_EQ(HitChartPicture(layout, {(step.left + step.right) / 2, (step.top + step.bottom) / 2}),
                  (PictureHit{PictureHit::HIT_STEP, 3}));
        // Two pixels past the step's right edge lies its neighbour: the first year, index 0, when
        // the years are open, otherwise the fifth step, index 4.
        const PictureHit right = HitChartPicture(layout, {step.right + 2, (step.top + step.bottom) / 2});
        EXPECT_EQ(right, (row.years ? PictureHit{PictureHit::HIT_YEAR, 0} : PictureHit{PictureHit::HIT_STEP, 4}));
    }
}

TEST(ChartPicture, ReadingWithoutSheetDrawsNothing) {
    // A default reading has no sheet. Layout, painting and hit test must all accept that: the size
    // is 0 × 0, not even the background is drawn, and the hit is the default one, which selects
    // nothing.
    ChartReading reading;
    EXPECT_EQ(LayOutChartPicture(reading, PictureChoice{}).size, (ui::Size{0, 0}));
    CRecordingPainter painter;
    PaintChartPicture(painter, {0, 0}, reading, PictureChoice{});
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_EQ(HitChartPicture(PictureLayout{}, {0, 0}), PictureHit{});
}

TEST(ChartPicture, HitsStepsAndYears) {
    const ChartReading reading = ExampleReading();
    PictureChoice choice;
    // At 1.5 scaled edges need not fall on whole pixels. Neighbours must still share an edge
    // exactly, otherwise a click between two cells could select neither or both.
    choice.scale = 1.5;
    const PictureLayout layout = LayOutChartPicture(reading, choice);
    // The cells run left to right, side by side, the years below the steps.
    for (size_t i = 1; i < layout.steps.size(); ++i) EXPECT_EQ(layout.steps[i].left, layout.steps[i - 1].right);
    for (size_t i = 1; i < layout.years.size(); ++i) EXPECT_EQ(layout.years[i].left, layout.years[i - 1].right);
    EXPECT_GE(layout.years[0].top, layout.steps[0].bottom);
    auto middle = [](const ui::Rect& r) { return ui::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // A cell owns its left edge but not its right one. As steps[2].left equals steps[1].right,
    // that shared column belongs to step 2, whose own last column is right - 1. The rows need at
    // least eight steps and ten years in the layout.
    struct Row {
        ui::Point point;
        PictureHit expected;
        const char* note;
    } rows[] = {
        {middle(layout.steps[0]), {PictureHit::HIT_STEP, 0}, "the first step"},
        {middle(layout.steps[7]), {PictureHit::HIT_STEP, 7}, "the last step"},
        {{layout.steps[2].left, layout.steps[2].top}, {PictureHit::HIT_STEP, 2}, "a cell's top-left corner is in it"},
        {{layout.steps[2].right - 1, layout.steps[2].top}, {PictureHit::HIT_STEP, 2}, "its last column too"},
        {middle(layout.years[9]), {PictureHit::HIT_YEAR, 9}, "the last year"},
        {middle(layout.grid), {}, "the grid selects nothing"},
        {{-1, -1}, {}, "outside the picture"},
        {{layout.size.cx + 5, layout.steps[0].top}, {}, "right of the timeline"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(HitChartPicture(layout, row.point), row.expected);
    }
}

TEST(ChartPicture, ColoursKeepTheirContrast) {
    // The ratio is (L1 + 0.05) / (L2 + 0.05) with the lighter luminance on top, so black on white
    // gives 1.05 / 0.05 = 21. The published figures are rounded to two decimals, hence the
    // tolerance of 0.01, still narrower than the gap from 4.48 to the AA limit of 4.5.
    struct Row {
        Argb a, b;
        double expected;
        const char* note;
    } published[] = {
        {0xFF000000u, 0xFFFFFFFFu, 21.0, "black on white"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1.0, "no contrast"},
        {0xFF777777u, 0xFFFFFFFFu, 4.48, "#777 on white, just under AA"},
        {0xFF0000FFu, 0xFFFFFFFFu, 8.59, "blue on white"},
    };
    for (const Row& row : published) {
        SCOPED_TRACE(row.note);
        EXPECT_NEAR(ContrastRatio(row.a, row.b), row.expected, 0.01);
    }
    for (const Argb color : PICTURE_ELEMENT_COLORS) {
        SCOPED_TRACE(std::to_string(color));
        EXPECT_GE(ContrastRatio(color, PICTURE_BACKGROUND), 4.5);
        EXPECT_GE(ContrastRatio(color, PICTURE_CURRENT_FILL), 4.5) << "in the current step's cell";
    }
    EXPECT_GE(ContrastRatio(PICTURE_MUTED_TEXT, PICTURE_BACKGROUND), 4.5);
}

#if !defined(_WIN32)
// The example's picture against the one committed (written by tavrin-cli --now "2026-12-17
// 12:00:00" --picture example.png 张三 男 1992年12月3日19点 and looked at). Anti-aliasing may
// differ by a few steps of a channel between cairo and FreeType versions; the parts of the
// picture may not move.
TEST(ChartPicture, PixelsMatchTheReferenceImage) {
    const ui::Bitmap reference = ui::ReadPngFile(TAVRIN_PICTURE_DATA "/example.png");
    ASSERT_TRUE(reference.IsValid());
    const ChartReading reading = ExampleReading();
    PictureChoice choice;
    // A title adds a band and so changes the height; without it the size checks against the
    // reference would fail.
    choice.title = EXAMPLE_LINE;
    const PictureLayout layout = LayOutChartPicture(reading, choice);
    const ui::Bitmap got = ui::PaintBitmap(layout.size, 1.0, [&](ui::IPainter& painter) {
        PaintChartPicture(painter, {0, 0}, reading, choice);
    });
    // The loop runs over got's pixels and reads reference at the same index, so a smaller
    // reference has to end the test before it is read out of range.
    ASSERT_EQ(got.width, reference.width);
    ASSERT_EQ(got.height, reference.height);
    // differing decides the test, against a 500th of all pixels: 500 × 400 would allow 400. worst
    // is only printed on failure.
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
        // A pixel is judged by its worst channel, not by a sum: 32 against 96 differs by 64 and
        // counts, a difference of exactly 48 does not. The casts to int come before the
        // subtraction so that it can go negative for abs.
        int most = 0;
        for (int shift : {0, 8, 16, 24}) {
            const int d = std::abs(static_cast<int>((got.pixels[i] >> shift) & 0xFF) -
                                   static_cast<int>((reference.pixels[i] >> shift) & 0xFF));
            most = std::max(most, d);
        }
        worst = std::max(worst, most);
        if (most > 48) ++differing;
    }
    // A character or a cell out of place changes several hundred pixels by far more.
    EXPECT_LE(differing, got.pixels.size() / 500) << "worst difference " << worst;
}
#endif

}  // namespace
}  // namespace tavrin
