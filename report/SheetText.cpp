#include "report/SheetText.h"

#include <algorithm>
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
std::u16string PillarChars(int32_t pillar) { return {StemChar(pillar), BranchChar(pillar)}; }

// Appends text, then U+3000 up to width units (text is all full-width here).
void PutPadded(std::u16string& out, std::u16string_view text, size_t width) {
    out += text;
    for (size_t n = text.size(); n < width; ++n) out += IDEOGRAPHIC_SPACE;
}

// Appends value right-aligned in width ASCII columns.
void PutNumber(std::u16string& out, int64_t value, size_t width) {
    const std::string digits = std::to_string(value);
    for (size_t n = digits.size(); n < width; ++n) out += u' ';
    for (const char c : digits) out += static_cast<char16_t>(c);
}

// Ends a line: the padding after its last cell goes, then CR LF.
void EndLine(std::u16string& out) {
    while (!out.empty() && (out.back() == IDEOGRAPHIC_SPACE || out.back() == u' ')) out.pop_back();
    out += u"\r\n"sv;
}

// One row of the pillar table: the label, then each pillar's cell.
template <typename CellOf>
void PutPillarRow(std::u16string& out, std::u16string_view label, const ChartSheet& sheet, CellOf cellOf) {
    PutPadded(out, label, PILLAR_CELL_UNITS);
    for (const SheetPillar& p : sheet.pillars) {
        out += IDEOGRAPHIC_SPACE;
        PutPadded(out, cellOf(p), PILLAR_CELL_UNITS);
    }
    EndLine(out);
}

std::u16string HiddenStemChars(const SheetHiddenStems& hidden) {
    std::u16string text;
    for (const SheetHiddenStem& h : hidden) text += STEM_NAMES[static_cast<size_t>(h.stem)];
    return text;
}

std::u16string HiddenGodChars(const SheetHiddenStems& hidden) {
    std::u16string text;
    for (const SheetHiddenStem& h : hidden) text += TenGodAbbreviation(h.tenGod);
    return text;
}

std::u16string VoidChars(const SheetPillar& p) {
    return {BRANCH_NAMES[static_cast<size_t>(p.voidBranches[0])], BRANCH_NAMES[static_cast<size_t>(p.voidBranches[1])]};
}

// The spirits of a pillar in Spirit order.
std::vector<std::u16string_view> SpiritNames(SpiritSet set) {
    std::vector<std::u16string_view> names;
    for (int32_t s = 0; s < SPIRIT_COUNT; ++s)
        if (HasSpirit(set, static_cast<Spirit>(s))) names.push_back(SPIRIT_NAMES[static_cast<size_t>(s)]);
    return names;
}

