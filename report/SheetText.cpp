#include "report/SheetText.h"

#include <algorithm>
#include <bit>
#include <cstring>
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


// The sheet's text as it is written: some two thousand units in several hundred pieces, put by
// index into room made ahead (as the report's text is), more room made when a piece does not fit.
class CSheetText {
public:
    // The example's sheet takes about 1,900 units; a chart with many spirits or relations a
    // few hundred more.
    static constexpr size_t FIRST_ROOM_UNITS = 3072;

    CSheetText(bool crlf, std::vector<SheetTextRun>* runs) : text(FIRST_ROOM_UNITS, u'\0'), crlf(crlf), runs(runs) {}

    void Put(char16_t unit) {
        if (used == text.size()) Grow(1);
        text[used++] = unit;
    }
    void Put(std::u16string_view units) {
        if (units.empty()) return;  // an empty view may have no data to copy from
        if (text.size() - used < units.size()) Grow(units.size());
        // One copy: a loop of stores through the string would reread `used` after each one.
        std::memcpy(text.data() + used, units.data(), units.size() * sizeof(char16_t));
        used += units.size();
    }
    // A pillar's two characters; a step without one (-1) writes nothing.
    void PutPillar(int32_t pillar) {
        if (pillar < 0) return;
        PutStem(StemOfPillar(pillar));
        PutBranch(BranchOfPillar(pillar));
    }
    // A stem or a branch, in its element's run.
    void PutStem(int32_t stem) { PutOfElement(STEM_NAMES[static_cast<size_t>(stem)], StemElement(stem)); }
    void PutBranch(int32_t branch) {
        PutOfElement(BRANCH_NAMES[static_cast<size_t>(branch)], BranchElement(branch));
    }
    // units in a run of element: joined to the run before when it ends here with the same one.
    void PutOfElement(std::u16string_view units, Element element) {
        if (runs != nullptr && !units.empty()) {
            if (!runs->empty() && runs->back().start + runs->back().length == used && runs->back().element == element) {
                runs->back().length += units.size();
            } else {
                runs->push_back({used, units.size(), element});
            }
        }
        Put(units);
    }
    void PutOfElement(char16_t unit, Element element) { PutOfElement(std::u16string_view(&unit, 1), element); }
    // A line break: CR LF, or LF alone.
    void Break() { Put(crlf ? u"\r\n"sv : u"\n"sv); }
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
        Break();
    }
    std::u16string Take() && {
        text.resize(used);
        return std::move(text);
    }

private:
    [[gnu::noinline]] void Grow(size_t units) { text.resize(std::max(2 * text.size(), used + units)); }

    std::u16string text;  // used units, then room
    size_t used = 0;
    bool crlf;
    std::vector<SheetTextRun>* runs;  // null: none recorded
};

// A cell of the pillar table: at most PILLAR_CELL_UNITS units, each of an element or of none.
struct Cell {
    static constexpr int8_t NO_ELEMENT = -1;
    char16_t units[PILLAR_CELL_UNITS] = {};
    int8_t elements[PILLAR_CELL_UNITS] = {};
    size_t size = 0;

    Cell() = default;
    Cell(std::u16string_view text, int8_t element = NO_ELEMENT) { Add(text, element); }
    static Cell Of(std::u16string_view text, Element element) { return Cell(text, static_cast<int8_t>(element)); }
    void Add(std::u16string_view text, int8_t element = NO_ELEMENT) {
        for (const char16_t u : text) {
            if (size == PILLAR_CELL_UNITS) return;
            elements[size] = element;
            units[size++] = u;
        }
    }
    void AddStem(int32_t stem) {
        Add({&STEM_NAMES[static_cast<size_t>(stem)], 1}, static_cast<int8_t>(StemElement(stem)));
    }
    void AddBranch(int32_t branch) {
        Add({&BRANCH_NAMES[static_cast<size_t>(branch)], 1}, static_cast<int8_t>(BranchElement(branch)));
    }
    void PutInto(CSheetText& out) const {
        for (size_t i = 0; i < size; ++i) {
            if (elements[i] == NO_ELEMENT) {
                out.Put(units[i]);
            } else {
                out.PutOfElement(units[i], static_cast<Element>(elements[i]));
            }
        }
        for (size_t n = size; n < PILLAR_CELL_UNITS; ++n) out.Put(IDEOGRAPHIC_SPACE);
    }
};

