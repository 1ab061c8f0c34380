/*
 * Draws a chart reading as a picture of pillars, elements, palaces, relations and luck timeline,
 * and maps a point back to the timeline cell under it. LayOutChartPicture settles the shown step
 * and year and places the parts in picture units, then scales them to pixels. PaintChartPicture
 * repeats that layout at scale 1 and gives each part's rectangle to a Paint function, which draws
 * through a CCanvas that scales and offsets. Row heights and row painting share one table,
 * GRID_ROWS. HitChartPicture reads only the layout passed in, which must come from the same
 * reading and choice as the picture on screen.
 */
#include "picture/ChartPicture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

#include "chart/FiveElements.h"
#include "chart/GrowthStages.h"
#include "chart/PillarRelations.h"
#include "chart/Sexagenary.h"
#include "chart/Spirits.h"
#include "chart/StemBranch.h"
#include "chart/TenGods.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;
using ui::Argb;
using ui::Rect;

// Picture units: window pixels at scale 1. The picture at scale 1 is PICTURE_WIDTH wide and,
// for a chart of up to four spirits a pillar and three relations, under 400 high.
constexpr int PICTURE_WIDTH = 500;
constexpr int MARGIN = 4;
constexpr int GAP = 4;
constexpr int TITLE_HEIGHT = 22;
constexpr int LABEL_WIDTH = 36;   // the row names left of the grid and the timeline
constexpr int COLUMN_WIDTH = 62;  // a pillar's column
// 4 + 36 + 4 * 62 = 288, the same value ColumnLeft(4) gives; the two must stay equal, since the
// rows are ruled to this edge while the cells come from ColumnLeft.
constexpr int GRID_RIGHT = MARGIN + LABEL_WIDTH + 4 * COLUMN_WIDTH;
// The side parts run from 298 to 496, 198 units wide; in the compact arrangement they end at 476
// and are 178 wide.
constexpr int SIDE_LEFT = GRID_RIGHT + 10;  // the elements and the palaces
constexpr int SIDE_RIGHT = PICTURE_WIDTH - MARGIN;
constexpr int LANE_HEIGHT = 14;   // one relation
constexpr int ELEMENT_ROW = 22;   // one element's two bars
constexpr int PALACE_HEIGHT = 40;
// Split by PaintSteps into 14 units for the ages, 22 for the pillar and 14 for the start year.
// PaintYears divides YEAR_HEIGHT the same way with the same literal offsets, so a change here
// needs those offsets changed too.
constexpr int STEP_HEIGHT = 50;
constexpr int YEAR_HEIGHT = 50;
constexpr int SECTION_TITLE = 16;

// The compact arrangement: a short, wide picture with the same text sizes.
constexpr int COMPACT_WIDTH = 480;
constexpr int COMPACT_SIDE_RIGHT = COMPACT_WIDTH - MARGIN;
constexpr int COMPACT_TITLE = 15;    // a section's name, and the grid's header
constexpr int COMPACT_ROW = 15;      // one element, one line of the relations
constexpr int COMPACT_PALACE = 18;   // a palace's name and pillar on one line
// 13 units for the year's line and 19 for the pillar below it, whose size of 15 needs a box of
// 18.75.
constexpr int COMPACT_TIMELINE = 32;

// With the 1.25 rule for text boxes, size 10 needs 13 whole units, 12 needs 15, 16 needs 20 and 22
// needs 28. The row heights above and in GRID_ROWS are chosen tightly against these, so raising a
// size means raising the rows that use it.
constexpr int FONT_SMALL = 10;
constexpr int FONT_TEXT = 12;
constexpr int FONT_PILLAR = 16;
constexpr int FONT_LARGE = 22;

constexpr Argb RULE = 0xFFD0D0D0u;       // lines between rows and cells
constexpr Argb LABEL_FILL = 0xFFF2F2F2u;
constexpr Argb DAY_MASTER_FRAME = 0xFFC62828u;
constexpr Argb LINK_COMBINE = 0xFF2E7D32u;
constexpr Argb LINK_CLASH = 0xFFC62828u;
constexpr Argb LINK_OTHER = 0xFF757575u;
constexpr Argb BAR_LIGHTEN = 0x73FFFFFFu;  // over the element colour: the upper, lighter bar

// Indexed by the enumerator's value, so the colour table has to keep the order of Element.
Argb ElementColor(Element e) { return PICTURE_ELEMENT_COLORS[static_cast<size_t>(e)]; }

// The view points at the argument itself. Pass an entry of a name table or another lasting object;
// a view of a temporary would dangle once the full expression ends.
std::u16string_view OneUnit(const char16_t& unit) { return std::u16string_view(&unit, 1); }