void PutPillarTable(std::u16string& out, const ChartSheet& sheet) {
    out += u"命盘详表\r\n"sv;
    PutPadded(out, u""sv, PILLAR_CELL_UNITS);
    for (const std::u16string_view name : {u"年柱"sv, u"月柱"sv, u"日柱"sv, u"时柱"sv}) {
        out += IDEOGRAPHIC_SPACE;
        PutPadded(out, name, PILLAR_CELL_UNITS);
    }
    EndLine(out);
    PutPillarRow(out, u"主星"sv, sheet, [](const SheetPillar& p) { return std::u16string(TenGodName(p.tenGod)); });
    PutPillarRow(out, u"天干"sv, sheet, [](const SheetPillar& p) { return std::u16string(1, StemChar(p.pillar)); });
    PutPillarRow(out, u"地支"sv, sheet, [](const SheetPillar& p) { return std::u16string(1, BranchChar(p.pillar)); });
    PutPillarRow(out, u"藏干"sv, sheet, [](const SheetPillar& p) { return HiddenStemChars(p.hidden); });
    PutPillarRow(out, u"副星"sv, sheet, [](const SheetPillar& p) { return HiddenGodChars(p.hidden); });
    PutPillarRow(out, u"星运"sv, sheet, [](const SheetPillar& p) { return std::u16string(GrowthStageName(p.growth)); });
    PutPillarRow(out, u"自坐"sv, sheet, [](const SheetPillar& p) { return std::u16string(GrowthStageName(p.selfSeat)); });
    PutPillarRow(out, u"空亡"sv, sheet, VoidChars);
    PutPillarRow(out, u"纳音"sv, sheet, [](const SheetPillar& p) { return std::u16string(p.nayin); });
    // 神煞: one name a cell, as many lines as the pillar with the most; the label on the first.
    std::array<std::vector<std::u16string_view>, 4> spirits;
    size_t lines = 1;
    for (size_t i = 0; i < 4; ++i) {
        spirits[i] = SpiritNames(sheet.pillars[i].spirits);
        lines = std::max(lines, spirits[i].size());
    }
    for (size_t line = 0; line < lines; ++line) {
        PutPadded(out, line == 0 ? u"神煞"sv : u""sv, PILLAR_CELL_UNITS);
        for (size_t i = 0; i < 4; ++i) {
            out += IDEOGRAPHIC_SPACE;
            PutPadded(out, line < spirits[i].size() ? spirits[i][line] : u""sv, PILLAR_CELL_UNITS);
        }
        EndLine(out);
    }
}

void PutPalace(std::u16string& out, std::u16string_view label, int32_t pillar) {
    out += label;
    out += u'：';
    out += PillarChars(pillar);
    out += u'（';
    out += NayinName(pillar);
    out += u'）';
}

void PutPalaces(std::u16string& out, const ChartSheet& sheet) {
    out += u"\r\n"sv;
    PutPalace(out, u"胎元"sv, sheet.taiYuan);
    out += IDEOGRAPHIC_SPACE;
    PutPalace(out, u"胎息"sv, sheet.taiXi);
    out += IDEOGRAPHIC_SPACE;
    PutPalace(out, u"命宫"sv, sheet.mingGong);
    out += IDEOGRAPHIC_SPACE;
    PutPalace(out, u"身宫"sv, sheet.shenGong);
    EndLine(out);
}

void PutRelations(std::u16string& out, const ChartSheet& sheet) {
    std::array<int32_t, 4> pillars{};
    for (size_t i = 0; i < 4; ++i) pillars[i] = sheet.pillars[i].pillar;
    for (const bool stems : {true, false}) {
        out += stems ? u"天干："sv : u"地支："sv;
        bool any = false;
        for (const PillarRelation& r : sheet.relations) {
            if (r.IsStemRelation() != stems) continue;
            if (any) out += IDEOGRAPHIC_SPACE;
            out += RelationText(r, pillars);
            any = true;
        }
        if (!any) out += u'无';
        EndLine(out);
    }
}

void PutElementCounts(std::u16string& out, std::u16string_view label, const std::array<int32_t, ELEMENT_COUNT>& counts) {
    out += label;
    for (size_t e = 0; e < counts.size(); ++e) {
        if (e > 0) out += IDEOGRAPHIC_SPACE;
        out += ELEMENT_NAMES[e];
        PutNumber(out, counts[e], 0);
    }
    EndLine(out);
}

