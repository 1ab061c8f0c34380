#include "app/cli/SheetJson.h"

#include <array>
#include <charconv>
#include <string_view>

#include "app/cli/ChartJson.h"
#include "chart/Nayin.h"
#include "chart/Sexagenary.h"
#include "chart/StemBranch.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

constexpr std::string_view PILLAR_KEYS[4] = {"\"year\"", "\"month\"", "\"day\"", "\"hour\""};
constexpr std::string_view ELEMENT_KEYS[ELEMENT_COUNT] = {"\"wood\":", "\"fire\":", "\"earth\":", "\"metal\":",
                                                          "\"water\":"};

// Every name the sheet writes, as JSON strings (quoted; none needs an escape), made once: a
// record writes some four hundred of them.
struct CJsonNames {
    std::array<std::string, STEM_COUNT> stems;        // unquoted UTF-8
    std::array<std::string, BRANCH_COUNT> branches;   // unquoted UTF-8
    std::array<std::string, SEXAGENARY_CYCLE> pillars;
    std::array<std::string, TEN_GOD_COUNT> tenGods;
    std::array<std::string, GROWTH_STAGE_COUNT> growth;
    std::array<std::string, NAYIN_COUNT> nayin;
    std::array<std::string, SPIRIT_COUNT> spirits;
    std::array<std::string, RELATION_KIND_COUNT> relations;
};