// std::to_string gives only ASCII digits and perhaps a minus sign, so widening char by char is
// exact.
std::u16string Number(int64_t value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

// The painter, the origin and the scale: rectangles in picture units in, window pixels out.
class CCanvas {
public:
    // Keeps references to the painter and the font name, so both must outlive the canvas. The
    // origin is already in window pixels and is not scaled.
    CCanvas(ui::IPainter& painter, ui::Point origin, double scale, const std::string& fontName)
        : painter(painter), origin(origin), scale(scale), fontName(fontName) {}

    // Scales first and offsets afterwards: the other order would multiply the origin by the scale
    // as well.
    Rect Px(const Rect& units) const { return ToPixels(units, scale).Offset(origin.x, origin.y); }
    void Fill(const Rect& units, Argb color) { painter.FillRect(Px(units), color); }
    // A frame never gets thinner than one pixel: width 1 at scale 0.25 rounds to 0 and is raised
    // to 1.
    void Frame(const Rect& units, int width, Argb color) {
        painter.DrawBorder(Px(units), std::max(1, static_cast<int>(std::lround(width * scale))), color);
    }
    // The size is in picture units and is rounded to whole pixels, at least 1: size 10 at scale
    // 1.25 gives 12.5 and so 13. An empty text reaches neither the font setup nor the painter.
    void Text(const Rect& units, std::u16string_view text, int size, Argb color,
              ui::TextHAlign h = ui::TextHAlign::Center, bool bold = false) {
        if (text.empty()) return;
        ui::FontStyle font;
        font.name = fontName;
        font.size = std::max(1, static_cast<int>(std::lround(size * scale)));
        font.bold = bold;
        painter.DrawText(Px(units), std::u16string(text), font, color, {h, ui::TextVAlign::Center, true});
    }
    // A pillar's two characters side by side in their element colours.
    void Pillar(const Rect& units, int32_t pillar, int size) {
        // A number outside the cycle leaves the place blank. The test must come before the name
        // tables are indexed with the stem and branch derived from it.
        if (pillar < 0 || pillar >= SEXAGENARY_CYCLE) return;
        // The stem is right-aligned up to the middle and the branch left-aligned from it, so the
        // pair stays together at the centre however wide the box is.
        const int middle = (units.left + units.right) / 2;
        const int32_t stem = StemOfPillar(pillar), branch = BranchOfPillar(pillar);
        Text({units.left, units.top, middle, units.bottom}, OneUnit(STEM_NAMES[static_cast<size_t>(stem)]), size,
             ElementColor(StemElement(stem)), ui::TextHAlign::Right);
        Text({middle, units.top, units.right, units.bottom}, OneUnit(BRANCH_NAMES[static_cast<size_t>(branch)]), size,
             ElementColor(BranchElement(branch)), ui::TextHAlign::Left);
    }

    // Rounds each edge by itself instead of rounding a width, so rectangles that share an edge in
    // units share it in pixels too. At scale 1.25 the label column 4..40 becomes 5..50 and the
    // first pillar's column 40..102 becomes 50..128, with neither gap nor overlap. Static, because
    // LayOutChartPicture needs the same rounding without a painter.
    static Rect ToPixels(const Rect& units, double scale) {
        auto px = [scale](int v) { return ui::ClampCoord(std::llround(v * scale)); };
        return {px(units.left), px(units.top), px(units.right), px(units.bottom)};
    }

private:
    ui::IPainter& painter;
    ui::Point origin;
    double scale;
    const std::string& fontName;
};

// The rows of the grid, top to bottom: a name, a height in lines of a size, and what a
// pillar's cell shows. A new row of the sheet is one more entry here. Every text's box is at
// least 1.25 times its font size high: GDI+ draws no line that its box cannot hold whole.
struct GridRow {
    std::u16string_view label;
    int lineHeight;                            // units a line
    int compactLineHeight;                     // the same in the compact arrangement
    int (*lines)(const ChartSheet& sheet);     // lines of the row: the most any pillar needs
    void (*paint)(CCanvas& canvas, const Rect& cell, const SheetPillar& pillar, int32_t position);
    // The same two in the compact arrangement.
    int (*compactLines)(const ChartSheet& sheet);
    void (*compactPaint)(CCanvas& canvas, const Rect& cell, const SheetPillar& pillar, int32_t position);
};

int OneLine(const ChartSheet&) { return 1; }

int HiddenLines(const ChartSheet& sheet) {
    int most = 1;
    for (const SheetPillar& p : sheet.pillars) most = std::max(most, static_cast<int>(p.hidden.count));
    return most;
}

// Each spirit is one bit, so popcount is the number of names in the pillar. Starting from 1 keeps
// a line of room for the row's label when no pillar has a spirit.
int SpiritLines(const ChartSheet& sheet) {
    int most = 1;
    for (const SheetPillar& p : sheet.pillars) most = std::max(most, std::popcount(p.spirits));
    return most;
}

void PaintTenGod(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    c.Text(cell, TenGodName(p.tenGod), FONT_TEXT, PICTURE_TEXT);
}
// Four fifths of the cell's height keeps the character within its box: the full row of 28 gives
// 22, the compact row of 22 gives 17, which needs 21.25. The pillar must lie within the cycle,
// since its stem indexes the name table directly.
void PaintStem(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    const int32_t stem = StemOfPillar(p.pillar);
    c.Text(cell, OneUnit(STEM_NAMES[static_cast<size_t>(stem)]), std::min(FONT_LARGE, cell.Height() * 4 / 5),
           ElementColor(StemElement(stem)));
}
// Sized like the stem above it, so that the two rows match in both arrangements; the same
// precondition on the pillar holds.
void PaintBranch(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    const int32_t branch = BranchOfPillar(p.pillar);
    c.Text(cell, OneUnit(BRANCH_NAMES[static_cast<size_t>(branch)]), std::min(FONT_LARGE, cell.Height() * 4 / 5),
           ElementColor(BranchElement(branch)));
}
// In the sheet's order, 本气 in the text size, 中气 and 余气 smaller, each stem in its colour
// beside its ten god.
void PaintHidden(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    // RowHeight gives this row HIDDEN_STEMS_MAX lines, so the division returns one line's height:
    // 45 / 3 = 15. It is taken from the cell and not from the pillar's own count, which keeps the
    // first stem at the same height in each column.
    const int line = cell.Height() / HIDDEN_STEMS_MAX;
    int i = 0;
    for (const SheetHiddenStem& h : p.hidden) {
        const int size = h.qi == HiddenQi::QI_MAIN ? FONT_TEXT : FONT_SMALL;
        const Rect row{cell.left, cell.top + i * line, cell.right, cell.top + (i + 1) * line};
        // The stem ends at 22 units and the ten god begins 3 further on, so the names form a
        // straight column whatever the size of the stem beside them.
        const int split = cell.left + 22;
        c.Text({row.left, row.top, split, row.bottom}, OneUnit(STEM_NAMES[static_cast<size_t>(h.stem)]), size,
               ElementColor(StemElement(h.stem)), ui::TextHAlign::Right);
        c.Text({split + 3, row.top, row.right, row.bottom}, TenGodName(h.tenGod), size, PICTURE_MUTED_TEXT,
               ui::TextHAlign::Left);
        ++i;
    }
}
void PaintGrowth(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    c.Text(cell, GrowthStageName(p.growth), FONT_SMALL + 1, PICTURE_TEXT);
}
void PaintSelfSeat(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    c.Text(cell, GrowthStageName(p.selfSeat), FONT_SMALL + 1, PICTURE_TEXT);
}
void PaintVoid(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    // Either entry being negative blanks the whole cell, and keeps a negative value from being
    // used as an index below.
    if (p.voidBranches[0] < 0 || p.voidBranches[1] < 0) return;
    const int middle = (cell.left + cell.right) / 2;
    // The first branch is pushed right and the second left against the middle of the cell, as
    // CCanvas::Pillar does with its two characters.
    for (int i = 0; i < 2; ++i) {
        const int32_t b = p.voidBranches[static_cast<size_t>(i)];
        c.Text({i == 0 ? cell.left : middle, cell.top, i == 0 ? middle : cell.right, cell.bottom},
               OneUnit(BRANCH_NAMES[static_cast<size_t>(b)]), FONT_SMALL + 1, ElementColor(BranchElement(b)),
               i == 0 ? ui::TextHAlign::Right : ui::TextHAlign::Left);
    }
}
void PaintNayin(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    c.Text(cell, p.nayin, FONT_SMALL + 1, PICTURE_TEXT);
}
void PaintSpirits(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    // The inverse of the row's height: a cell of 39 units holds 39 / 13 = 3 names. The step of
    // FONT_SMALL + 3 must equal the line height of this row in GRID_ROWS, or names and cell drift
    // apart.
    const int lines = std::max(1, cell.Height() / (FONT_SMALL + 3));
    int i = 0;
    // Walks the spirits by their numeric value, so that is the order in which they appear. The
    // bound on i stops before a name would be drawn below the cell.
    for (int32_t s = 0; s < SPIRIT_COUNT && i < lines; ++s) {
        if (!HasSpirit(p.spirits, static_cast<Spirit>(s))) continue;
        c.Text({cell.left, cell.top + i * (FONT_SMALL + 3), cell.right, cell.top + (i + 1) * (FONT_SMALL + 3)},
               SpiritName(static_cast<Spirit>(s)), FONT_SMALL, PICTURE_TEXT);
        ++i;
    }
}

// Compact, a line of spirits holds names of up to five characters together, one space apart
// (two names of two or three characters; a name of four alone): the cell holds six. Each name
// goes on the first line with room for it.
constexpr size_t SPIRIT_LINE_UNITS = 5;

// First-fit packing in the order of the spirits' values. Names of 3, 4 and 2 characters give two
// lines: the 4 does not fit beside the 3, but the 2 goes back to the first line, as 3 + 2 = 5. A
// later name can therefore stand above an earlier one.
std::vector<std::u16string> PackedSpirits(const SheetPillar& p) {
    std::vector<std::u16string> lines;
    // Characters on each line without the joining spaces, index for index with lines; both vectors
    // must grow together.
    std::vector<size_t> units;
    for (int32_t s = 0; s < SPIRIT_COUNT; ++s) {
        if (!HasSpirit(p.spirits, static_cast<Spirit>(s))) continue;
        const std::u16string_view name = SpiritName(static_cast<Spirit>(s));
        size_t line = 0;
        while (line < lines.size() && units[line] + name.size() > SPIRIT_LINE_UNITS) ++line;
        // No line had room, which is also the case for the first name. A name longer than the
        // limit by itself would still get a line of its own here.
        if (line == lines.size()) {
            lines.emplace_back(name);
            units.push_back(name.size());
        } else {
            lines[line] += u' ';
            lines[line] += name;
            units[line] += name.size();
        }
    }
    return lines;
}

// Runs the same packing as the painter, so the height reserved is exactly what the fullest pillar
// will draw.
int PackedSpiritLines(const ChartSheet& sheet) {
    int most = 1;
    for (const SheetPillar& p : sheet.pillars) most = std::max(most, static_cast<int>(PackedSpirits(p).size()));
    return most;
}

// Draws the lines without a bound of its own and relies on the row having been sized by
// PackedSpiritLines, in steps of FONT_SMALL + 3.
void PaintPackedSpirits(CCanvas& c, const Rect& cell, const SheetPillar& p, int32_t) {
    int i = 0;
    for (const std::u16string& line : PackedSpirits(p)) {
        c.Text({cell.left, cell.top + i * (FONT_SMALL + 3), cell.right, cell.top + (i + 1) * (FONT_SMALL + 3)}, line,
               FONT_SMALL, PICTURE_TEXT);
        ++i;
    }
}

// The order here is the order on the page, used alike by GridHeight and PaintGrid. Each line
// counter has to match the painter next to it: a painter that draws more lines than its counter
// reports runs into the next row.
constexpr GridRow GRID_ROWS[] = {
    {u"主星", 16, 15, OneLine, PaintTenGod, OneLine, PaintTenGod},
    {u"天干", 28, 22, OneLine, PaintStem, OneLine, PaintStem},
    {u"地支", 28, 22, OneLine, PaintBranch, OneLine, PaintBranch},
    {u"藏干", 15, 15, HiddenLines, PaintHidden, HiddenLines, PaintHidden},
    {u"星运", 14, 14, OneLine, PaintGrowth, OneLine, PaintGrowth},
    {u"自坐", 14, 14, OneLine, PaintSelfSeat, OneLine, PaintSelfSeat},
    {u"空亡", 14, 14, OneLine, PaintVoid, OneLine, PaintVoid},
    {u"纳音", 14, 14, OneLine, PaintNayin, OneLine, PaintNayin},
    {u"神煞", FONT_SMALL + 3, FONT_SMALL + 3, SpiritLines, PaintSpirits, PackedSpiritLines, PaintPackedSpirits},
};
constexpr int GRID_HEADER = 18;  // 年柱 月柱 日柱 时柱
constexpr std::u16string_view COLUMN_NAMES[4] = {u"年柱", u"月柱", u"日柱", u"时柱"};

// The 藏干 row is recognised by its full-size painter, in the compact arrangement too. If its entry
// gets another paint function, it falls back to the counted lines, while PaintHidden still divides
// its cell by HIDDEN_STEMS_MAX.
int RowHeight(const GridRow& row, const ChartSheet& sheet, bool compact) {
    // 藏干 keeps the room of three lines, so that 本气 lines up across the pillars.
    const int lines = row.paint == PaintHidden ? HIDDEN_STEMS_MAX : compact ? row.compactLines(sheet) : row.lines(sheet);
    return (compact ? row.compactLineHeight : row.lineHeight) * lines;
}

int GridHeader(bool compact) { return compact ? COMPACT_TITLE : GRID_HEADER; }

// The compact grid has no relation lanes: its relations are listed beside it.
int GridHeight(const ChartSheet& sheet, bool compact) {
    // Must add up just what PaintGrid walks through. In the full arrangement with one line of
    // spirits that is 18 for the header and 186 for the rows, so 204, and 14 more for each
    // relation; the compact grid of the same chart is 15 + 173 = 188.
    int height = GridHeader(compact);
    for (const GridRow& row : GRID_ROWS) height += RowHeight(row, sheet, compact);
    return height + (compact ? 0 : static_cast<int>(sheet.relations.size()) * LANE_HEIGHT);
}

// Position 4 is allowed and gives the right edge of the last column, so a column's box can be
// written as ColumnLeft(p) to ColumnLeft(p + 1).
int ColumnLeft(int32_t position) { return MARGIN + LABEL_WIDTH + position * COLUMN_WIDTH; }

// The characters a relation ties, then its kind's name: 丙辛五合, 申子辰三合.
std::u16string RelationLabel(const PillarRelation& r, const ChartSheet& sheet) {
    std::u16string label;
    for (int32_t i = 0; i < r.count; ++i) {
        // A relation stores positions of pillars in the sheet, not pillar numbers, so it takes two
        // lookups to reach the character. Only the first r.count entries are read.
        const int32_t pillar = sheet.pillars[static_cast<size_t>(r.pillars[static_cast<size_t>(i)])].pillar;
        const char16_t unit = r.IsStemRelation() ? STEM_NAMES[static_cast<size_t>(StemOfPillar(pillar))]
                                                 : BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(pillar))];
        // 自刑 and the like name one character twice: once is enough.
        if (label.find(unit) == std::u16string::npos) label += unit;
    }
    label += RELATION_NAMES[static_cast<size_t>(r.kind)];
    return label;
}

