#include "app/cli/SheetJson.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/cli/ChartJson.h"
#include "chart/Nayin.h"
#include "chart/Sexagenary.h"
#include "chart/StemBranch.h"

namespace tavrin {
namespace {

constexpr std::string_view PILLAR_KEYS[4] = {"\"year\"", "\"month\"", "\"day\"", "\"hour\""};
constexpr std::string_view ELEMENT_KEYS[ELEMENT_COUNT] = {"\"wood\":", "\"fire\":", "\"earth\":", "\"metal\":",
                                                          "\"water\":"};

void PutInt(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void PutText(std::string& out, std::string_view keyAndColon, std::u16string_view text) {
    out += keyAndColon;
    AppendJsonString(out, text);
}

void PutChar(std::string& out, std::string_view keyAndColon, char16_t c) { PutText(out, keyAndColon, {&c, 1}); }

// The pillar's two characters; null for none (-1).
void PutPillarText(std::string& out, std::string_view keyAndColon, int32_t pillar) {
    if (pillar < 0) {
        out += keyAndColon;
        out += "null";
        return;
    }
    const char16_t chars[2] = {STEM_NAMES[static_cast<size_t>(StemOfPillar(pillar))],
                               BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(pillar))]};
    PutText(out, keyAndColon, {chars, 2});
}

// "YYYY-MM-DD" of v (the hand-over date), or null without fields.
void PutDate(std::string& out, std::string_view keyAndColon, DateTimeValue v) {
    out += keyAndColon;
    const auto f = DateTimeFields(v);
    if (!f) {
        out += "null";
        return;
    }
    char text[24];
    const auto n = std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", f->year, f->month, f->day);
    out.append(text, static_cast<size_t>(n));
}

void PutMoment(std::string& out, std::string_view keyAndColon, DateTimeValue v, bool seconds) {
    out += keyAndColon;
    const auto f = DateTimeFields(v);
    if (!f) {
        out += "null";
        return;
    }
    char text[32];
    const auto n = seconds ? std::snprintf(text, sizeof text, "\"%d-%02d-%02d %02d:%02d:%02d\"", f->year, f->month,
                                           f->day, f->hour, f->minute, f->second)
                           : std::snprintf(text, sizeof text, "\"%d-%02d-%02d %02d:%02d\"", f->year, f->month, f->day,
                                           f->hour, f->minute);
    out.append(text, static_cast<size_t>(n));
}

void PutHidden(std::string& out, const SheetHiddenStems& hidden) {
    out += ",\"hiddenStems\":[";
    for (int32_t i = 0; i < hidden.count; ++i) {
        const SheetHiddenStem& h = hidden.stems[static_cast<size_t>(i)];
        if (i > 0) out += ',';
        PutChar(out, "{\"stem\":", STEM_NAMES[static_cast<size_t>(h.stem)]);
        PutText(out, ",\"tenGod\":", TenGodName(h.tenGod));
        out += '}';
    }
    out += ']';
}

void PutPillars(std::string& out, const ChartSheet& sheet) {
    out += "\"pillars\":[";
    for (size_t i = 0; i < sheet.pillars.size(); ++i) {
        const SheetPillar& p = sheet.pillars[i];
        if (i > 0) out += ',';
        PutChar(out, "{\"stem\":", STEM_NAMES[static_cast<size_t>(StemOfPillar(p.pillar))]);
        PutChar(out, ",\"branch\":", BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(p.pillar))]);
        PutText(out, ",\"tenGod\":", TenGodName(p.tenGod));
        PutHidden(out, p.hidden);
        PutText(out, ",\"growth\":", GrowthStageName(p.growth));
        PutText(out, ",\"selfSeat\":", GrowthStageName(p.selfSeat));
        const char16_t voids[2] = {BRANCH_NAMES[static_cast<size_t>(p.voidBranches[0])],
                                   BRANCH_NAMES[static_cast<size_t>(p.voidBranches[1])]};
        PutText(out, ",\"void\":", {voids, 2});
        PutText(out, ",\"nayin\":", p.nayin);
        out += ",\"spirits\":[";
        bool first = true;
        for (int32_t s = 0; s < SPIRIT_COUNT; ++s) {
            if (!HasSpirit(p.spirits, static_cast<Spirit>(s))) continue;
            if (!first) out += ',';
            first = false;
            AppendJsonString(out, SPIRIT_NAMES[static_cast<size_t>(s)]);
        }
        out += "]}";
    }
    out += ']';
}

