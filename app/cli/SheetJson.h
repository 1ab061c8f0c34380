// The "sheet" object of a chart's JSON record (tavrin-cli --json --sheet).
#pragma once

#include <string>

#include "chart/ChartSheet.h"

namespace tavrin {

// Appends ,"sheet":{...}: "pillars" (year, month, day, hour: stem, branch, tenGod, hiddenStems
// [{stem, tenGod}], growth, selfSeat, void, nayin, spirits [names]), "taiYuan", "taiXi",
// "mingGong", "shenGong" (pillar texts), "relations" ([{kind, chars, pillars [year|month|day|
// hour], text}]), "elements" ({characters, withHidden}: counts by wood, fire, earth, metal,
// water), "luck" ([{pillar, startYear, startAge, handOver (YYYY-MM-DD), tenGod, hiddenStems,
// growth, nayin, years [{year, age, pillar, tenGod}]}]), "minorLuck" ([{year, age, pillar}])
// and "months" ([{pillar, term, moment, momentToSecond}], empty without a clock reading).
void AppendSheetJson(std::string& out, const ChartSheet& sheet);

}  // namespace tavrin