// Combinations of stems or branches are green and clashes red. A kind not listed, including one
// added to the enum later, takes the grey of the default.
Argb LinkColor(RelationKind kind) {
    switch (kind) {
        case RelationKind::RELATION_STEM_COMBINE:
        case RelationKind::RELATION_SIX_COMBINE:
        case RelationKind::RELATION_THREE_COMBINE:
        case RelationKind::RELATION_HALF_COMBINE:
        case RelationKind::RELATION_THREE_MEETING:
            return LINK_COMBINE;
        case RelationKind::RELATION_STEM_CLASH:
        case RelationKind::RELATION_SIX_CLASH:
            return LINK_CLASH;
        default:
            return LINK_OTHER;
    }
}

void PaintGrid(CCanvas& c, const Rect& grid, const ChartSheet& sheet, bool compact) {
    // The header and the labels.
    const int header = GridHeader(compact);
    c.Fill({grid.left, grid.top, grid.right, grid.top + header}, LABEL_FILL);
    for (int32_t p = 0; p < 4; ++p) {
        c.Text({ColumnLeft(p), grid.top, ColumnLeft(p + 1), grid.top + header}, COLUMN_NAMES[p], FONT_TEXT,
               PICTURE_TEXT, ui::TextHAlign::Center, true);
    }
    // From here y is the running top edge: first of the rows, then of the relation lanes below
    // them.
    int y = grid.top + header;
    for (const GridRow& row : GRID_ROWS) {
        const int height = RowHeight(row, sheet, compact);
        const Rect label{grid.left, y, grid.left + LABEL_WIDTH, y + height};
        c.Fill(label, LABEL_FILL);
        // The name is centred in at most two lines of its row, so in a tall row it stays near the
        // top: 藏干 is 45 high but its label's box only 30. A row of one line uses its full height,
        // as 主星 does with 16.
        c.Text({label.left, y, label.right, y + std::min(height, std::max(row.lineHeight * 2, 14))}, row.label,
               FONT_SMALL + 1,
               PICTURE_MUTED_TEXT);
        for (int32_t p = 0; p < 4; ++p) {
            (compact ? row.compactPaint : row.paint)(c, {ColumnLeft(p), y, ColumnLeft(p + 1), y + height},
                                                     sheet.pillars[static_cast<size_t>(p)], p);
        }
        // The rule takes the row's last unit and is drawn after the label's fill and the cells,
        // which would otherwise cover it.
        c.Fill({grid.left, y + height - 1, grid.right, y + height}, RULE);
        y += height;
    }
    // The day master's column.
    c.Frame({ColumnLeft(PILLAR_DAY), grid.top, ColumnLeft(PILLAR_DAY + 1), y}, 1, DAY_MASTER_FRAME);
    // The day master's frame is already drawn and ends with the last row. The relations of this
    // arrangement go to PaintCompactRelations, and GridHeight has left no room for lanes.
    if (compact) return;
    // One lane a relation: a line from the first pillar's middle to the last one's, a tick
    // down at each pillar it ties, and the label over the middle of the line.
    for (const PillarRelation& r : sheet.relations) {
        // Worked example for a relation of the year and month pillars: the line runs from 71 to
        // 133, the label is centred on 102 and the cleared strip covers 80..124, so 9 units of
        // line show on either side.
        const Argb color = LinkColor(r.kind);
        auto middleOf = [](int32_t p) { return ColumnLeft(p) + COLUMN_WIDTH / 2; };
        const int first = middleOf(r.pillars[0]);
        // The max keeps the index at 0 for a count of 0. The ends are the first and last entries
        // as stored, so the line spans all the tied pillars when they are listed from left to
        // right.
        const int last = middleOf(r.pillars[static_cast<size_t>(std::max(r.count, 1) - 1)]);
        const int line = y + LANE_HEIGHT / 2;
        // The right edge is held at least one unit past the left, so that the fill has a width
        // even if both ends fall on the same pillar.
        c.Fill({first, line, std::max(last, first + 1), line + 1}, color);
        for (int32_t i = 0; i < r.count; ++i) {
            const int x = middleOf(r.pillars[static_cast<size_t>(i)]);
            c.Fill({x, y + 2, x + 1, line + 1}, color);
        }
        const int labelMiddle = (first + last) / 2;
        const Rect label{labelMiddle - 30, y, labelMiddle + 30, y + LANE_HEIGHT};
        // Clears the middle of the line with the background colour before the label is written.
        // This has to come after the line and its ticks and before the text.
        c.Fill({labelMiddle - 22, y + 1, labelMiddle + 22, y + LANE_HEIGHT - 1}, PICTURE_BACKGROUND);
        c.Text(label, RelationLabel(r, sheet), FONT_SMALL, PICTURE_TEXT);
        y += LANE_HEIGHT;
    }
}

