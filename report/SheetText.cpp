#include "report/SheetText.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string_view>

#include "chart/Nayin.h"

#include "chart/Sexagenary.h"
#include "chart/StemBranch.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

constexpr char16_t IDEOGRAPHIC_SPACE = u'\u3000';
// Full-width characters a cell of the pillar table holds: 太极贵人, 钗钏金.
constexpr size_t PILLAR_CELL_UNITS = 4;

char16_t StemChar(int32_t pillar) { return STEM_NAMES[static_cast<size_t>(StemOfPillar(pillar))]; }
char16_t BranchChar(int32_t pillar) { return BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(pillar))]; }

// The sheet's text as it is written: some two thousand units in several hundred pieces, put by
// index into room made ahead (as the report's text is), more room made when a piece does not fit.
class CSheetText {
public:
    // The example's sheet takes about 1,900 units; a chart with many spirits or relations a
    // few hundred more.
    static constexpr size_t FIRST_ROOM_UNITS = 3072;

    CSheetText() : text(FIRST_ROOM_UNITS, u'\0') {}

    void Put(char16_t unit) {
        if (used == text.size()) Grow(1);
        text[used++] = unit;
    }
    void Put(std::u16string_view units) {
        if (text.size() - used < units.size()) Grow(units.size());
        for (const char16_t unit : units) text[used++] = unit;
    }
    // A pillar's two characters; a step without one (-1) writes nothing.
    void PutPillar(int32_t pillar) {
        if (pillar < 0) return;
        Put(StemChar(pillar));
        Put(BranchChar(pillar));
    }
    // units, then U+3000 up to width units (the units are all full-width here).
    void PutPadded(std::u16string_view units, size_t width) {
        Put(units);
        for (size_t n = units.size(); n < width; ++n) Put(IDEOGRAPHIC_SPACE);
    }
    // value right-aligned in width ASCII columns.
    void PutNumber(int64_t value, size_t width) {
        char16_t digits[24];  // written from the end: nineteen digits and a sign at most
        size_t first = std::size(digits);
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[--first] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) digits[--first] = u'-';
        const size_t length = std::size(digits) - first;
        for (size_t n = length; n < width; ++n) Put(u' ');
        Put(std::u16string_view(digits + first, length));
    }
    void PutTwoDigits(int32_t value) {  // 0..99
        Put(static_cast<char16_t>(u'0' + value / 10 % 10));
        Put(static_cast<char16_t>(u'0' + value % 10));
    }
    // Ends a line: the padding after its last cell goes, then CR LF.
    void EndLine() {
        while (used > 0 && (text[used - 1] == IDEOGRAPHIC_SPACE || text[used - 1] == u' ')) --used;
        Put(u"\r\n"sv);
    }
    std::u16string Take() && {
        text.resize(used);
        return std::move(text);
    }

private:
    [[gnu::noinline]] void Grow(size_t units) { text.resize(std::max(2 * text.size(), used + units)); }

    std::u16string text;  // used units, then room
    size_t used = 0;
};

// A cell of the pillar table: at most PILLAR_CELL_UNITS units.
struct Cell {
    char16_t units[PILLAR_CELL_UNITS] = {};
    size_t size = 0;

    Cell() = default;
    Cell(std::u16string_view text) {
        for (const char16_t u : text)
            if (size < PILLAR_CELL_UNITS) units[size++] = u;
    }
    void Add(std::u16string_view text) {
        for (const char16_t u : text)
            if (size < PILLAR_CELL_UNITS) units[size++] = u;
    }
    std::u16string_view View() const { return {units, size}; }
};

// One row of the pillar table: the label, then each pillar's cell.
template <typename CellOf>
void PutPillarRow(CSheetText& out, std::u16string_view label, const ChartSheet& sheet, CellOf cellOf) {
    out.PutPadded(label, PILLAR_CELL_UNITS);
    for (const SheetPillar& p : sheet.pillars) {
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutPadded(Cell(cellOf(p)).View(), PILLAR_CELL_UNITS);
    }
    out.EndLine();
}

Cell HiddenStemChars(const SheetPillar& p) {
    Cell cell;
    for (const SheetHiddenStem& h : p.hidden) cell.Add({&STEM_NAMES[static_cast<size_t>(h.stem)], 1});
    return cell;
}

Cell HiddenGodChars(const SheetPillar& p) {
    Cell cell;
    for (const SheetHiddenStem& h : p.hidden) cell.Add(TenGodAbbreviation(h.tenGod));
    return cell;
}