// One row of the pillar table: the label, then each pillar's cell.
template <typename CellOf>
void PutPillarRow(CSheetText& out, std::u16string_view label, const ChartSheet& sheet, CellOf cellOf) {
    out.PutPadded(label, PILLAR_CELL_UNITS);
    for (const SheetPillar& p : sheet.pillars) {
        out.Put(IDEOGRAPHIC_SPACE);
        Cell(cellOf(p)).PutInto(out);
    }
    out.EndLine();
}

Cell StemCell(const SheetPillar& p) {
    Cell cell;
    cell.AddStem(StemOfPillar(p.pillar));
    return cell;
}

Cell BranchCell(const SheetPillar& p) {
    Cell cell;
    cell.AddBranch(BranchOfPillar(p.pillar));
    return cell;
}

Cell HiddenStemChars(const SheetPillar& p) {
    Cell cell;
    for (const SheetHiddenStem& h : p.hidden) cell.AddStem(h.stem);
    return cell;
}

Cell HiddenGodChars(const SheetPillar& p) {
    Cell cell;
    for (const SheetHiddenStem& h : p.hidden) cell.Add(TenGodAbbreviation(h.tenGod));
    return cell;
}

Cell HiddenQiChars(const SheetPillar& p) {
    Cell cell;
    for (const SheetHiddenStem& h : p.hidden) cell.Add(HiddenQiAbbreviation(h.qi));
    return cell;
}

Cell VoidChars(const SheetPillar& p) {
    Cell cell;
    cell.AddBranch(p.voidBranches[0]);
    cell.AddBranch(p.voidBranches[1]);
    return cell;
}

void PutPillarTable(CSheetText& out, const ChartSheet& sheet) {
    out.Put(u"命盘详表"sv);
    out.Break();
    out.PutPadded(u""sv, PILLAR_CELL_UNITS);
    for (const std::u16string_view name : {u"年柱"sv, u"月柱"sv, u"日柱"sv, u"时柱"sv}) {
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutPadded(name, PILLAR_CELL_UNITS);
    }
    out.EndLine();
    PutPillarRow(out, u"主星"sv, sheet, [](const SheetPillar& p) { return Cell(TenGodName(p.tenGod)); });
    PutPillarRow(out, u"天干"sv, sheet, StemCell);
    PutPillarRow(out, u"地支"sv, sheet, BranchCell);
    PutPillarRow(out, u"藏干"sv, sheet, HiddenStemChars);
    PutPillarRow(out, u"气位"sv, sheet, HiddenQiChars);
    PutPillarRow(out, u"副星"sv, sheet, HiddenGodChars);
    PutPillarRow(out, u"星运"sv, sheet, [](const SheetPillar& p) { return Cell(GrowthStageName(p.growth)); });
    PutPillarRow(out, u"自坐"sv, sheet, [](const SheetPillar& p) { return Cell(GrowthStageName(p.selfSeat)); });
    PutPillarRow(out, u"空亡"sv, sheet, VoidChars);
    PutPillarRow(out, u"纳音"sv, sheet, [](const SheetPillar& p) { return Cell::Of(p.nayin, NayinElement(p.pillar)); });
    // 神煞: a line a pillar, each name with the base it is read from beside it (太极贵人（日）);
    // a name with its base is wider than a column, so the pillar is named at the line's start.
    std::array<int32_t, 4> pillars{};
    for (size_t i = 0; i < 4; ++i) pillars[i] = sheet.pillars[i].pillar;
    constexpr std::array<std::u16string_view, 4> PILLAR_LABELS{u"年柱：", u"月柱：", u"日柱：", u"时柱："};
    for (size_t i = 0; i < 4; ++i) {
        out.PutPadded(i == 0 ? u"神煞"sv : u""sv, PILLAR_CELL_UNITS);
        out.Put(IDEOGRAPHIC_SPACE);
        out.Put(PILLAR_LABELS[i]);
        const SpiritSet set = sheet.pillars[i].spirits;
        if (set == 0) out.Put(u"无"sv);
        bool first = true;
        for (int32_t s = 0; s < SPIRIT_COUNT; ++s) {
            const auto spirit = static_cast<Spirit>(s);
            if (!HasSpirit(set, spirit)) continue;
            if (!first) out.Put(IDEOGRAPHIC_SPACE);
            first = false;
            out.Put(SPIRIT_NAMES[static_cast<size_t>(s)]);
            out.Put(u'（');
            out.Put(SpiritBaseChars(spirit, pillars, i));
            out.Put(u'）');
        }
        out.EndLine();
    }
}