// 16 + 5 * 22 + 14 = 140; the last 14 hold the caption that explains the two bars, which
// PaintElements places from the bottom of its area.
int ElementsHeight() { return SECTION_TITLE + ELEMENT_COUNT * ELEMENT_ROW + 14; }

// Per element two bars, the upper of the four stems and four branches, the lower with every
// hidden stem, each as long as its count over the largest count of either.
void PaintElements(CCanvas& c, const Rect& area, const ChartSheet& sheet) {
    c.Text({area.left, area.top, area.right, area.top + SECTION_TITLE}, u"五行", FONT_TEXT, PICTURE_TEXT,
           ui::TextHAlign::Left, true);
    // Starts at 1 because the bar lengths are divided by it; a sheet with all counts at zero then
    // gets empty bars. One maximum for both sets keeps the upper and lower bars comparable.
    int32_t most = 1;
    for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
        most = std::max({most, sheet.elements[static_cast<size_t>(e)], sheet.elementsWithHidden[static_cast<size_t>(e)]});
    }
    // The margins hold the element's name on the left and the two counts on the right. In the full
    // arrangement that leaves 320..452, or 132 units: a count of 3 with a maximum of 6 gives a bar
    // of 66.
    const int barLeft = area.left + 22, barRight = area.right - 44;
    for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
        const int top = area.top + SECTION_TITLE + e * ELEMENT_ROW;
        const Argb color = ElementColor(static_cast<Element>(e));
        c.Text({area.left, top, barLeft, top + ELEMENT_ROW}, ELEMENT_NAMES[static_cast<size_t>(e)], FONT_TEXT, color);
        const int32_t counts[2] = {sheet.elements[static_cast<size_t>(e)], sheet.elementsWithHidden[static_cast<size_t>(e)]};
        for (int i = 0; i < 2; ++i) {
            const int barTop = top + 3 + i * 8;
            // Multiplying before dividing matters in integer arithmetic: counts[i] / most alone
            // would be 0 for all but the longest bars.
            const int length = (barRight - barLeft) * counts[i] / most;
            c.Fill({barLeft, barTop, barLeft + length, barTop + 7}, color);
            // A translucent white over the bar just drawn lightens whatever colour the element
            // has, so no second colour table is needed.
            if (i == 0) c.Fill({barLeft, barTop, barLeft + length, barTop + 7}, BAR_LIGHTEN);
        }
        c.Text({barRight + 2, top, area.right, top + ELEMENT_ROW}, Number(counts[0]) + u" / " + Number(counts[1]),
               FONT_SMALL, PICTURE_TEXT, ui::TextHAlign::Left);
    }
    c.Text({area.left, area.bottom - 14, area.right, area.bottom}, u"上: 干支八字   下: 含藏干", FONT_SMALL,
           PICTURE_MUTED_TEXT, ui::TextHAlign::Left);
}