Cell VoidChars(const SheetPillar& p) {
    Cell cell;
    cell.Add({&BRANCH_NAMES[static_cast<size_t>(p.voidBranches[0])], 1});
    cell.Add({&BRANCH_NAMES[static_cast<size_t>(p.voidBranches[1])], 1});
    return cell;
}

// The names of the spirits of one pillar from the first-th on, in Spirit order.
std::u16string_view NthSpirit(SpiritSet set, size_t nth) {
    for (int32_t s = 0; s < SPIRIT_COUNT; ++s)
        if (HasSpirit(set, static_cast<Spirit>(s)) && nth-- == 0) return SPIRIT_NAMES[static_cast<size_t>(s)];
    return {};
}

size_t SpiritCount(SpiritSet set) { return static_cast<size_t>(std::popcount(set)); }

void PutPillarTable(CSheetText& out, const ChartSheet& sheet) {
    out.Put(u"命盘详表\r\n"sv);
    out.PutPadded(u""sv, PILLAR_CELL_UNITS);
    for (const std::u16string_view name : {u"年柱"sv, u"月柱"sv, u"日柱"sv, u"时柱"sv}) {
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutPadded(name, PILLAR_CELL_UNITS);
    }
    out.EndLine();
    PutPillarRow(out, u"主星"sv, sheet, [](const SheetPillar& p) { return Cell(TenGodName(p.tenGod)); });
    PutPillarRow(out, u"天干"sv, sheet, [](const SheetPillar& p) { return Cell({&STEM_NAMES[static_cast<size_t>(StemOfPillar(p.pillar))], 1}); });
    PutPillarRow(out, u"地支"sv, sheet, [](const SheetPillar& p) { return Cell({&BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(p.pillar))], 1}); });
    PutPillarRow(out, u"藏干"sv, sheet, HiddenStemChars);
    PutPillarRow(out, u"副星"sv, sheet, HiddenGodChars);
    PutPillarRow(out, u"星运"sv, sheet, [](const SheetPillar& p) { return Cell(GrowthStageName(p.growth)); });
    PutPillarRow(out, u"自坐"sv, sheet, [](const SheetPillar& p) { return Cell(GrowthStageName(p.selfSeat)); });
    PutPillarRow(out, u"空亡"sv, sheet, VoidChars);
    PutPillarRow(out, u"纳音"sv, sheet, [](const SheetPillar& p) { return Cell(p.nayin); });
    // 神煞: one name a cell, as many lines as the pillar with the most; the label on the first.
    size_t lines = 1;
    for (const SheetPillar& p : sheet.pillars) lines = std::max(lines, SpiritCount(p.spirits));
    for (size_t line = 0; line < lines; ++line) {
        out.PutPadded(line == 0 ? u"神煞"sv : u""sv, PILLAR_CELL_UNITS);
        for (const SheetPillar& p : sheet.pillars) {
            out.Put(IDEOGRAPHIC_SPACE);
            out.PutPadded(NthSpirit(p.spirits, line), PILLAR_CELL_UNITS);
        }
        out.EndLine();
    }
}

void PutPalace(CSheetText& out, std::u16string_view label, int32_t pillar) {
    out.Put(label);
    out.Put(u'：');
    out.PutPillar(pillar);
    out.Put(u'（');
    out.Put(NayinName(pillar));
    out.Put(u'）');
}

void PutPalaces(CSheetText& out, const ChartSheet& sheet) {
    out.Put(u"\r\n"sv);
    PutPalace(out, u"胎元"sv, sheet.taiYuan);
    out.Put(IDEOGRAPHIC_SPACE);
    PutPalace(out, u"胎息"sv, sheet.taiXi);
    out.Put(IDEOGRAPHIC_SPACE);
    PutPalace(out, u"命宫"sv, sheet.mingGong);
    out.Put(IDEOGRAPHIC_SPACE);
    PutPalace(out, u"身宫"sv, sheet.shenGong);
    out.EndLine();
}

void PutRelations(CSheetText& out, const ChartSheet& sheet) {
    std::array<int32_t, 4> pillars{};
    for (size_t i = 0; i < 4; ++i) pillars[i] = sheet.pillars[i].pillar;
    for (const bool stems : {true, false}) {
        out.Put(stems ? u"天干："sv : u"地支："sv);
        bool any = false;
        for (const PillarRelation& r : sheet.relations) {
            if (r.IsStemRelation() != stems) continue;
            if (any) out.Put(IDEOGRAPHIC_SPACE);
            out.Put(RelationText(r, pillars));
            any = true;
        }
        if (!any) out.Put(u'无');
        out.EndLine();
    }
}

