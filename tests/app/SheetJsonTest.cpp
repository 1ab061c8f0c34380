#include "app/cli/SheetJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "chart/DateTime.h"

namespace tavrin {
namespace {

// The example birth 1992-12-03 19:00 (male): 壬申 辛亥 癸丑 壬戌, forward luck from 1994-01-16
// 23:00, read on 2026-12-17 12:00 with the ephemeris terms.
nlohmann::ordered_json ExampleSheetJson() {
    SheetBasis basis;
    basis.pillars = {8, 47, 49, 58};
    basis.luckPillars = {48, 49, 50, 51, 52, 53, 54, 55};  // 壬子 .. 己未
    basis.luckForward = true;
    basis.luckStart = DateTimeFromFields(1994, 1, 16, 23, 0, 0);
    basis.birthYear = 1992;
    basis.birth = DateTimeFromFields(1992, 12, 3, 19, 0, 0);
    basis.now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    basis.terms = TermSource::TERMS_PRECISE;
    std::string out = "{\"x\":0";
    AppendSheetJson(out, ReadChartSheet(basis));
    out += '}';
    return nlohmann::ordered_json::parse(out).at("sheet");
}

TEST(SheetJson, KeysInOrder) {
    const auto sheet = ExampleSheetJson();
    std::string keys;
    for (const auto& [key, value] : sheet.items()) keys += key + " ";
    EXPECT_EQ(keys, "pillars taiYuan taiXi mingGong shenGong relations elements luck luckSentence minorLuck months ");
    std::string pillarKeys;
    for (const auto& [key, value] : sheet.at("pillars").at(0).items()) pillarKeys += key + " ";
    EXPECT_EQ(pillarKeys, "stem branch tenGod hiddenStems growth selfSeat void nayin spirits ");
    std::string luckKeys;
    for (const auto& [key, value] : sheet.at("luck").at(0).items()) luckKeys += key + " ";
    EXPECT_EQ(luckKeys, "pillar startYear startAge fullAge handOver tenGod hiddenStems growth selfSeat void nayin years ");
}

TEST(SheetJson, TheExampleBirth) {
    const auto sheet = ExampleSheetJson();
    EXPECT_EQ(sheet.at("pillars").at(0).dump(),
              R"({"stem":"壬","branch":"申","tenGod":"劫财","hiddenStems":[{"stem":"庚","tenGod":"正印","qi":"本气"},)"
              R"({"stem":"壬","tenGod":"劫财","qi":"中气"},{"stem":"戊","tenGod":"正官","qi":"余气"}],"growth":"死","selfSeat":"长生",)"
              R"("void":"戌亥","nayin":"剑锋金","spirits":["太极贵人","亡神","国印贵人","红艳"]})");
    EXPECT_EQ(sheet.at("pillars").at(2).at("tenGod"), "日主");
    EXPECT_EQ(sheet.at("pillars").at(3).at("spirits").dump(), R"(["天医","词馆"])");
    EXPECT_EQ(sheet.at("taiYuan"), "壬寅");
    EXPECT_EQ(sheet.at("taiXi"), "戊子");
    EXPECT_EQ(sheet.at("mingGong"), "戊申");
    EXPECT_EQ(sheet.at("shenGong"), "庚戌");
    EXPECT_EQ(sheet.at("relations").dump(),
              R"([{"kind":"相刑","chars":"丑戌","pillars":["day","hour"],"text":"丑戌相刑（日时）"},)"
              R"({"kind":"六害","chars":"申亥","pillars":["year","month"],"text":"申亥六害（年月）"}])");
    EXPECT_EQ(sheet.at("elements").dump(),
              R"({"characters":{"wood":0,"fire":0,"earth":2,"metal":2,"water":4},)"
              R"("withHidden":{"wood":1,"fire":1,"earth":3,"metal":4,"water":6}})");
    const auto& step = sheet.at("luck").at(3);
    EXPECT_EQ(step.at("pillar"), "乙卯");
    EXPECT_EQ(step.at("startYear"), 2024);
    EXPECT_EQ(step.at("startAge"), 33);
    EXPECT_EQ(step.at("handOver"), "2024-01-16");
    EXPECT_EQ(step.at("fullAge"), 31) << "31 years old on 2024-01-16, the birthday in December";
    // 1994-01-16 lies before 立春, in a 癸酉 year; 小寒 fell on 1994-01-05, 11 days before.
    EXPECT_EQ(sheet.at("luckSentence").dump(), R"({"stems":"癸戊","term":"小寒","daysAfter":11})");
    EXPECT_EQ(step.at("tenGod"), "食神");
    EXPECT_EQ(step.at("selfSeat"), "临官") << "乙 at 卯";
    EXPECT_EQ(step.at("void"), "子丑") << "乙卯 in the 甲寅 decade";
    EXPECT_EQ(step.at("years").size(), 10u);
    EXPECT_EQ(step.at("years").at(2).dump(),
              R"({"year":2026,"age":35,"pillar":"丙午","tenGod":"正财","hiddenStems":[{"stem":"丁","tenGod":"偏财","qi":"本气"},)"
              R"({"stem":"己","tenGod":"七杀","qi":"中气"}],"growth":"绝","nayin":"天河水","void":"寅卯","natal":[)"
              R"({"pillar":"year","kind":"相冲"},{"pillar":"month","kind":"五合"},{"pillar":"month","kind":"暗合"},)"
              R"({"pillar":"day","kind":"六害"},{"pillar":"hour","kind":"相冲"},{"pillar":"hour","kind":"半合"}]})");
    EXPECT_EQ(sheet.at("minorLuck").dump(),
              R"([{"year":1992,"age":1,"pillar":"癸亥"},{"year":1993,"age":2,"pillar":"甲子"}])");
    ASSERT_EQ(sheet.at("months").size(), 12u);
    // 立春 2026 at 04:02:08 Beijing time by the ephemeris.
    EXPECT_EQ(sheet.at("months").at(0).dump(),
              R"({"pillar":"庚寅","term":"立春","moment":"2026-02-04 04:02","momentToSecond":"2026-02-04 04:02:08"})");
}

}  // namespace
}  // namespace tavrin