int PalacesHeight() { return SECTION_TITLE + PALACE_HEIGHT; }

void PaintPalaces(CCanvas& c, const Rect& area, const ChartSheet& sheet) {
    static constexpr std::u16string_view NAMES[4] = {u"胎元", u"胎息", u"命宫", u"身宫"};
    // Index for index with NAMES, so the two arrays must be reordered together.
    const int32_t pillars[4] = {sheet.taiYuan, sheet.taiXi, sheet.mingGong, sheet.shenGong};
    c.Text({area.left, area.top, area.right, area.top + SECTION_TITLE}, u"宫位", FONT_TEXT, PICTURE_TEXT,
           ui::TextHAlign::Left, true);
    const int top = area.top + SECTION_TITLE;
    for (int i = 0; i < 4; ++i) {
        // Both edges are taken from the full width, so rounding does not add up: 198 units split
        // at 49, 99 and 148, and the last cell ends exactly at the area's right edge.
        const Rect cell{area.left + area.Width() * i / 4, top, area.left + area.Width() * (i + 1) / 4, area.bottom};
        // One unit left out on each side makes a gap of two between neighbouring palaces.
        c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, LABEL_FILL);
        c.Text({cell.left, cell.top, cell.right, cell.top + 16}, NAMES[i], FONT_SMALL + 1, PICTURE_MUTED_TEXT);
        c.Pillar({cell.left, cell.top + 16, cell.right, cell.bottom}, pillars[i], FONT_PILLAR);
    }
}

// A row of n cells from left to right in area, the first one's left at area.left.
Rect CellOf(const Rect& area, int i, int n) {
    // Adjacent cells compute their common edge with the same expression and so meet exactly. Nine
    // cells over the 456 units of the full step row start at offsets 0, 50, 101, 152 and so on,
    // and the last one ends at 456.
    return {area.left + area.Width() * i / n, area.top, area.left + area.Width() * (i + 1) / n, area.bottom};
}

// The annual cells of the shown step, or of the years before the first one: at most ten.
const std::vector<SheetYear>& ShownYears(const ChartSheet& sheet, int32_t step) {
    // Any step outside the sheet's range, the layout's -1 in particular, selects the years before
    // luck. The result refers into the sheet, so it is valid only as long as the sheet is.
    return step >= 0 && step < SHEET_LUCK_STEPS ? sheet.luck[static_cast<size_t>(step)].years : sheet.yearsBeforeLuck;
}

size_t ShownYearCount(const ChartSheet& sheet, int32_t step) {
    // The cap keeps the index within the cells of PictureLayout::years if a list is longer. A
    // shorter list lowers the count, and the remaining cells stay blank.
    return std::min(ShownYears(sheet, step).size(), static_cast<size_t>(SHEET_YEARS_PER_STEP));
}

// The leading cell: 起运前 over the first of those years, marked while the clock's year is
// among them.
void PaintBeforeLuck(CCanvas& c, const PictureLayout& layout, const ChartSheet& sheet, int topLine) {
    const Rect cell = layout.beforeLuck;
    // The cell is empty when the layout has no place for it, as in the compact view of one step's
    // years. The second test protects the front() below.
    if (cell.IsEmpty() || sheet.yearsBeforeLuck.empty()) return;
    if (sheet.annualStep == SHEET_BEFORE_LUCK) c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, PICTURE_CURRENT_FILL);
    c.Text({cell.left, cell.top, cell.right, cell.top + topLine}, Number(sheet.yearsBeforeLuck.front().year), FONT_SMALL,
           PICTURE_MUTED_TEXT);
    c.Text({cell.left, cell.top + topLine, cell.right, cell.bottom}, u"起运前", FONT_SMALL + 1, PICTURE_TEXT);
    // A negative layout.step means that these years are the selected ones, whose cells the annual
    // row shows.
    if (layout.step < 0) c.Frame(cell, 2, PICTURE_SELECTION);
}

// Needs reading.sheet to be set, which PaintChartPicture checks first. Only the top and bottom of
// row are used, for the label; the cells come from the layout.
void PaintSteps(CCanvas& c, const PictureLayout& layout, const ChartReading& reading, const Rect& row) {
    const ChartSheet& sheet = *reading.sheet;
    c.Fill({MARGIN, row.top, MARGIN + LABEL_WIDTH, row.bottom}, LABEL_FILL);
    c.Text({MARGIN, row.top, MARGIN + LABEL_WIDTH, row.bottom}, u"大运", FONT_SMALL + 1, PICTURE_MUTED_TEXT);
    for (int32_t i = 0; i < SHEET_LUCK_STEPS; ++i) {
        const SheetLuckStep& step = sheet.luck[static_cast<size_t>(i)];
        const Rect cell = layout.steps[static_cast<size_t>(i)];
        // The fill comes first, since it would cover the texts if drawn later. The current step
        // and the selected one are separate marks, a fill and a frame, and one cell can carry
        // both.
        if (reading.currentLuck == i) c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, PICTURE_CURRENT_FILL);
        // 周岁 at the hand-over as the sheet counts it, else from the start of luck, ten years a
        // step; 虚岁 in the hand-over's year.
        const int32_t fullAge = step.fullAge >= 0 ? step.fullAge : reading.luckStart.years + 10 * i;
        const std::u16string ages = Number(fullAge) + u"岁 虚" + Number(step.startAge);
        c.Text({cell.left, cell.top + 1, cell.right, cell.top + 14}, ages, FONT_SMALL, PICTURE_MUTED_TEXT);
        c.Pillar({cell.left, cell.top + 14, cell.right, cell.top + 36}, step.pillar, FONT_PILLAR + 2);
        c.Text({cell.left, cell.top + 36, cell.right, cell.bottom - 1}, Number(step.startYear), FONT_SMALL, PICTURE_TEXT);
        if (i == layout.step) c.Frame(cell, 2, PICTURE_SELECTION);
    }
    PaintBeforeLuck(c, layout, sheet, 14);
}

void PaintYears(CCanvas& c, const PictureLayout& layout, const ChartSheet& sheet, const Rect& row) {
    c.Fill({MARGIN, row.top, MARGIN + LABEL_WIDTH, row.bottom}, LABEL_FILL);
    c.Text({MARGIN, row.top, MARGIN + LABEL_WIDTH, row.bottom}, u"流年", FONT_SMALL + 1, PICTURE_MUTED_TEXT);
    const std::vector<SheetYear>& years = ShownYears(sheet, layout.step);
    // Runs over the years that exist, not over the cells, because the years before luck can be
    // fewer than ten.
    for (int32_t i = 0; static_cast<size_t>(i) < ShownYearCount(sheet, layout.step); ++i) {
        const SheetYear& year = years[static_cast<size_t>(i)];
        const Rect cell = layout.years[static_cast<size_t>(i)];
        if (year.year == sheet.currentYear) c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, PICTURE_CURRENT_FILL);
        c.Text({cell.left, cell.top + 1, cell.right, cell.top + 14}, Number(year.year), FONT_SMALL, PICTURE_TEXT);
        c.Pillar({cell.left, cell.top + 14, cell.right, cell.top + 36}, year.pillar, FONT_PILLAR);
        c.Text({cell.left, cell.top + 36, cell.right, cell.bottom - 1}, u"虚" + Number(year.age), FONT_SMALL,
               PICTURE_MUTED_TEXT);
        // A layout.year of -1 matches no index, so nothing is framed.
        if (i == layout.year) c.Frame(cell, 2, PICTURE_SELECTION);
    }
}