void PutElementCounts(CSheetText& out, std::u16string_view label, const std::array<int32_t, ELEMENT_COUNT>& counts) {
    out.Put(label);
    for (size_t e = 0; e < counts.size(); ++e) {
        if (e > 0) out.Put(IDEOGRAPHIC_SPACE);
        out.Put(ELEMENT_NAMES[e]);
        out.PutNumber(counts[e], 0);
    }
    out.EndLine();
}

// One line a step: mark, pillar, years, 虚岁, hand-over date, ten god, hidden stems with
// their ten gods, growth stage, nayin. Widths: the digits in ASCII columns, the rest in
// full-width ones.
void PutLuckSteps(CSheetText& out, const ChartSheet& sheet, int64_t currentLuck) {
    out.Put(u"\r\n　大运　年份　　　　虚岁　交运日期　　十神　藏干副星　　　星运　纳音\r\n"sv);
    for (size_t i = 0; i < sheet.luck.size(); ++i) {
        const SheetLuckStep& s = sheet.luck[i];
        out.Put(static_cast<int64_t>(i) == currentLuck ? u'＊' : IDEOGRAPHIC_SPACE);
        out.PutPillar(s.pillar);
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutNumber(s.startYear, 4);
        out.Put(u'-');
        out.PutNumber(s.startYear + SHEET_YEARS_PER_STEP - 1, 4);
        out.Put(u' ');  // ten columns: the header's 年份 and four U+3000 span twelve with the separator
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutNumber(s.startAge, 4);
        out.Put(IDEOGRAPHIC_SPACE);
        if (const auto f = DateTimeFields(s.handOver)) {
            out.PutNumber(f->year, 4);
            out.Put(u'-');
            out.PutTwoDigits(f->month);
            out.Put(u'-');
            out.PutTwoDigits(f->day);
        } else {
            out.Put(u"          "sv);
        }
        out.Put(IDEOGRAPHIC_SPACE);
        out.Put(TenGodName(s.tenGod));
        out.Put(IDEOGRAPHIC_SPACE);
        for (const SheetHiddenStem& h : s.hidden) {
            out.Put(STEM_NAMES[static_cast<size_t>(h.stem)]);
            out.Put(TenGodAbbreviation(h.tenGod));
        }
        out.PutPadded(u""sv, 2 * static_cast<size_t>(HIDDEN_STEMS_MAX - s.hidden.count));
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutPadded(GrowthStageName(s.growth), 2);
        out.Put(IDEOGRAPHIC_SPACE);
        out.Put(s.nayin);
        out.EndLine();
    }
}

// The ten years of the current step in four rows, the current year marked as the report
// marks its luck period: " [" and "] " around the digits, "［" and "］" around the characters.
void PutAnnualPillars(CSheetText& out, const ChartSheet& sheet, int64_t currentLuck) {
    if (currentLuck < 0 || currentLuck >= static_cast<int64_t>(sheet.luck.size())) return;
    const SheetLuckStep& step = sheet.luck[static_cast<size_t>(currentLuck)];
    out.Put(u"\r\n流年（"sv);
    out.PutPillar(step.pillar);
    out.Put(u"运）\r\n"sv);
    static constexpr std::u16string_view labels[] = {u"年份　"sv, u"虚岁　"sv, u"干支　"sv, u"十神　"sv};
    for (int32_t row = 0; row < 4; ++row) {
        out.Put(labels[row]);
        for (const SheetYear& y : step.years) {
            const bool marked = y.year == sheet.currentYear;
            const bool digits = row < 2;
            if (marked) out.Put(digits ? u" ["sv : u"［"sv);
            if (row == 0) out.PutNumber(y.year, 4);
            if (row == 1) out.PutNumber(y.age, 4);
            if (row == 2) out.PutPillar(y.pillar);
            if (row == 3) out.Put(TenGodName(y.tenGod));
            if (marked) out.Put(digits ? u"] "sv : u"］"sv);
            out.Put(IDEOGRAPHIC_SPACE);
        }
        out.EndLine();
    }
}

}  // namespace

std::u16string ComposeSheetText(const ChartSheet& sheet, int64_t currentLuck) {
    CSheetText out;
    PutPillarTable(out, sheet);
    PutPalaces(out, sheet);
    PutRelations(out, sheet);
    PutElementCounts(out, u"五行："sv, sheet.elements);
    PutElementCounts(out, u"含藏干："sv, sheet.elementsWithHidden);
    PutLuckSteps(out, sheet, currentLuck);
    PutAnnualPillars(out, sheet, currentLuck);
    out.Put(u"\r\n简称：比比肩　劫劫财　食食神　伤伤官　才偏财　财正财　杀七杀　官正官　枭偏印　印正印\r\n\r\n"sv);
    return std::move(out).Take();
}

}  // namespace tavrin