std::string Quoted(std::u16string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

const CJsonNames& JsonNames() {
    static const CJsonNames names = [] {
        CJsonNames n;
        for (size_t i = 0; i < n.stems.size(); ++i) n.stems[i] = Utf16ToUtf8({&STEM_NAMES[i], 1});
        for (size_t i = 0; i < n.branches.size(); ++i) n.branches[i] = Utf16ToUtf8({&BRANCH_NAMES[i], 1});
        for (size_t i = 0; i < n.pillars.size(); ++i)
            n.pillars[i] = '"' + n.stems[i % STEM_COUNT] + n.branches[i % BRANCH_COUNT] + '"';
        for (size_t i = 0; i < n.tenGods.size(); ++i) n.tenGods[i] = Quoted(TEN_GOD_NAMES[i]);
        for (size_t i = 0; i < n.growth.size(); ++i) n.growth[i] = Quoted(GROWTH_STAGE_NAMES[i]);
        for (size_t i = 0; i < n.nayin.size(); ++i) n.nayin[i] = Quoted(NAYIN_NAMES[i]);
        for (size_t i = 0; i < n.spirits.size(); ++i) n.spirits[i] = Quoted(SPIRIT_NAMES[i]);
        for (size_t i = 0; i < n.relations.size(); ++i) n.relations[i] = Quoted(RELATION_NAMES[i]);
        return n;
    }();
    return names;
}

void PutName(std::string& out, std::string_view keyAndColon, const std::string& quoted) {
    out += keyAndColon;
    out += quoted;
}

void PutTenGod(std::string& out, std::string_view keyAndColon, TenGod god) {
    PutName(out, keyAndColon, JsonNames().tenGods[static_cast<size_t>(god)]);
}

void PutGrowth(std::string& out, std::string_view keyAndColon, GrowthStage stage) {
    PutName(out, keyAndColon, JsonNames().growth[static_cast<size_t>(stage)]);
}

// The nayin of pillar 0..59.
void PutNayin(std::string& out, std::string_view keyAndColon, int32_t pillar) {
    PutName(out, keyAndColon, JsonNames().nayin[static_cast<size_t>(pillar % SEXAGENARY_CYCLE / 2)]);
}

void PutInt(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void PutText(std::string& out, std::string_view keyAndColon, std::u16string_view text) {
    out += keyAndColon;
    AppendJsonString(out, text);
}

void PutStem(std::string& out, std::string_view keyAndColon, int32_t stem) {
    out += keyAndColon;
    out += '"';
    out += JsonNames().stems[static_cast<size_t>(stem)];
    out += '"';
}

void PutBranch(std::string& out, std::string_view keyAndColon, int32_t branch) {
    out += keyAndColon;
    out += '"';
    out += JsonNames().branches[static_cast<size_t>(branch)];
    out += '"';
}

// The pillar's two characters; null for none (-1).
void PutPillarText(std::string& out, std::string_view keyAndColon, int32_t pillar) {
    if (pillar < 0) {
        out += keyAndColon;
        out += "null";
        return;
    }
    PutName(out, keyAndColon, JsonNames().pillars[static_cast<size_t>(pillar % SEXAGENARY_CYCLE)]);
}

// value (0..9999) in width digits, zeros in front.
void PutDigits(std::string& out, int32_t value, int width) {
    char digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<size_t>(width));
}

// "YYYY-MM-DD" of f, and with time " HH:MM" and seconds ":SS" after it, quoted.
void PutFields(std::string& out, const DateTimeFieldSet& f, bool time, bool seconds) {
    out += '"';
    if (f.year >= 0 && f.year <= 9999) {
        PutDigits(out, f.year, 4);
    } else {
        PutInt(out, f.year);
    }
    out += '-';
    PutDigits(out, f.month, 2);
    out += '-';
    PutDigits(out, f.day, 2);
    if (time) {
        out += ' ';
        PutDigits(out, f.hour, 2);
        out += ':';
        PutDigits(out, f.minute, 2);
        if (seconds) {
            out += ':';
            PutDigits(out, f.second, 2);
        }
    }
    out += '"';
}

// "YYYY-MM-DD" of v (the hand-over date), or null without fields.
void PutDate(std::string& out, std::string_view keyAndColon, DateTimeValue v) {
    out += keyAndColon;
    const auto f = DateTimeFields(v);
    if (!f) {
        out += "null";
        return;
    }
    PutFields(out, *f, false, false);
}

// The moment to the minute and to the second, or null twice without fields.
void PutMoments(std::string& out, DateTimeValue v) {
    const auto f = DateTimeFields(v);
    if (!f) {
        out += ",\"moment\":null,\"momentToSecond\":null";
        return;
    }
    out += ",\"moment\":";
    PutFields(out, *f, true, false);
    out += ",\"momentToSecond\":";
    PutFields(out, *f, true, true);
}

void PutHidden(std::string& out, const SheetHiddenStems& hidden) {
    out += ",\"hiddenStems\":[";
    for (int32_t i = 0; i < hidden.count; ++i) {
        const SheetHiddenStem& h = hidden.stems[static_cast<size_t>(i)];
        if (i > 0) out += ',';
        PutStem(out, "{\"stem\":", h.stem);
        PutTenGod(out, ",\"tenGod\":", h.tenGod);
        out += ",\"qi\":\"";
        out += Utf16ToUtf8(HiddenQiName(h.qi));
        out += "\"}";
    }
    out += ']';
}

void PutPillars(std::string& out, const ChartSheet& sheet) {
    out += "\"pillars\":[";
    for (size_t i = 0; i < sheet.pillars.size(); ++i) {
        const SheetPillar& p = sheet.pillars[i];
        if (i > 0) out += ',';
        PutStem(out, "{\"stem\":", StemOfPillar(p.pillar));
        PutBranch(out, ",\"branch\":", BranchOfPillar(p.pillar));
        PutTenGod(out, ",\"tenGod\":", p.tenGod);
        PutHidden(out, p.hidden);
        PutGrowth(out, ",\"growth\":", p.growth);
        PutGrowth(out, ",\"selfSeat\":", p.selfSeat);
        out += ",\"void\":\"";
        out += JsonNames().branches[static_cast<size_t>(p.voidBranches[0])];
        out += JsonNames().branches[static_cast<size_t>(p.voidBranches[1])];
        out += '"';
        PutNayin(out, ",\"nayin\":", p.pillar);
        out += ",\"spirits\":[";
        bool first = true;
        for (int32_t s = 0; s < SPIRIT_COUNT; ++s) {
            if (!HasSpirit(p.spirits, static_cast<Spirit>(s))) continue;
            if (!first) out += ',';
            first = false;
            out += JsonNames().spirits[static_cast<size_t>(s)];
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
        PutName(out, "{\"kind\":", JsonNames().relations[static_cast<size_t>(r.kind)]);
        PutText(out, ",\"chars\":", RelationChars(r, pillars));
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

// An annual pillar's hidden stems, 星运, nayin, void branches and relations to the natal
// pillars ({"pillar": "day", "kind": "六冲"}, by pillar, then in kind order).
void PutAnnualFacts(std::string& out, const SheetYear& y) {
    PutHidden(out, y.hidden);
    PutGrowth(out, ",\"growth\":", y.growth);
    PutNayin(out, ",\"nayin\":", y.pillar);
    out += ",\"void\":\"";
    out += JsonNames().branches[static_cast<size_t>(y.voidBranches[0])];
    out += JsonNames().branches[static_cast<size_t>(y.voidBranches[1])];
    out += "\",\"natal\":[";
    bool first = true;
    for (size_t i = 0; i < y.natal.size(); ++i) {
        for (int32_t k = 0; k < RELATION_KIND_COUNT; ++k) {
            if (((y.natal[i] >> k) & 1u) == 0) continue;
            out += first ? "{\"pillar\":" : ",{\"pillar\":";
            first = false;
            out += PILLAR_KEYS[i];
            PutName(out, ",\"kind\":", JsonNames().relations[static_cast<size_t>(k)]);
            out += '}';
        }
    }
    out += ']';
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
        out += ",\"fullAge\":";
        if (s.fullAge >= 0) {
            PutInt(out, s.fullAge);
        } else {
            out += "null";
        }
        PutDate(out, ",\"handOver\":", s.handOver);
        if (s.pillar < 0) {
            out += ",\"tenGod\":null,\"hiddenStems\":[],\"growth\":null,\"selfSeat\":null,\"void\":null,\"nayin\":null";
        } else {
            PutTenGod(out, ",\"tenGod\":", s.tenGod);
            PutHidden(out, s.hidden);
            PutGrowth(out, ",\"growth\":", s.growth);
            PutGrowth(out, ",\"selfSeat\":", s.selfSeat);
            out += ",\"void\":\"";
            out += JsonNames().branches[static_cast<size_t>(s.voidBranches[0])];
            out += JsonNames().branches[static_cast<size_t>(s.voidBranches[1])];
            out += '"';
            PutNayin(out, ",\"nayin\":", s.pillar);
        }
        out += ",\"years\":[";
        for (size_t k = 0; k < s.years.size(); ++k) {
            const SheetYear& y = s.years[k];
            out += k == 0 ? "{\"year\":" : ",{\"year\":";
            PutInt(out, y.year);
            out += ",\"age\":";
            PutInt(out, y.age);
            PutPillarText(out, ",\"pillar\":", y.pillar);
            PutTenGod(out, ",\"tenGod\":", y.tenGod);
            PutAnnualFacts(out, y);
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
        PutMoments(out, m.moment);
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
    const SheetLuckSentence& s = sheet.luckSentence;
    if (s.stems[0] < 0 || s.daysAfter < 0) {
        out += ",\"luckSentence\":null";
    } else {
        out += ",\"luckSentence\":{\"stems\":\"";
        out += Utf16ToUtf8(std::u16string{STEM_NAMES[static_cast<size_t>(s.stems[0])], STEM_NAMES[static_cast<size_t>(s.stems[1])]});
        out += "\",\"term\":\"";
        out += Utf16ToUtf8(s.term);
        out += "\",\"daysAfter\":";
        PutInt(out, s.daysAfter);
        out += '}';
    }
    PutMinorLuckAndMonths(out, sheet);
    out += '}';
}

}  // namespace tavrin