// The compact parts. The elements: a line each, the name, the two bars, the counts.
int CompactElementsHeight() { return COMPACT_TITLE + ELEMENT_COUNT * COMPACT_ROW; }

void PaintCompactElements(CCanvas& c, const Rect& area, const ChartSheet& sheet) {
    c.Text({area.left, area.top, area.right, area.top + COMPACT_TITLE}, u"五行", FONT_TEXT, PICTURE_TEXT,
           ui::TextHAlign::Left, true);
    // The caption shares the title's line, right-aligned and starting 30 units in to clear the
    // title. That is why CompactElementsHeight adds no caption row, unlike ElementsHeight.
    c.Text({area.left + 30, area.top, area.right, area.top + COMPACT_TITLE}, u"上: 干支八字  下: 含藏干", FONT_SMALL,
           PICTURE_MUTED_TEXT, ui::TextHAlign::Right);
    int32_t most = 1;
    for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
        most = std::max({most, sheet.elements[static_cast<size_t>(e)], sheet.elementsWithHidden[static_cast<size_t>(e)]});
    }
    // Narrower margins than in the full arrangement: over 298..476 the bars get 316..436, or 120
    // units, so a count of 2 with a maximum of 8 is 30 long.
    const int barLeft = area.left + 18, barRight = area.right - 40;
    for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
        const int top = area.top + COMPACT_TITLE + e * COMPACT_ROW;
        const Argb color = ElementColor(static_cast<Element>(e));
        c.Text({area.left, top, barLeft, top + COMPACT_ROW}, ELEMENT_NAMES[static_cast<size_t>(e)], FONT_TEXT, color);
        const int32_t counts[2] = {sheet.elements[static_cast<size_t>(e)], sheet.elementsWithHidden[static_cast<size_t>(e)]};
        for (int i = 0; i < 2; ++i) {
            // Bars of 5 units at offsets 2 and 8 end at 13 of the row's 15, leaving 2 units before
            // the next element.
            const int barTop = top + 2 + i * 6;
            const int length = (barRight - barLeft) * counts[i] / most;
            c.Fill({barLeft, barTop, barLeft + length, barTop + 5}, color);
            if (i == 0) c.Fill({barLeft, barTop, barLeft + length, barTop + 5}, BAR_LIGHTEN);
        }
        c.Text({barRight + 2, top, area.right, top + COMPACT_ROW}, Number(counts[0]) + u" / " + Number(counts[1]),
               FONT_SMALL, PICTURE_TEXT, ui::TextHAlign::Left);
    }
}

// The palaces two a line: name and pillar.
int CompactPalacesHeight() { return COMPACT_TITLE + 2 * COMPACT_PALACE; }

void PaintCompactPalaces(CCanvas& c, const Rect& area, const ChartSheet& sheet) {
    static constexpr std::u16string_view NAMES[4] = {u"胎元", u"胎息", u"命宫", u"身宫"};
    const int32_t pillars[4] = {sheet.taiYuan, sheet.taiXi, sheet.mingGong, sheet.shenGong};
    c.Text({area.left, area.top, area.right, area.top + COMPACT_TITLE}, u"宫位", FONT_TEXT, PICTURE_TEXT,
           ui::TextHAlign::Left, true);
    for (int i = 0; i < 4; ++i) {
        // i / 2 picks the line and i % 2 the half: 胎元 and 胎息 come first, 命宫 and 身宫 below them.
        const int top = area.top + COMPACT_TITLE + (i / 2) * COMPACT_PALACE;
        const int left = area.left + area.Width() * (i % 2) / 2, right = area.left + area.Width() * (i % 2 + 1) / 2;
        c.Fill({left + 1, top, right - 1, top + COMPACT_PALACE - 1}, LABEL_FILL);
        c.Text({left, top, left + 34, top + COMPACT_PALACE}, NAMES[i], FONT_SMALL + 1, PICTURE_MUTED_TEXT);
        // Size 14 needs 17.5 of the 18 units in the line. The name's box takes 34 units on the
        // left, and the pair is centred in the rest, less 10 on the right.
        c.Pillar({left + 34, top, right - 10, top + COMPACT_PALACE}, pillars[i], FONT_PILLAR - 2);
    }
}

// The relations two a line, each in its link's colour.
int CompactRelationsHeight(const ChartSheet& sheet) {
    // Adding 1 before halving rounds an odd number up: three relations take two lines, so 15 + 30
    // = 45. Without relations only the title's line is left.
    return COMPACT_TITLE + (static_cast<int>(sheet.relations.size()) + 1) / 2 * COMPACT_ROW;
}

void PaintCompactRelations(CCanvas& c, const Rect& area, const ChartSheet& sheet) {
    c.Text({area.left, area.top, area.right, area.top + COMPACT_TITLE}, u"合冲刑害", FONT_TEXT, PICTURE_TEXT,
           ui::TextHAlign::Left, true);
    int i = 0;
    for (const PillarRelation& r : sheet.relations) {
        // Fills each line from left to right, in the same pairs that CompactRelationsHeight
        // counts.
        const int top = area.top + COMPACT_TITLE + (i / 2) * COMPACT_ROW;
        const int left = area.left + area.Width() * (i % 2) / 2, right = area.left + area.Width() * (i % 2 + 1) / 2;
        c.Text({left, top, right, top + COMPACT_ROW}, RelationLabel(r, sheet), FONT_SMALL + 1, LinkColor(r.kind),
               ui::TextHAlign::Left);
        ++i;
    }
}