void PutPalace(CSheetText& out, std::u16string_view label, int32_t pillar) {
    out.Put(label);
    out.Put(u'：');
    out.PutPillar(pillar);
    out.Put(u'（');
    out.PutOfElement(NayinName(pillar), NayinElement(pillar));
    out.Put(u'）');
}

void PutPalaces(CSheetText& out, const ChartSheet& sheet) {
    out.Break();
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
        out.PutOfElement(ELEMENT_NAMES[e], static_cast<Element>(e));
        out.PutNumber(counts[e], 0);
    }
    out.EndLine();
}

// 交运：逢癸、戊年小寒后第17天，1994-01-22 23时起第一步大运. Nothing without a start of luck.
void PutLuckSentence(CSheetText& out, const ChartSheet& sheet) {
    const SheetLuckSentence& s = sheet.luckSentence;
    const auto f = DateTimeFields(sheet.luck[0].handOver);
    if (s.stems[0] < 0 || s.daysAfter < 0 || !f) return;
    out.Put(u"交运：逢"sv);
    out.PutStem(s.stems[0]);
    out.Put(u'、');
    out.PutStem(s.stems[1]);
    out.Put(u'年');
    out.Put(s.term);
    out.Put(u"后第"sv);
    out.PutNumber(s.daysAfter, 0);
    out.Put(u"天，"sv);
    out.PutNumber(f->year, 4);
    out.Put(u'-');
    out.PutTwoDigits(f->month);
    out.Put(u'-');
    out.PutTwoDigits(f->day);
    out.Put(u' ');
    out.PutNumber(f->hour, 0);
    out.Put(u"时起第一步大运"sv);
    out.EndLine();
}

// One line a step: mark, pillar, years, 虚岁, 周岁, hand-over date, ten god, hidden stems with
// their ten gods, growth stage, nayin. Widths: the digits in ASCII columns, the rest in
// full-width ones.
void PutLuckSteps(CSheetText& out, const ChartSheet& sheet, int64_t currentLuck) {
    out.Break();
    out.Put(u"　大运　年份　　　　虚岁　周岁　交运日期　　十神　藏干副星　　　星运　纳音"sv);
    out.Break();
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
        if (s.fullAge >= 0) {
            out.PutNumber(s.fullAge, 4);
        } else {
            out.Put(u"    "sv);
        }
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
            out.PutStem(h.stem);
            out.Put(TenGodAbbreviation(h.tenGod));
        }
        out.PutPadded(u""sv, 2 * static_cast<size_t>(HIDDEN_STEMS_MAX - s.hidden.count));
        out.Put(IDEOGRAPHIC_SPACE);
        out.PutPadded(GrowthStageName(s.growth), 2);
        out.Put(IDEOGRAPHIC_SPACE);
        if (s.pillar >= 0) out.PutOfElement(s.nayin, NayinElement(s.pillar));
        out.EndLine();
    }
    PutLuckSentence(out, sheet);
}

// The annual pillars of a step with the day stem's growth stage at each (星运), or of the
// years before the first step with their minor luck as a sixth row, the current year marked as the report marks its luck period: " ["
// and "] " around the digits, "［" and "］" around the characters.
void PutAnnualPillars(CSheetText& out, const ChartSheet& sheet, int64_t yearsOfStep) {
    const bool beforeLuck = yearsOfStep == SHEET_BEFORE_LUCK;
    if (!beforeLuck && (yearsOfStep < 0 || yearsOfStep >= static_cast<int64_t>(sheet.luck.size()))) return;
    if (beforeLuck && sheet.yearsBeforeLuck.empty()) return;
    const SheetYear* years = beforeLuck ? sheet.yearsBeforeLuck.data() : sheet.luck[static_cast<size_t>(yearsOfStep)].years.data();
    const size_t count = beforeLuck ? sheet.yearsBeforeLuck.size() : static_cast<size_t>(SHEET_YEARS_PER_STEP);
    out.Break();
    if (beforeLuck) {
        out.Put(u"流年（起运前，小运）"sv);
    } else {
        out.Put(u"流年（"sv);
        out.PutPillar(sheet.luck[static_cast<size_t>(yearsOfStep)].pillar);
        out.Put(u"运）"sv);
    }
    out.Break();
    static constexpr std::u16string_view labels[] = {u"年份　"sv, u"虚岁　"sv, u"干支　"sv, u"十神　"sv, u"星运　"sv, u"小运　"sv};
    const int32_t rows = beforeLuck ? 6 : 5;
    for (int32_t row = 0; row < rows; ++row) {
        out.Put(labels[row]);
        for (size_t k = 0; k < count; ++k) {
            const SheetYear& y = years[k];
            const bool marked = y.year == sheet.currentYear;
            const bool digits = row < 2;
            if (marked) out.Put(digits ? u" ["sv : u"［"sv);
            if (row == 0) out.PutNumber(y.year, 4);
            if (row == 1) out.PutNumber(y.age, 4);
            if (row == 2) out.PutPillar(y.pillar);
            if (row == 3) out.Put(TenGodName(y.tenGod));
            if (row == 4) out.PutPadded(GrowthStageName(y.growth), 2);
            if (row == 5 && k < sheet.minorLuck.size()) out.PutPillar(sheet.minorLuck[k].pillar);
            if (marked) out.Put(digits ? u"] "sv : u"］"sv);
            out.Put(IDEOGRAPHIC_SPACE);
        }
        out.EndLine();
    }
}