// One line a step: mark, pillar, years, 虚岁, hand-over date, ten god, hidden stems with
// their ten gods, growth stage, nayin. Widths: the digits in ASCII columns, the rest in
// full-width ones.
void PutLuckSteps(std::u16string& out, const ChartSheet& sheet, int64_t currentLuck) {
    out += u"\r\n　大运　年份　　　　虚岁　交运日期　　十神　藏干副星　　　星运　纳音\r\n"sv;
    for (size_t i = 0; i < sheet.luck.size(); ++i) {
        const SheetLuckStep& s = sheet.luck[i];
        out += static_cast<int64_t>(i) == currentLuck ? u'＊' : IDEOGRAPHIC_SPACE;
        out += PillarChars(s.pillar);
        out += IDEOGRAPHIC_SPACE;
        PutNumber(out, s.startYear, 4);
        out += u'-';
        PutNumber(out, s.startYear + SHEET_YEARS_PER_STEP - 1, 4);
        out += u' ';  // ten columns: the header's 年份 and four U+3000 span twelve with the separator
        out += IDEOGRAPHIC_SPACE;
        PutNumber(out, s.startAge, 4);
        out += IDEOGRAPHIC_SPACE;
        if (const auto f = DateTimeFields(s.handOver)) {
            PutNumber(out, f->year, 4);
            out += u'-';
            out += static_cast<char16_t>(u'0' + f->month / 10);
            out += static_cast<char16_t>(u'0' + f->month % 10);
            out += u'-';
            out += static_cast<char16_t>(u'0' + f->day / 10);
            out += static_cast<char16_t>(u'0' + f->day % 10);
        } else {
            out += u"          "sv;
        }
        out += IDEOGRAPHIC_SPACE;
        out += TenGodName(s.tenGod);
        out += IDEOGRAPHIC_SPACE;
        std::u16string hidden;
        for (const SheetHiddenStem& h : s.hidden) {
            hidden += STEM_NAMES[static_cast<size_t>(h.stem)];
            hidden += TenGodAbbreviation(h.tenGod);
        }
        PutPadded(out, hidden, 2 * HIDDEN_STEMS_MAX);
        out += IDEOGRAPHIC_SPACE;
        PutPadded(out, GrowthStageName(s.growth), 2);
        out += IDEOGRAPHIC_SPACE;
        out += s.nayin;
        EndLine(out);
    }
}

// The ten years of the current step in four rows, the current year marked as the report
// marks its luck period: " [" and "] " around the digits, "［" and "］" around the characters.
void PutAnnualPillars(std::u16string& out, const ChartSheet& sheet, int64_t currentLuck) {
    if (currentLuck < 0 || currentLuck >= static_cast<int64_t>(sheet.luck.size())) return;
    const SheetLuckStep& step = sheet.luck[static_cast<size_t>(currentLuck)];
    out += u"\r\n流年（"sv;
    out += PillarChars(step.pillar);
    out += u"运）\r\n"sv;
    for (int32_t row = 0; row < 4; ++row) {
        static constexpr std::u16string_view labels[] = {u"年份　"sv, u"虚岁　"sv, u"干支　"sv, u"十神　"sv};
        out += labels[row];
        for (const SheetYear& y : step.years) {
            const bool marked = y.year == sheet.currentYear;
            const bool digits = row < 2;
            if (marked) out += digits ? u" ["sv : u"［"sv;
            if (row == 0) PutNumber(out, y.year, 4);
            if (row == 1) PutNumber(out, y.age, 4);
            if (row == 2) out += PillarChars(y.pillar);
            if (row == 3) out += TenGodName(y.tenGod);
            if (marked) out += digits ? u"] "sv : u"］"sv;
            out += IDEOGRAPHIC_SPACE;
        }
        EndLine(out);
    }
}

}  // namespace

std::u16string ComposeSheetText(const ChartSheet& sheet, int64_t currentLuck) {
    std::u16string out;
    out.reserve(2048);
    PutPillarTable(out, sheet);
    PutPalaces(out, sheet);
    PutRelations(out, sheet);
    PutElementCounts(out, u"五行："sv, sheet.elements);
    PutElementCounts(out, u"含藏干："sv, sheet.elementsWithHidden);
    PutLuckSteps(out, sheet, currentLuck);
    PutAnnualPillars(out, sheet, currentLuck);
    out += u"\r\n简称：比比肩　劫劫财　食食神　伤伤官　才偏财　财正财　杀七杀　官正官　枭偏印　印正印\r\n\r\n"sv;
    return out;
}

}  // namespace tavrin
