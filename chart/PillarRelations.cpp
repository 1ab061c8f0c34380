#include "chart/PillarRelations.h"

#include <algorithm>
#include <initializer_list>

#include "chart/StemBranch.h"

namespace tavrin {

const std::array<std::u16string_view, RELATION_KIND_COUNT> RELATION_NAMES = {
    u"五合", u"相冲", u"相克", u"六合", u"暗合", u"三合", u"半合", u"拱合", u"三会", u"六冲", u"三刑", u"相刑", u"自刑", u"六害", u"相破"};
const std::array<std::u16string_view, 4> PILLAR_SHORT_NAMES = {u"年", u"月", u"日", u"时"};

namespace {

using enum RelationKind;

constexpr std::array<std::array<int32_t, 2>, 6> PILLAR_PAIRS = {{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
constexpr std::array<std::array<int32_t, 3>, 4> PILLAR_TRIPLES = {{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};

constexpr bool IsPairOf(int32_t a, int32_t b, std::initializer_list<std::array<int32_t, 2>> pairs) {
    for (const auto& p : pairs)
        if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
    return false;
}

constexpr bool StemsClash(int32_t a, int32_t b) { return IsPairOf(a, b, {{0, 6}, {1, 7}, {2, 8}, {3, 9}}); }

// a's element controls b's: wood earth water fire metal, each the second after the one before.
constexpr bool StemControls(int32_t a, int32_t b) { return (b / 2 - a / 2 + 5) % 5 == 2; }

constexpr bool StemsRelate(RelationKind kind, int32_t a, int32_t b) {
    if (kind == RELATION_STEM_COMBINE) return a - b == 5 || b - a == 5;
    if (kind == RELATION_STEM_CLASH) return StemsClash(a, b);  // 甲庚 乙辛 丙壬 丁癸
    return (a - b) % 2 == 0 && (StemControls(a, b) || StemControls(b, a)) && !StemsClash(a, b);
}

// 0 for a branch of 寅巳申, 1 of 丑戌未, -1 for the others.
constexpr int32_t PunishGroup(int32_t b) {
    return (b == 2 || b == 5 || b == 8) ? 0 : (b == 1 || b == 10 || b == 7) ? 1 : -1;
}

constexpr bool BranchPairRelates(RelationKind kind, int32_t a, int32_t b) {
    switch (kind) {
        case RELATION_SIX_COMBINE: return a != b && (a + b) % BRANCH_COUNT == 1;
        case RELATION_HALF_COMBINE:  // with the group's middle branch, 子 卯 午 酉
            return a != b && BranchCombineGroup(a) == BranchCombineGroup(b) && (a % 3 == 0 || b % 3 == 0);
        case RELATION_HIDDEN_COMBINE: return IsPairOf(a, b, {{2, 1}, {6, 11}, {3, 8}});  // 寅丑 午亥 卯申
        case RELATION_ARCH_COMBINE:  // the two ends of a 三合, neither of them its middle
            return a != b && BranchCombineGroup(a) == BranchCombineGroup(b) && a % 3 != 0 && b % 3 != 0;
        case RELATION_SIX_CLASH: return a - b == 6 || b - a == 6;
        case RELATION_PUNISH:
            return (a != b && PunishGroup(a) >= 0 && PunishGroup(a) == PunishGroup(b)) || IsPairOf(a, b, {{0, 3}});
        case RELATION_SELF_PUNISH: return a == b && (a == 4 || a == 6 || a == 9 || a == 11);
        case RELATION_HARM: return a != b && (a + b) % BRANCH_COUNT == 7;
        case RELATION_BREAK: return IsPairOf(a, b, {{0, 9}, {3, 6}, {4, 1}, {7, 10}, {2, 11}, {5, 8}});
        default: return false;
    }
}

// The kinds (bit k for RelationKind k) that tie two stems, and two branches: the rules above
// as tables, since a chart asks them of six pairs of pillars.
using KindSet = uint32_t;
constexpr KindSet KindBit(RelationKind kind) { return 1u << static_cast<int32_t>(kind); }

constexpr std::array<std::array<KindSet, STEM_COUNT>, STEM_COUNT> STEM_PAIR_KINDS = [] {
    std::array<std::array<KindSet, STEM_COUNT>, STEM_COUNT> table{};
    for (int32_t a = 0; a < STEM_COUNT; ++a)
        for (int32_t b = 0; b < STEM_COUNT; ++b)
            for (const RelationKind kind : {RELATION_STEM_COMBINE, RELATION_STEM_CLASH, RELATION_STEM_CONTROL})
                if (StemsRelate(kind, a, b)) table[static_cast<size_t>(a)][static_cast<size_t>(b)] |= KindBit(kind);
    return table;
}();

constexpr std::array<std::array<KindSet, BRANCH_COUNT>, BRANCH_COUNT> BRANCH_PAIR_KINDS = [] {
    std::array<std::array<KindSet, BRANCH_COUNT>, BRANCH_COUNT> table{};
    for (int32_t a = 0; a < BRANCH_COUNT; ++a)
        for (int32_t b = 0; b < BRANCH_COUNT; ++b)
            for (int32_t k = 0; k < RELATION_KIND_COUNT; ++k)
                if (BranchPairRelates(static_cast<RelationKind>(k), a, b))
                    table[static_cast<size_t>(a)][static_cast<size_t>(b)] |= KindBit(static_cast<RelationKind>(k));
    return table;
}();
static_assert(BRANCH_PAIR_KINDS[5][8] == (KindBit(RELATION_SIX_COMBINE) | KindBit(RELATION_PUNISH) | KindBit(RELATION_BREAK)),
              "巳申 combine, punish and break each other");

bool BranchTripleRelates(RelationKind kind, int32_t a, int32_t b, int32_t c) {
    if (a == b || b == c || a == c) return false;
    switch (kind) {
        case RELATION_THREE_COMBINE: return BranchCombineGroup(a) == BranchCombineGroup(b) && BranchCombineGroup(b) == BranchCombineGroup(c);
        case RELATION_THREE_MEETING: return BranchMeetingGroup(a) == BranchMeetingGroup(b) && BranchMeetingGroup(b) == BranchMeetingGroup(c);
        case RELATION_THREE_PUNISH: return PunishGroup(a) >= 0 && PunishGroup(a) == PunishGroup(b) && PunishGroup(b) == PunishGroup(c);
        default: return false;
    }
}

// The triple of kind already found that holds both pillars of a pair.
bool InsideTriple(const std::vector<PillarRelation>& found, RelationKind kind, const std::array<int32_t, 2>& pair) {
    return std::any_of(found.begin(), found.end(), [&](const PillarRelation& r) {
        return r.kind == kind && std::count(r.pillars.begin(), r.pillars.end(), pair[0]) > 0 &&
               std::count(r.pillars.begin(), r.pillars.end(), pair[1]) > 0;
    });
}

}  // namespace

uint32_t PairRelationKinds(int32_t a, int32_t b) {
    return STEM_PAIR_KINDS[static_cast<size_t>(StemOfPillar(a))][static_cast<size_t>(StemOfPillar(b))] |
           BRANCH_PAIR_KINDS[static_cast<size_t>(BranchOfPillar(a))][static_cast<size_t>(BranchOfPillar(b))];
}

std::vector<PillarRelation> FindPillarRelations(const std::array<int32_t, 4>& pillars) {
    std::array<int32_t, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = StemOfPillar(pillars[i]);
        branches[i] = BranchOfPillar(pillars[i]);
    }
    std::array<KindSet, PILLAR_PAIRS.size()> pairKinds{};
    for (size_t p = 0; p < PILLAR_PAIRS.size(); ++p) {
        const auto first = static_cast<size_t>(PILLAR_PAIRS[p][0]), second = static_cast<size_t>(PILLAR_PAIRS[p][1]);
        pairKinds[p] = STEM_PAIR_KINDS[static_cast<size_t>(stems[first])][static_cast<size_t>(stems[second])] |
                       BRANCH_PAIR_KINDS[static_cast<size_t>(branches[first])][static_cast<size_t>(branches[second])];
    }
    std::vector<PillarRelation> found;
    found.reserve(8);  // more than most charts have: one allocation
    for (int32_t k = 0; k < RELATION_KIND_COUNT; ++k) {
        const auto kind = static_cast<RelationKind>(k);
        const bool triple = kind == RELATION_THREE_COMBINE || kind == RELATION_THREE_MEETING || kind == RELATION_THREE_PUNISH;
        if (triple) {
            for (const auto& t : PILLAR_TRIPLES)
                if (BranchTripleRelates(kind, branches[static_cast<size_t>(t[0])], branches[static_cast<size_t>(t[1])],
                                        branches[static_cast<size_t>(t[2])]))
                    found.push_back({kind, 3, t});
            continue;
        }
        for (size_t p = 0; p < PILLAR_PAIRS.size(); ++p) {
            if ((pairKinds[p] & KindBit(kind)) == 0) continue;
            if ((kind == RELATION_HALF_COMBINE || kind == RELATION_ARCH_COMBINE) &&
                InsideTriple(found, RELATION_THREE_COMBINE, PILLAR_PAIRS[p]))
                continue;
            if (kind == RELATION_PUNISH && InsideTriple(found, RELATION_THREE_PUNISH, PILLAR_PAIRS[p])) continue;
            found.push_back({kind, 2, {PILLAR_PAIRS[p][0], PILLAR_PAIRS[p][1], -1}});
        }
    }
    return found;
}

namespace {

// Where a branch stands in the relation's name as the tables write it: 三合 and 半合 from the
// group's 长生 branch (申子辰, 亥卯未), 三会 from the season's first month (寅卯辰, 亥子丑), the
// 刑 as 寅巳申 and 丑戌未 (子卯), 相破 as 子酉 寅亥 卯午 辰丑 巳申 未戌; the rest in branch order.
int32_t BranchRank(RelationKind kind, int32_t b) {
    switch (kind) {
        case RELATION_THREE_COMBINE:
        case RELATION_HALF_COMBINE:
        case RELATION_ARCH_COMBINE: {
            constexpr std::array<int32_t, 4> BIRTH = {8, 5, 2, 11};  // 申 巳 寅 亥 by b % 4
            return (b - BIRTH[static_cast<size_t>(BranchCombineGroup(b))] + BRANCH_COUNT) % BRANCH_COUNT;
        }
        case RELATION_THREE_MEETING:
            return (b - (3 * BranchMeetingGroup(b) + 2) % BRANCH_COUNT + BRANCH_COUNT) % BRANCH_COUNT;
        case RELATION_THREE_PUNISH:
        case RELATION_PUNISH: {
            constexpr std::array<int32_t, BRANCH_COUNT> RANK = {0, 0, 0, 1, 0, 1, 0, 2, 2, 0, 1, 0};
            return RANK[static_cast<size_t>(b)];  // 寅0 巳1 申2, 丑0 戌1 未2, 子0 卯1
        }
        case RELATION_BREAK: return (b == 0 || b == 2 || b == 3 || b == 4 || b == 5 || b == 7) ? 0 : 1;
        case RELATION_HIDDEN_COMBINE: return (b == 2 || b == 6 || b == 3) ? 0 : 1;  // 寅丑 午亥 卯申
        default: return b;
    }
}

}  // namespace

std::u16string RelationChars(const PillarRelation& relation, const std::array<int32_t, 4>& pillars) {
    const int32_t count = std::clamp(relation.count, 0, 3);
    std::array<int32_t, 3> values{};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pillar = pillars[static_cast<size_t>(relation.pillars[static_cast<size_t>(i)] & 3)];
        values[static_cast<size_t>(i)] = relation.IsStemRelation() ? StemOfPillar(pillar) : BranchOfPillar(pillar);
    }
    const auto rank = [&](int32_t v) { return relation.IsStemRelation() ? v : BranchRank(relation.kind, v); };
    std::stable_sort(values.begin(), values.begin() + count, [&](int32_t a, int32_t b) { return rank(a) < rank(b); });
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) {
        const auto v = static_cast<size_t>(values[static_cast<size_t>(i)]);
        text += relation.IsStemRelation() ? STEM_NAMES[v] : BRANCH_NAMES[v];
    }
    return text;
}

std::u16string RelationText(const PillarRelation& relation, const std::array<int32_t, 4>& pillars) {
    std::u16string text = RelationChars(relation, pillars);
    const int32_t count = std::clamp(relation.count, 0, 3);
    const auto k = static_cast<size_t>(relation.kind);
    if (k < RELATION_NAMES.size()) text += RELATION_NAMES[k];
    text += u'（';
    for (int32_t i = 0; i < count; ++i) text += PILLAR_SHORT_NAMES[static_cast<size_t>(relation.pillars[static_cast<size_t>(i)] & 3)];
    text += u'）';
    return text;
}

void PrintTo(const PillarRelation& relation, std::ostream* os) {
    *os << "{kind " << static_cast<int32_t>(relation.kind) << ", pillars";
    for (int32_t i = 0; i < relation.count && i < 3; ++i) *os << ' ' << relation.pillars[static_cast<size_t>(i)];
    *os << '}';
}

}  // namespace tavrin
