// The case library's exchange files: JSON Lines (one case object a line) and CSV (a header
// row, then one row a case), both holding every field, read back to the same cases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cases/CaseRecord.h"

namespace tavrin {

// {"id":1,"line":…,"name":…,"gender":…,"birth":…,"place":…,"pillars":…,"options":{"terms":…,
// "ziHour":…,"chinaSummerTime":…,"placeSummerTime":…,"linePlace":…,"place":…,"longitude":…
// or null},"notes":…,"tags":[…],"created":…,"changed":…}
std::string CaseJson(const CaseRecord& record);
void AppendCaseJsonLine(std::string& out, const CaseRecord& record);

// The CSV header row and a case's row, each ending in CR LF. The tags are one field, joined
// by commas; an absent longitude is an empty field.
constexpr std::string_view CASE_CSV_HEADER =
    "id,line,name,gender,birth,place,pillars,terms,ziHour,chinaSummerTime,placeSummerTime,linePlace,"
    "optionPlace,longitude,notes,tags,created,changed\r\n";
void AppendCaseCsvRow(std::string& out, const CaseRecord& record);

// Reads a case from one JSON line, or from a CSV record's fields in CASE_CSV_HEADER's order.
// False with the reason in error for anything else (a missing or mistyped field, a bad tag);
// text is taken as UTF-8, each malformed sequence becoming U+FFFD.
bool ReadCaseJson(std::string_view line, CaseRecord& record, std::string& error);
bool ReadCaseCsv(const std::vector<std::string>& fields, CaseRecord& record, std::string& error);

}  // namespace tavrin
