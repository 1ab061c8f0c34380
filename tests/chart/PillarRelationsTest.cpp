#include "chart/PillarRelations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/chart/SheetTestSupport.h"

namespace tavrin {
namespace {

using test::Pillar;
using test::U8;

std::array<int32_t, 4> Pillars(std::u16string_view year, std::u16string_view month, std::u16string_view day,
                               std::u16string_view hour) {
    return {Pillar(year), Pillar(month), Pillar(day), Pillar(hour)};
}

std::string Texts(const std::array<int32_t, 4>& pillars) {
    std::string text;
    for (const PillarRelation& r : FindPillarRelations(pillars)) text += U8(RelationText(r, pillars)) + " ";
    return text;
}

TEST(PillarRelations, FourPillarsAtATime) {
    // Each row worked by hand from the tables, the characters in the tables' order: 五合 stems five apart, 相冲 甲庚 乙辛 丙壬 丁癸;
    // 六合 子丑 寅亥 卯戌 辰酉 巳申 午未, 三合 申子辰 亥卯未 寅午戌 巳酉丑, 三会 寅卯辰 巳午未 申酉戌 亥子丑,
    // 六冲 six apart, 三刑 寅巳申 丑戌未, 子卯, 自刑 辰午酉亥, 六害 子未 丑午 寅巳 卯辰 申亥 酉戌,
    // 相破 子酉 卯午 辰丑 未戌 寅亥 巳申; 相克 甲戊 乙己 丙庚 丁辛 戊壬 己癸; 暗合 寅丑 午亥 卯申; 拱合 申辰
    // 亥未 寅戌 巳丑 without the middle.
    struct Row {
        std::array<std::u16string_view, 4> pillars;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {{u"壬申", u"辛亥", u"癸丑", u"壬戌"}, "丑戌相刑（日时） 申亥六害（年月） ", "the example birth"},
        {{u"甲子", u"己巳", u"庚辰", u"丙子"}, "甲己五合（年月） 甲庚相冲（年日） 丙庚相克（日时） 子辰半合（年日） 子辰半合（日时） ",
         "half combinations with the middle 子, no 申"},
        {{u"庚申", u"戊子", u"壬辰", u"丙午"}, "丙壬相冲（日时） 丙庚相克（年时） 戊壬相克（月日） 申子辰三合（年月日） 子午六冲（月时） ",
         "a full 三合 hides its pairs"},
        {{u"丙寅", u"癸巳", u"庚申", u"甲申"},
         "甲庚相冲（日时） 丙庚相克（年日） 巳申六合（月日） 巳申六合（月时） 寅申六冲（年日） 寅申六冲（年时） 寅巳申三刑（年月日） "
         "寅巳申三刑（年月时） 寅巳六害（年月） 巳申相破（月日） 巳申相破（月时） ",
         "寅巳申 twice over, one 申 each time"},
        {{u"乙亥", u"丙子", u"癸丑", u"丁卯"}, "丁癸相冲（日时） 子丑六合（月日） 亥卯半合（年时） 亥子丑三会（年月日） 子卯相刑（月时） ",
         "a meeting, a half combination with 卯, 子卯"},
        {{u"丁未", u"庚戌", u"己丑", u"庚午"},
         "午未六合（年时） 午戌半合（月时） 丑未六冲（年日） 丑戌未三刑（年月日） 丑午六害（日时） 未戌相破（年月） ",
         "丑戌未 and 未戌 as a break"},
        {{u"甲辰", u"戊辰", u"辛亥", u"己亥"}, "甲己五合（年时） 甲戊相克（年月） 辰辰自刑（年月） 亥亥自刑（日时） ", "self punishment"},
        {{u"戊申", u"戊申", u"戊申", u"戊申"}, "", "the same pillar four times"},
        {{u"壬寅", u"癸丑", u"丙午", u"己亥"}, "丙壬相冲（年日） 己癸相克（月时） 寅亥六合（年时） 寅丑暗合（年月） 午亥暗合（日时） 寅午半合（年日） 丑午六害（月日） "
         "寅亥相破（年时） ", "暗合 寅丑 and 午亥, 己癸 相克"},
        {{u"甲申", u"丙寅", u"戊辰", u"庚午"}, "甲庚相冲（年时） 甲戊相克（年日） 丙庚相克（月时） 寅午半合（月时） 申辰拱合（年日） 寅申六冲（年月） 寅申相刑（年月） ", "申辰 拱合 (no 子), 寅午 半合"},
        {{u"甲申", u"丙子", u"壬辰", u"乙酉"}, "丙壬相冲（月日） 辰酉六合（日时） 申子辰三合（年月日） 子酉相破（月时） ",
         "a 三合 and a 六合 sharing 辰"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(Texts(Pillars(r.pillars[0], r.pillars[1], r.pillars[2], r.pillars[3])), r.expected);
    }
}

TEST(PillarRelations, PillarsNamedInOrder) {
    const auto relations = FindPillarRelations(Pillars(u"甲子", u"丙寅", u"己巳", u"壬申"));
    // 甲己 (年日), 丙壬 (月时); 巳申 六合, 寅巳申 三刑, 寅巳 害, 巳申 破, 寅申 冲.
    ASSERT_FALSE(relations.empty());
    EXPECT_EQ(relations.front(), (PillarRelation{RelationKind::RELATION_STEM_COMBINE, 2, {0, 2, -1}}));
    bool threePunish = false;
    for (const PillarRelation& r : relations)
        if (r.kind == RelationKind::RELATION_THREE_PUNISH) {
            threePunish = true;
            EXPECT_EQ(r.count, 3);
            EXPECT_EQ(r.pillars, (std::array<int32_t, 3>{1, 2, 3}));
        }
    EXPECT_TRUE(threePunish);
}

// Whatever pillars the characters stand on, a relation is written as the tables write it. The
// usual names, written out here: every relation the sweep finds must be one of its kind's.
TEST(PillarRelations, CharactersInTheTablesOrder) {
    const std::vector<std::pair<RelationKind, std::vector<std::string>>> usual = {
        {RelationKind::RELATION_STEM_COMBINE, {"甲己", "乙庚", "丙辛", "丁壬", "戊癸"}},
        {RelationKind::RELATION_STEM_CLASH, {"甲庚", "乙辛", "丙壬", "丁癸"}},
        {RelationKind::RELATION_STEM_CONTROL, {"甲戊", "乙己", "丙庚", "丁辛", "戊壬", "己癸"}},
        {RelationKind::RELATION_SIX_COMBINE, {"子丑", "寅亥", "卯戌", "辰酉", "巳申", "午未"}},
        {RelationKind::RELATION_HIDDEN_COMBINE, {"寅丑", "午亥", "卯申"}},
        {RelationKind::RELATION_ARCH_COMBINE, {"申辰", "亥未", "寅戌", "巳丑"}},
        {RelationKind::RELATION_THREE_COMBINE, {"申子辰", "亥卯未", "寅午戌", "巳酉丑"}},
        {RelationKind::RELATION_HALF_COMBINE, {"申子", "子辰", "亥卯", "卯未", "寅午", "午戌", "巳酉", "酉丑"}},
        {RelationKind::RELATION_THREE_MEETING, {"寅卯辰", "巳午未", "申酉戌", "亥子丑"}},
        {RelationKind::RELATION_SIX_CLASH, {"子午", "丑未", "寅申", "卯酉", "辰戌", "巳亥"}},
        {RelationKind::RELATION_THREE_PUNISH, {"寅巳申", "丑戌未"}},
        {RelationKind::RELATION_PUNISH, {"寅巳", "巳申", "寅申", "丑戌", "戌未", "丑未", "子卯"}},
        {RelationKind::RELATION_SELF_PUNISH, {"辰辰", "午午", "酉酉", "亥亥"}},
        {RelationKind::RELATION_HARM, {"子未", "丑午", "寅巳", "卯辰", "申亥", "酉戌"}},
        {RelationKind::RELATION_BREAK, {"子酉", "寅亥", "卯午", "辰丑", "巳申", "未戌"}},
    };
    // Every order of three branches of a group over year, day and hour, with the stems of the
    // same pillars in every order too: a pillar's stem and branch must share their parity.
    int32_t failures = 0;
    for (int32_t a = 0; a < 60; a += 1)
        for (int32_t b = 0; b < 60; b += 7)
            for (int32_t c = 0; c < 60; c += 11) {
                const std::array<int32_t, 4> pillars{a, 0, b, c};
                for (const PillarRelation& r : FindPillarRelations(pillars)) {
                    const std::string chars = U8(RelationChars(r, pillars));
                    bool known = false;
                    for (const auto& [kind, names] : usual)
                        if (kind == r.kind) known = std::find(names.begin(), names.end(), chars) != names.end();
                    if (!known && ++failures <= 5)
                        ADD_FAILURE() << chars << " " << U8(RelationText(r, pillars));
                }
            }
    EXPECT_EQ(failures, 0);
    // The text keeps the pillars in pillar order: 亥 in the year, 寅 in the hour.
    EXPECT_NE(Texts(Pillars(u"乙亥", u"丁丑", u"癸酉", u"甲寅")).find("寅亥六合（年时）"), std::string::npos)
        << Texts(Pillars(u"乙亥", u"丁丑", u"癸酉", u"甲寅"));
    EXPECT_NE(Texts(Pillars(u"壬申", u"辛亥", u"乙巳", u"戊寅")).find("寅巳申三刑（年日时）"), std::string::npos)
        << Texts(Pillars(u"壬申", u"辛亥", u"乙巳", u"戊寅"));
}

}  // namespace
}  // namespace tavrin
