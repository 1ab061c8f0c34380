#include "app/cli/CsvInput.h"

#include <algorithm>
#include <new>

namespace tavrin {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// A continuation line's buffer above this size is released once added.
constexpr size_t CSV_KEPT_PART_BYTES = 64 * 1024;

}  // namespace

void ScanCsv(CsvScanState& s, std::string_view text) {
    for (const char c : text) {
        if (s.inQuotes) {
            if (!s.quoteSeen) {
                s.quoteSeen = c == '"';
                continue;
            }
            s.quoteSeen = false;
            if (c == '"') continue;  // a doubled quote
            s.inQuotes = false;      // the quote before c closed the field
        }
        if (c == ',') {
            s.fieldStart = true;
            ++s.fields;
        } else {
            s.inQuotes = s.fieldStart && c == '"';
            s.fieldStart = false;
        }
    }
}

bool CsvLineBreakEndsRecord(CsvScanState& s) {
    if (s.quoteSeen) {
        s.quoteSeen = false;
        s.inQuotes = false;
    }
    s.fieldStart = false;
    return !s.inQuotes;
}

void SplitCsvFields(std::string_view record, std::vector<std::string>& fields) {
    fields.clear();
    ForEachCsvField(record, [&](size_t, const std::string& field) { fields.push_back(field); });
}

CRecordReader::CRecordReader(NativeStream stream, bool csvRecords, size_t maxRecordBytes, ReadStop stop)
    : lines(stream, maxRecordBytes, stop), csvRecords(csvRecords), maxRecordBytes(maxRecordBytes) {}

LineStatus CRecordReader::Next(std::string& record, bool mayWait) {
    if (!csvRecords) return lines.Next(record, mayWait);
    const LineStatus status = NextRecord(record, mayWait);
    if (first && (status == LineStatus::LINE_READ || status == LineStatus::LINE_OPEN_QUOTE)) {
        first = false;
        if (record.starts_with(UTF8_BOM)) record.erase(0, UTF8_BOM.size());
    }
    return status;
}

LineStatus CRecordReader::NextLine(std::string& line, bool mayWait) {
    if (!againLeft) {
        fromAgain = false;
        return lines.Next(line, mayWait);
    }
    // The line ends in again are those the line reader found: LF, CR LF or a lone CR.
    const size_t end = std::min(again.find_first_of("\r\n", againAt), again.size());
    line.assign(again, againAt, end - againAt);
    lastEnd = nextEnd;
    fromAgain = true;
    if (end == again.size()) {
        againLeft = false;
        std::string().swap(again);
        return LineStatus::LINE_READ;
    }
    const size_t endBytes = again.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    nextEnd.assign(again, end, endBytes);
    againAt = end + endBytes;
    return LineStatus::LINE_READ;
}

std::string_view CRecordReader::PrecedingLineEnd() const {
    return fromAgain ? std::string_view(lastEnd) : lines.PrecedingLineEnd();
}

void CRecordReader::Extend() {
    const std::string_view lineEnd = PrecedingLineEnd();
    if (passing == LineStatus::LINE_READ && pending.size() + lineEnd.size() + part.size() > maxRecordBytes) {
        passing = LineStatus::LINE_TOO_LONG;
    }
    if (passing == LineStatus::LINE_READ) {
        try {
            pending += lineEnd;
            pending += part;
        } catch (const std::bad_alloc&) {
            passing = LineStatus::LINE_NO_MEMORY;
        }
    }
    if (passing != LineStatus::LINE_READ) std::string().swap(pending);
}

LineStatus CRecordReader::EndOpenRecord(std::string& record) {
    open = false;
    if (pending.size() > firstLineBytes) {
        // pending: the first line, its line end, the lines after it. Those go before any
        // line still to be read again.
        const size_t endBytes = pending.compare(firstLineBytes, 2, "\r\n") == 0 ? 2 : 1;
        std::string rest = pending.substr(firstLineBytes + endBytes);
        if (againLeft) {
            rest += nextEnd;
            rest.append(again, againAt);
        }
        nextEnd = pending.substr(firstLineBytes, endBytes);
        again.swap(rest);
        againAt = 0;
        againLeft = true;
        pending.resize(firstLineBytes);
    }
    record.swap(pending);
    std::string().swap(pending);
    return LineStatus::LINE_OPEN_QUOTE;
}

LineStatus CRecordReader::NextRecord(std::string& record, bool mayWait) {
    for (;;) {
        // A record's first line goes straight where the record is kept; the lines after it
        // are read apart and added.
        const LineStatus status = open ? NextLine(part, mayWait) : NextLine(pending, mayWait);
        if (status == LineStatus::LINE_WOULD_WAIT) return status;
        if (status == LineStatus::LINE_END || status == LineStatus::LINE_ERROR) {
            if (!open) return status;
            // The input ended inside a quoted field; the end comes with a later call.
            if (passing == LineStatus::LINE_READ) return EndOpenRecord(record);
            open = false;
            record.swap(pending);
            return passing;
        }
        if (!open) {
            scan = {};
            passing = status;
            openLines = 0;
            firstLineBytes = pending.size();
        }
        if (status != LineStatus::LINE_READ) {
            // Nothing of the line is kept, so where its quotes end is not known: the record ends here.
            passing = status;
            open = false;
            std::string().swap(pending);
            record.clear();
            return passing;
        }
        if (open) {
            Extend();
            ScanCsv(scan, part);
            if (part.capacity() > CSV_KEPT_PART_BYTES) std::string().swap(part);
        } else {
            ScanCsv(scan, pending);
        }
        ++openLines;
        open = !CsvLineBreakEndsRecord(scan);
        if (open && openLines >= CSV_OPEN_FIELD_LINES && passing == LineStatus::LINE_READ) return EndOpenRecord(record);
        if (open) continue;
        if (scan.fields > CSV_FIELD_LIMIT && passing == LineStatus::LINE_READ) {
            std::string().swap(pending);
            record.clear();
            return LineStatus::LINE_TOO_MANY_FIELDS;
        }
        record.swap(pending);
        return passing;
    }
}

}  // namespace tavrin
