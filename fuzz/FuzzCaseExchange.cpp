// The case library's exchange files from any bytes: a JSON line and a CSV record. Whatever
// either reader takes as a case must come back the same through its own writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CaseExchange.h"
#include "app/cli/CsvInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CaseRecord record, back;
    std::string error;
    if (ReadCaseJson(text, record, error)) {
        if (!ReadCaseJson(CaseJson(record), back, error) || !(back == record)) __builtin_trap();
    }
    std::vector<std::string> fields;
    SplitCsvFields(text, fields);
    if (ReadCaseCsv(fields, record, error)) {
        std::string row;
        AppendCaseCsvRow(row, record);
        row.resize(row.size() - 2);  // the row's CR LF
        SplitCsvFields(row, fields);
        if (!ReadCaseCsv(fields, back, error) || !(back == record)) __builtin_trap();
    }
    return 0;
}