// The compact timeline: the steps, or the shown step then its ten years; a year's line and a
// pillar a cell.
void PaintCompactTimeline(CCanvas& c, const PictureLayout& layout, const ChartReading& reading, bool years) {
    const ChartSheet& sheet = *reading.sheet;
    // Looks for a cell that has been placed, to give the label its top and bottom. In the years
    // view only the shown step has a rectangle, so steps[0] would often be empty there.
    const Rect& first = !layout.beforeLuck.IsEmpty() ? layout.beforeLuck
                        : layout.step >= 0 && years ? layout.steps[static_cast<size_t>(layout.step)]
                                                    : layout.steps[0];
    const Rect label{MARGIN, first.top, MARGIN + LABEL_WIDTH, first.bottom};
    c.Fill(label, LABEL_FILL);
    c.Text(label, years ? u"流年" : u"大运", FONT_SMALL + 1, PICTURE_MUTED_TEXT);
    constexpr int TOP_LINE = 13;
    for (int32_t i = 0; i < SHEET_LUCK_STEPS; ++i) {
        const Rect cell = layout.steps[static_cast<size_t>(i)];
        // In the years view this leaves just the shown step, drawn as a heading with 大运 in place
        // of its year and age. When the years before luck are shown, no step passes.
        if (cell.IsEmpty()) continue;
        const SheetLuckStep& step = sheet.luck[static_cast<size_t>(i)];
        if (reading.currentLuck == i) c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, PICTURE_CURRENT_FILL);
        const int32_t fullAge = step.fullAge >= 0 ? step.fullAge : reading.luckStart.years + 10 * i;
        c.Text({cell.left, cell.top, cell.right, cell.top + TOP_LINE},
               years ? u"大运" : Number(step.startYear) + u" " + Number(fullAge) + u"岁", FONT_SMALL,
               PICTURE_MUTED_TEXT);
        c.Pillar({cell.left, cell.top + TOP_LINE, cell.right, cell.bottom}, step.pillar, FONT_PILLAR - 1);
        if (i == layout.step) c.Frame(cell, 2, PICTURE_SELECTION);
    }
    PaintBeforeLuck(c, layout, sheet, TOP_LINE);
    // The steps view ends here; the layout has placed no year cells for it.
    if (!years) return;
    const std::vector<SheetYear>& shown = ShownYears(sheet, layout.step);
    for (int32_t i = 0; static_cast<size_t>(i) < ShownYearCount(sheet, layout.step); ++i) {
        const SheetYear& year = shown[static_cast<size_t>(i)];
        const Rect cell = layout.years[static_cast<size_t>(i)];
        if (year.year == sheet.currentYear) c.Fill({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, PICTURE_CURRENT_FILL);
        c.Text({cell.left, cell.top, cell.right, cell.top + TOP_LINE}, Number(year.year), FONT_SMALL, PICTURE_TEXT);
        c.Pillar({cell.left, cell.top + TOP_LINE, cell.right, cell.bottom}, year.pillar, FONT_PILLAR - 1);
        if (i == layout.year) c.Frame(cell, 2, PICTURE_SELECTION);
    }
}

// Turns one 8-bit sRGB channel into linear light from 0 to 1. Near black the curve is a straight
// line, above that a power.
double Channel(Argb color, int shift) {
    const double c = ((color >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weights for red, green and blue, which sit at bits 16, 8 and 0. They add up to 1, so white gives
// 1 and black 0. Alpha is ignored, so the result fits opaque colours only.
double Luminance(Argb color) {
    return 0.2126 * Channel(color, 16) + 0.7152 * Channel(color, 8) + 0.0722 * Channel(color, 0);
}

}  // namespace

// The rectangles returned are in pixels relative to the picture's own top left corner, as no
// origin is known here. Without a sheet the layout stays default-constructed.
PictureLayout LayOutChartPicture(const ChartReading& reading, const PictureChoice& choice) {
    PictureLayout layout;
    if (!reading.sheet) return layout;
    const ChartSheet& sheet = *reading.sheet;
    int y = MARGIN;
    if (!choice.title.empty()) {
        layout.title = {MARGIN, y, PICTURE_WIDTH - MARGIN, y + TITLE_HEIGHT};
        // The two units below the title hold the rule that PaintChartPicture draws there: the
        // title takes 4..26, the rule 26..27, and the grid starts at 28.
        y += TITLE_HEIGHT + 2;
    }
    // A valid requested step wins, then the reading's current luck, then the first step. A value
    // out of range counts as no request.
    layout.step = choice.step >= 0 && choice.step < SHEET_LUCK_STEPS ? choice.step
                  : reading.HasCurrentLuck()                         ? static_cast<int32_t>(reading.currentLuck)
                                                                     : 0;
    const bool hasBefore = !sheet.yearsBeforeLuck.empty();
    // The years before luck replace the step chosen above when they are asked for, or when no
    // valid step was and the sheet places the current year among them. If the sheet has no such
    // years, choice.beforeLuck has no effect.
    if (hasBefore && (choice.beforeLuck || ((choice.step < 0 || choice.step >= SHEET_LUCK_STEPS) &&
                                            sheet.annualStep == SHEET_BEFORE_LUCK))) {
        layout.step = -1;
    }
    // Used both as a shift and as an addition to the cell count: with the leading cell the eight
    // steps become cells 1 to 8 of nine, without it cells 0 to 7 of eight.
    const int before = hasBefore ? 1 : 0;  // the leading cell of those years
    const bool compact = choice.compact;
    const int width = compact ? COMPACT_WIDTH : PICTURE_WIDTH;
    // The title was placed before the arrangement was known, so its right edge is corrected here.
    if (!layout.title.IsEmpty()) layout.title.right = width - MARGIN;
    layout.grid = {MARGIN, y, GRID_RIGHT, y + GridHeight(sheet, compact)};
    int height = 0;
    if (compact) {
        layout.elements = {SIDE_LEFT, y, COMPACT_SIDE_RIGHT, y + CompactElementsHeight()};
        layout.palaces = {SIDE_LEFT, layout.elements.bottom + GAP, COMPACT_SIDE_RIGHT,
                          layout.elements.bottom + GAP + CompactPalacesHeight()};
        layout.relations = {SIDE_LEFT, layout.palaces.bottom + GAP, COMPACT_SIDE_RIGHT,
                            layout.palaces.bottom + GAP + CompactRelationsHeight(sheet)};
        // The timeline goes below whichever side reaches lower; either can, depending on the
        // spirits and the relations.
        y = std::max(layout.grid.bottom, layout.relations.bottom) + 1;
        const Rect row{MARGIN + LABEL_WIDTH, y, COMPACT_SIDE_RIGHT, y + COMPACT_TIMELINE};
        // Three forms of the one compact row: the leading cell with ten years, one step with ten
        // years, or all the steps. Cells not placed stay empty, which is how painting and hit
        // testing know to pass over them.
        if (choice.years && layout.step < 0) {
            layout.beforeLuck = CellOf(row, 0, SHEET_YEARS_PER_STEP + 1);
            for (int i = 0; i < SHEET_YEARS_PER_STEP; ++i) {
                layout.years[static_cast<size_t>(i)] = CellOf(row, i + 1, SHEET_YEARS_PER_STEP + 1);
            }
        } else if (choice.years) {
            // The cell is stored under the step's own index and not at 0, so a hit on it reports
            // the right step.
            layout.steps[static_cast<size_t>(layout.step)] = CellOf(row, 0, SHEET_YEARS_PER_STEP + 1);
            for (int i = 0; i < SHEET_YEARS_PER_STEP; ++i) {
                layout.years[static_cast<size_t>(i)] = CellOf(row, i + 1, SHEET_YEARS_PER_STEP + 1);
            }
        } else {
            if (hasBefore) layout.beforeLuck = CellOf(row, 0, SHEET_LUCK_STEPS + before);
            for (int i = 0; i < SHEET_LUCK_STEPS; ++i) {
                layout.steps[static_cast<size_t>(i)] = CellOf(row, i + before, SHEET_LUCK_STEPS + before);
            }
        }
        height = row.bottom + 1;
    } else {
        layout.elements = {SIDE_LEFT, y, SIDE_RIGHT, y + ElementsHeight()};
        layout.palaces = {SIDE_LEFT, layout.elements.bottom + GAP, SIDE_RIGHT,
                          layout.elements.bottom + GAP + PalacesHeight()};
        y = std::max(layout.grid.bottom, layout.palaces.bottom) + GAP;
        const Rect stepRow{MARGIN + LABEL_WIDTH, y, PICTURE_WIDTH - MARGIN, y + STEP_HEIGHT};
        const Rect yearRow{stepRow.left, stepRow.bottom + 2, stepRow.right, stepRow.bottom + 2 + YEAR_HEIGHT};
        if (hasBefore) layout.beforeLuck = CellOf(stepRow, 0, SHEET_LUCK_STEPS + before);
        for (int i = 0; i < SHEET_LUCK_STEPS; ++i) {
            layout.steps[static_cast<size_t>(i)] = CellOf(stepRow, i + before, SHEET_LUCK_STEPS + before);
        }
        // All ten cells are placed even when fewer years are shown; PaintYears stops at the last
        // year there is.
        for (int i = 0; i < SHEET_YEARS_PER_STEP; ++i) {
            layout.years[static_cast<size_t>(i)] = CellOf(yearRow, i, SHEET_YEARS_PER_STEP);
        }
        height = yearRow.bottom + MARGIN;
    }
    // -1 stands for no year marked. It remains when nothing was requested and the shown years do
    // not include the current one.
    layout.year = -1;
    if (choice.year >= 0 && choice.year < SHEET_YEARS_PER_STEP) {
        layout.year = choice.year;
    } else {
        const auto& years = ShownYears(sheet, layout.step);
        for (int32_t i = 0; static_cast<size_t>(i) < ShownYearCount(sheet, layout.step); ++i) {
            // A currentYear of 0 means that there is none to mark, so it must not match a listed
            // year 0.
            if (years[static_cast<size_t>(i)].year == sheet.currentYear && sheet.currentYear != 0) layout.year = i;
        }
    }
    // Everything above in units; the caller's pixels are units times the scale.
    const double scale = std::clamp(choice.scale, 0.25, 8.0);
    // The same rounding as the canvas uses, so these rectangles cover what is painted, apart from
    // the origin that the painter adds.
    auto px = [scale](const Rect& r) { return CCanvas::ToPixels(r, scale); };
    layout.size = {static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale))};
    layout.title = layout.title.IsEmpty() ? Rect{} : px(layout.title);
    layout.grid = px(layout.grid);
    layout.elements = px(layout.elements);
    layout.palaces = px(layout.palaces);
    layout.relations = px(layout.relations);
    for (Rect& r : layout.steps) r = px(r);
    for (Rect& r : layout.years) r = px(r);
    layout.beforeLuck = layout.beforeLuck.IsEmpty() ? Rect{} : px(layout.beforeLuck);
    return layout;
}

