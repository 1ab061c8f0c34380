// Between cases and the query flow: the case a line casts, and the options that cast a case
// again as it was saved.
#pragma once

#include <string>

#include "app/QueryFlow.h"
#include "cases/CaseRecord.h"

namespace tavrin {

CaseOptions CaseOptionsOf(const QueryOptions& options);

// The query options of a case: the defaults of query with the case's own put in. False, with
// the reason in error, for a term source or school this program does not know or a place its
// table no longer holds.
bool QueryOptionsOf(const CaseOptions& stored, QueryOptions& query, std::string& error);

// The name a line gives: its first word when that word holds no digit and is not a gender
// word (张三 of "张三 男 1992年12月3日19点"); empty otherwise.
std::string NameFromLine(const std::string& utf8Line);

// The case of line cast with options (clock reading options.now): the moment, gender, place
// and pillars as read, the options, the name NameFromLine gives. Nothing is stored.
CaseRecord CaseFromLine(const std::string& utf8Line, const QueryOptions& options);

// "YYYY-MM-DD HH:MM:SS" of v; empty for a moment without fields.
std::string CaseTimeText(DateTimeValue v);

}  // namespace tavrin