// The twelve months of the year in force (流月): the jie that opens each, its date, the pillar;
// the month holding the clock reading marked. Nothing without a clock.
void PutMonths(CSheetText& out, const ChartSheet& sheet, DateTimeValue now) {
    if (sheet.months.size() != static_cast<size_t>(SHEET_MONTHS)) return;
    out.Break();
    out.Put(u"流月（"sv);
    out.PutNumber(sheet.currentYear, 4);
    out.PutPillar(YearPillarOfYear(sheet.currentYear));
    out.Put(u"年）"sv);
    out.Break();
    // The month in force: the last whose jie lies at or before now.
    size_t current = SHEET_MONTHS;
    for (size_t m = 0; m < sheet.months.size(); ++m)
        if (now.IsValid() && DateDifference(now, sheet.months[m].moment).value >= 0) current = m;
    static constexpr std::u16string_view labels[] = {u"节令　"sv, u"日期　"sv, u"干支　"sv};
    for (int32_t row = 0; row < 3; ++row) {
        out.Put(labels[row]);
        for (size_t m = 0; m < sheet.months.size(); ++m) {
            const SheetMonth& month = sheet.months[m];
            const bool marked = m == current;
            const bool digits = row == 1;
            if (marked) out.Put(digits ? u" ["sv : u"［"sv);
            if (row == 0) out.Put(month.term);
            if (row == 1) {
                const auto f = DateTimeFields(month.moment);
                out.PutTwoDigits(f ? f->month : 0);
                out.PutTwoDigits(f ? f->day : 0);
            }
            if (row == 2) out.PutPillar(month.pillar);
            if (marked) out.Put(digits ? u"] "sv : u"］"sv);
            out.Put(IDEOGRAPHIC_SPACE);
        }
        out.EndLine();
    }
}

void PutSheet(CSheetText& out, const ChartSheet& sheet, int64_t currentLuck, int64_t yearsOfStep) {
    PutPillarTable(out, sheet);
    PutPalaces(out, sheet);
    PutRelations(out, sheet);
    PutElementCounts(out, u"五行："sv, sheet.elements);
    PutElementCounts(out, u"含藏干："sv, sheet.elementsWithHidden);
    PutLuckSteps(out, sheet, currentLuck);
    PutAnnualPillars(out, sheet, yearsOfStep);
    PutMonths(out, sheet, sheet.now);
    out.Break();
    out.Put(u"简称：比比肩　劫劫财　食食神　伤伤官　才偏财　财正财　杀七杀　官正官　枭偏印　印正印"sv);
    out.Break();
    out.Break();
}

}  // namespace

SheetTextWithElements ComposeSheet(const ChartSheet& sheet, int64_t currentLuck, int64_t yearsOfStep, bool crlf) {
    SheetTextWithElements result;
    CSheetText out(crlf, &result.elements);
    PutSheet(out, sheet, currentLuck, yearsOfStep);
    result.text = std::move(out).Take();
    return result;
}

std::u16string ComposeSheetText(const ChartSheet& sheet, int64_t currentLuck) {
    CSheetText out(true, nullptr);
    PutSheet(out, sheet, currentLuck, sheet.annualStep);
    return std::move(out).Take();
}

}  // namespace tavrin