void PaintChartPicture(ui::IPainter& painter, ui::Point origin, const ChartReading& reading,
                       const PictureChoice& choice) {
    if (!reading.sheet) return;
    const ChartSheet& sheet = *reading.sheet;
    // Must be the same clamp as in LayOutChartPicture: with different limits the painted cells
    // would no longer lie where the caller's layout says. A scale of 10 is drawn as 8 in both.
    const double scale = std::clamp(choice.scale, 0.25, 8.0);
    // The layout again in units, so that every part is drawn at exact unit positions.
    PictureChoice unitChoice = choice;
    // At scale 1 pixels equal units, so the canvas rounds each position only once. Feeding it the
    // already scaled layout would apply the scale twice.
    unitChoice.scale = 1.0;
    const PictureLayout units = LayOutChartPicture(reading, unitChoice);
    CCanvas canvas(painter, origin, scale, choice.fontName);
    // Has to come first, as it covers the whole picture.
    canvas.Fill({0, 0, units.size.cx, units.size.cy}, PICTURE_BACKGROUND);
    if (!units.title.IsEmpty()) {
        canvas.Text(units.title, choice.title, FONT_TEXT + 1, PICTURE_TEXT, ui::TextHAlign::Left, true);
        canvas.Fill({units.title.left, units.title.bottom, units.title.right, units.title.bottom + 1}, RULE);
    }
    PaintGrid(canvas, units.grid, sheet, choice.compact);
    if (choice.compact) {
        PaintCompactElements(canvas, units.elements, sheet);
        PaintCompactPalaces(canvas, units.palaces, sheet);
        PaintCompactRelations(canvas, units.relations, sheet);
        PaintCompactTimeline(canvas, units, reading, choice.years);
        return;
    }
    PaintElements(canvas, units.elements, sheet);
    PaintPalaces(canvas, units.palaces, sheet);
    // The row spans all its cells, including the leading one if present. The last indexes here and
    // in yearRow are written out, so they have to follow SHEET_LUCK_STEPS and SHEET_YEARS_PER_STEP
    // if those change.
    const Rect stepRow{units.beforeLuck.IsEmpty() ? units.steps[0].left : units.beforeLuck.left, units.steps[0].top,
                       units.steps[7].right, units.steps[0].bottom};
    const Rect yearRow{units.years[0].left, units.years[0].top, units.years[9].right, units.years[0].bottom};
    PaintSteps(canvas, units, reading, stepRow);
    PaintYears(canvas, units, sheet, yearRow);
}

// The point has to be in the layout's own coordinates: a caller that painted at an origin
// subtracts it first. Only timeline cells are tested; a point elsewhere returns a default
// PictureHit.
PictureHit HitChartPicture(const PictureLayout& layout, ui::Point point) {
    if (layout.beforeLuck.Contains(point)) return {PictureHit::HIT_BEFORE_LUCK, -1};
    for (int32_t i = 0; i < SHEET_LUCK_STEPS; ++i) {
        if (layout.steps[static_cast<size_t>(i)].Contains(point)) return {PictureHit::HIT_STEP, i};
    }
    for (int32_t i = 0; i < SHEET_YEARS_PER_STEP; ++i) {
        // The index counts cells, not years: it can lie past the last year shown when the list is
        // shorter than ten.
        if (layout.years[static_cast<size_t>(i)].Contains(point)) return {PictureHit::HIT_YEAR, i};
    }
    return {};
}

double ContrastRatio(ui::Argb a, ui::Argb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, equal colours 1; the 0.05 also keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void PrintTo(const PictureHit& hit, std::ostream* os) {
    // Indexed by hit.kind, so the names must follow the values of the enumerators, and a new kind
    // needs an entry here.
    static constexpr const char* KINDS[] = {"none", "step", "year", "before luck"};
    *os << KINDS[hit.kind] << " " << hit.index;
}

}  // namespace tavrin
