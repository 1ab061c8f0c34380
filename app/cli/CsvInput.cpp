#include "app/cli/CsvInput.h"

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
    if (first && status == LineStatus::LINE_READ) {
        first = false;
        if (record.starts_with(UTF8_BOM)) record.erase(0, UTF8_BOM.size());
    }
    return status;
}

void CRecordReader::Extend() {
    const std::string_view lineEnd = lines.PrecedingLineEnd();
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

LineStatus CRecordReader::NextRecord(std::string& record, bool mayWait) {
    for (;;) {
        // A record's first line goes straight where the record is kept; the lines after it
        // are read apart and added.
        const LineStatus status = open ? lines.Next(part, mayWait) : lines.Next(pending, mayWait);
        if (status == LineStatus::LINE_WOULD_WAIT) return status;
        if (status == LineStatus::LINE_END || status == LineStatus::LINE_ERROR) {
            if (!open) return status;
            open = false;  // the input's end closes the record; the end comes with the next call
            record.swap(pending);
            return passing;
        }
        if (!open) {
            scan = {};
            passing = status;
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
        open = !CsvLineBreakEndsRecord(scan);
        if (open) continue;
        record.swap(pending);
        return passing;
    }
}

}  // namespace tavrin
