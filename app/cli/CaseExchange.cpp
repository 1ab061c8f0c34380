/*
 * Turns case records into JSON objects or CSV rows and back. Each reader starts from an empty
 * record, fills it from one JSON line or the fields of one CSV row, and answers false with the
 * reason in error when something does not fit; the record may then be half filled and is not to be
 * used. Writer and reader of a format share the same keys or the same column order, so a change to
 * one needs the same change in the other.
 */
#include "app/cli/CaseExchange.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/cli/ChartCsv.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

using Json = nlohmann::json;

std::string ValidUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)); }

// 104.06 gives "104.06", and no longitude an empty field. The shortest form of a double takes at
// most 24 characters, so 32 are enough; to_chars writes no terminating zero, hence the length from
// end.
std::string LongitudeText(std::optional<double> longitude) {
    if (!longitude) return {};
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, *longitude).ptr;  // shortest exact form
    return std::string(text, end);
}

bool ReadLongitude(const std::string& text, std::optional<double>& longitude) {
    if (text.empty()) {
        longitude.reset();
        return true;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range. from_chars also accepts nan, which the negated
    // test refuses, since comparisons with NaN are false.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= -180 && value <= 180)) return false;
    longitude = value;
    return true;
}

// Takes just these two spellings; 1, True or an empty field is refused and flag keeps its value.
bool ReadFlag(const std::string& text, bool& flag) {
    if (text != "true" && text != "false") return false;
    flag = text == "true";
    return true;
}

std::string JoinTags(const std::vector<std::string>& tags) {
    std::string joined;
    for (const std::string& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
    return joined;
}

// An empty field means no tags, not one empty tag. For a,b the first piece ends at index 1 and the
// second runs from 2 to the end; a,,b fails at the empty piece.
bool SplitTagField(const std::string& field, std::vector<std::string>& tags) {
    tags.clear();
    if (field.empty()) return true;
    size_t from = 0;
    for (;;) {
        const size_t end = field.find(',', from);
        tags.push_back(field.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (!IsCaseTag(tags.back())) return false;
        if (end == std::string::npos) return true;
        from = end + 1;
    }
}

}  // namespace

std::string CaseJson(const CaseRecord& r) {
    // Both branches for the longitude are made Json so that they share a type. The library sorts
    // an object's keys, so they come out by name, not in the order written here.
    Json options = {{"terms", r.options.terms},
                    {"ziHour", r.options.ziHour},
                    {"chinaSummerTime", r.options.chinaSummerTime},
                    {"placeSummerTime", r.options.placeSummerTime},
                    {"linePlace", r.options.linePlace},
                    {"place", r.options.place},
                    {"longitude", r.options.longitude ? Json(*r.options.longitude) : Json(nullptr)}};
    Json object = {{"id", r.id},          {"line", r.line},       {"name", r.name},       {"gender", r.gender},
                   {"birth", r.birth},    {"place", r.place},     {"pillars", r.pillars}, {"options", options},
                   {"notes", r.notes},    {"tags", r.tags},       {"created", r.created}, {"changed", r.changed}};
    // The library holds UTF-8 only; replace keeps a bad byte from ever ending the program.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One record stays one line: dump without indent adds no line breaks and escapes those inside
// strings.
void AppendCaseJsonLine(std::string& out, const CaseRecord& record) {
    out += CaseJson(record);
    out += '\n';
}

// Writes the columns that ReadCaseCsv counts on: the id, eight texts, three flags and six more
// texts, 18 in all.
void AppendCaseCsvRow(std::string& out, const CaseRecord& r) {
    out += std::to_string(r.id);
    for (const std::string* text : {&r.line, &r.name, &r.gender, &r.birth, &r.place, &r.pillars, &r.options.terms,
                                    &r.options.ziHour}) {
        out += ',';
        AppendCsvField(out, std::string_view(*text));
    }
    for (const bool flag : {r.options.chinaSummerTime, r.options.placeSummerTime, r.options.linePlace}) {
        out += flag ? ",true" : ",false";
    }
    const std::string longitude = LongitudeText(r.options.longitude);
    const std::string tags = JoinTags(r.tags);
    for (const std::string* text : std::initializer_list<const std::string*>{&r.options.place, &longitude, &r.notes, &tags, &r.created, &r.changed}) {
        out += ',';
        AppendCsvField(out, std::string_view(*text));
    }
    out += "\r\n";
}

bool ReadCaseJson(std::string_view line, CaseRecord& r, std::string& error) {
    // Told not to throw, parse gives a discarded value for malformed text, which fails the object
    // test.
    const Json object = Json::parse(line, nullptr, false);
    if (!object.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // A missing key, a wrong type and the checks below all throw, and the one handler turns each
    // into error. Only id may be missing; it is then 0.
    try {
        r = CaseRecord();
        r.id = object.value("id", int64_t{0});
        for (auto [key, field] : {std::pair{"line", &r.line}, std::pair{"name", &r.name},
                                  std::pair{"gender", &r.gender}, std::pair{"birth", &r.birth},
                                  std::pair{"place", &r.place}, std::pair{"pillars", &r.pillars},
                                  std::pair{"notes", &r.notes}, std::pair{"created", &r.created},
                                  std::pair{"changed", &r.changed}}) {
            *field = ValidUtf8(object.at(key).get<std::string>());
        }
        const Json& options = object.at("options");
        r.options.terms = options.at("terms").get<std::string>();
        r.options.ziHour = options.at("ziHour").get<std::string>();
        r.options.chinaSummerTime = options.at("chinaSummerTime").get<bool>();
        r.options.placeSummerTime = options.at("placeSummerTime").get<bool>();
        r.options.linePlace = options.at("linePlace").get<bool>();
        r.options.place = ValidUtf8(options.at("place").get<std::string>());
        const Json& longitude = options.at("longitude");
        if (!longitude.is_null()) {
            const double degrees = longitude.get<double>();
            if (!(degrees >= -180 && degrees <= 180)) throw std::out_of_range("longitude outside -180..180");
            r.options.longitude = degrees;
        }
        for (const Json& tag : object.at("tags")) {
            r.tags.push_back(ValidUtf8(tag.get<std::string>()));
            if (!IsCaseTag(r.tags.back())) throw std::out_of_range("a bad tag: " + r.tags.back());
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool ReadCaseCsv(const std::vector<std::string>& fields, CaseRecord& r, std::string& error) {
    constexpr size_t CASE_CSV_FIELDS = 18;
    // Comes first, because the fixed indexes below need all 18 fields.
    if (fields.size() != CASE_CSV_FIELDS) {
        error = "a row of " + std::to_string(fields.size()) + " fields, not 18";
        return false;
    }
    r = CaseRecord();
    const std::string& id = fields[0];
    // An empty id keeps the new record's default; otherwise the whole field must be a number of
    // zero or more.
    if (!id.empty()) {
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), r.id);
        if (ec != std::errc() || end != id.data() + id.size() || r.id < 0) {
            error = "a bad id \"" + id + "\"";
            return false;
        }
    }
    std::string* texts[] = {&r.line, &r.name, &r.gender, &r.birth, &r.place, &r.pillars, &r.options.terms,
                            &r.options.ziHour};
    // texts[0] takes fields[1] and texts[7] takes fields[8], which leaves 9 to 11 for the flags.
    for (size_t i = 0; i < std::size(texts); ++i) *texts[i] = ValidUtf8(fields[1 + i]);
    if (!ReadFlag(fields[9], r.options.chinaSummerTime) || !ReadFlag(fields[10], r.options.placeSummerTime) ||
        !ReadFlag(fields[11], r.options.linePlace)) {
        error = "chinaSummerTime, placeSummerTime and linePlace are true or false";
        return false;
    }
    r.options.place = ValidUtf8(fields[12]);
    if (!ReadLongitude(fields[13], r.options.longitude)) {
        error = "a bad longitude \"" + fields[13] + "\"";
        return false;
    }
    r.notes = ValidUtf8(fields[14]);
    // Converted before the split, so that tags are tested in the form in which they are kept.
    if (!SplitTagField(ValidUtf8(fields[15]), r.tags)) {
        error = "a bad tag in \"" + fields[15] + "\"";
        return false;
    }
    r.created = ValidUtf8(fields[16]);
    r.changed = ValidUtf8(fields[17]);
    return true;
}

}  // namespace tavrin