void PutRelations(std::string& out, const ChartSheet& sheet) {
    std::array<int32_t, 4> pillars{};
    for (size_t i = 0; i < 4; ++i) pillars[i] = sheet.pillars[i].pillar;
    out += ",\"relations\":[";
    for (size_t k = 0; k < sheet.relations.size(); ++k) {
        const PillarRelation& r = sheet.relations[k];
        if (k > 0) out += ',';
        PutText(out, "{\"kind\":", RELATION_NAMES[static_cast<size_t>(r.kind)]);
        std::u16string chars;
        for (int32_t i = 0; i < r.count; ++i) {
            const int32_t p = pillars[static_cast<size_t>(r.pillars[static_cast<size_t>(i)])];
            chars += r.IsStemRelation() ? STEM_NAMES[static_cast<size_t>(StemOfPillar(p))]
                                        : BRANCH_NAMES[static_cast<size_t>(BranchOfPillar(p))];
        }
        PutText(out, ",\"chars\":", chars);
        out += ",\"pillars\":[";
        for (int32_t i = 0; i < r.count; ++i) {
            if (i > 0) out += ',';
            out += PILLAR_KEYS[static_cast<size_t>(r.pillars[static_cast<size_t>(i)])];
        }
        out += ']';
        PutText(out, ",\"text\":", RelationText(r, pillars));
        out += '}';
    }
    out += ']';
}

void PutCounts(std::string& out, std::string_view keyAndColon, const std::array<int32_t, ELEMENT_COUNT>& counts) {
    out += keyAndColon;
    for (size_t e = 0; e < counts.size(); ++e) {
        out += e == 0 ? '{' : ',';
        out += ELEMENT_KEYS[e];
        PutInt(out, counts[e]);
    }
    out += '}';
}

void PutLuck(std::string& out, const ChartSheet& sheet) {
    out += ",\"luck\":[";
    for (size_t i = 0; i < sheet.luck.size(); ++i) {
        const SheetLuckStep& s = sheet.luck[i];
        if (i > 0) out += ',';
        PutPillarText(out, "{\"pillar\":", s.pillar);
        out += ",\"startYear\":";
        PutInt(out, s.startYear);
        out += ",\"startAge\":";
        PutInt(out, s.startAge);
        PutDate(out, ",\"handOver\":", s.handOver);
        PutText(out, ",\"tenGod\":", TenGodName(s.tenGod));
        PutHidden(out, s.hidden);
        PutText(out, ",\"growth\":", GrowthStageName(s.growth));
        PutText(out, ",\"nayin\":", s.nayin);
        out += ",\"years\":[";
        for (size_t k = 0; k < s.years.size(); ++k) {
            const SheetYear& y = s.years[k];
            out += k == 0 ? "{\"year\":" : ",{\"year\":";
            PutInt(out, y.year);
            out += ",\"age\":";
            PutInt(out, y.age);
            PutPillarText(out, ",\"pillar\":", y.pillar);
            PutText(out, ",\"tenGod\":", TenGodName(y.tenGod));
            out += '}';
        }
        out += "]}";
    }
    out += ']';
}

void PutMinorLuckAndMonths(std::string& out, const ChartSheet& sheet) {
    out += ",\"minorLuck\":[";
    for (size_t k = 0; k < sheet.minorLuck.size(); ++k) {
        const SheetYear& y = sheet.minorLuck[k];
        out += k == 0 ? "{\"year\":" : ",{\"year\":";
        PutInt(out, y.year);
        out += ",\"age\":";
        PutInt(out, y.age);
        PutPillarText(out, ",\"pillar\":", y.pillar);
        out += '}';
    }
    out += "],\"months\":[";
    for (size_t k = 0; k < sheet.months.size(); ++k) {
        const SheetMonth& m = sheet.months[k];
        if (k > 0) out += ',';
        PutPillarText(out, "{\"pillar\":", m.pillar);
        PutText(out, ",\"term\":", m.term);
        PutMoment(out, ",\"moment\":", m.moment, false);
        PutMoment(out, ",\"momentToSecond\":", m.moment, true);
        out += '}';
    }
    out += ']';
}

}  // namespace

void AppendSheetJson(std::string& out, const ChartSheet& sheet) {
    out += ",\"sheet\":{";
    PutPillars(out, sheet);
    PutPillarText(out, ",\"taiYuan\":", sheet.taiYuan);
    PutPillarText(out, ",\"taiXi\":", sheet.taiXi);
    PutPillarText(out, ",\"mingGong\":", sheet.mingGong);
    PutPillarText(out, ",\"shenGong\":", sheet.shenGong);
    PutRelations(out, sheet);
    PutCounts(out, ",\"elements\":{\"characters\":", sheet.elements);
    PutCounts(out, ",\"withHidden\":", sheet.elementsWithHidden);
    out += '}';
    PutLuck(out, sheet);
    PutMinorLuckAndMonths(out, sheet);
    out += '}';
}

}  // namespace tavrin
