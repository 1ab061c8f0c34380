// The command line's parts called in the test's own process: the line and record readers on
// a file, the unread line's record and the JSON strings. Nothing here starts the program.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/ChartJson.h"
#include "app/cli/CliPicture.h"
#include "app/cli/CliRecord.h"
#include "app/cli/CsvInput.h"
#include "app/cli/LineReader.h"
#include "base/Utf.h"
#include "tests/app/InputFile.h"

namespace tavrin {
namespace {

// What nlohmann::json writes for the same value: compact, UTF-8 kept, invalid input replaced.
std::string LibraryDump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Lines read from a file through the reader, with the status of each.
struct ReadLine {
    LineStatus status;
    std::string line;
    // Needed for EXPECT_EQ on whole vectors: a row matches only when number, order, status and
    // text of the entries all agree.
    bool operator==(const ReadLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadLine. The status is printed as its number in the enumeration.
void PrintTo(const ReadLine& read, std::ostream* os) {
    *os << static_cast<int>(read.status) << " \"" << read.line << '"';
}

// Collects the reader's results up to and including LINE_END, so an expected list has to finish
// with that entry. The cap of 10 entries turns a reader that never reports its end into a failed
// comparison instead of a hang. A file that cannot be opened gives an empty list, which matches no
// row.
std::vector<ReadLine> ReadAll(const std::string& content, size_t maxLineBytes) {
    std::vector<ReadLine> lines;
    const CInputFile file(content);
    if (file.Stream() == NO_STREAM) return lines;
    CLineReader reader(file.Stream(), maxLineBytes);
    for (ReadLine read{LineStatus::LINE_READ, ""}; read.status != LineStatus::LINE_END && lines.size() < 10;) {
        read.status = reader.Next(read.line);
        // Text is compared for LINE_READ alone, so an expectation does not depend on what the
        // reader leaves in the string otherwise: with a limit of 4, "abcde" becomes LINE_TOO_LONG
        // with "".
        if (read.status != LineStatus::LINE_READ) read.line.clear();
        lines.push_back(read);
    }
    return lines;
}

TEST(CliPicture, FileOfALineOfABatch) {
    struct Row {
        std::string name;
        size_t line;
        std::string expected;
        const char* note;
    } rows[] = {
        {"charts.png", 0, "charts.png", "a line from the words: the name itself"},
        {"charts.png", 1, "charts-1.png", "the first line of a batch"},
        {"charts.SVG", 12, "charts-12.SVG", "the ending kept as written"},
        {"out/a.b/charts.png", 3, "out/a.b/charts-3.png", "a dot in a folder's name is not the ending"},
        {"out\\a.b\\charts.png", 3, "out\\a.b\\charts-3.png", "nor with Windows separators"},
        {"out.d/.png", 2, "out.d/.png-2", "a name that is all ending: the number after it"},
    };
    for (const Row& row : rows) {
        // The note is printed with a failure in this row, and EXPECT lets the remaining rows run
        // after one.
        SCOPED_TRACE(row.note);
        EXPECT_EQ(PictureFileOfLine(row.name, row.line), row.expected);
    }
}

TEST(LineReader, LineEndsAndTheLineLimit) {
    using S = LineStatus;
    const ReadLine END{S::LINE_END, ""};
    // A CR LF across the reader's 256 KB block: the LF comes with the next read.
    const std::string acrossBlocks = std::string((256 << 10) - 1, 'a') + "\r\nb";
    struct Row {
        const char* note;
        std::string content;
        size_t maxLineBytes;
        std::vector<ReadLine> expected;
    };
    // The limit counts a line's bytes without its end: "abcd\r\n" passes a limit of 4 although it
    // takes six bytes, while the five of "abcde" do not. In the last row 262,143 letters put the
    // CR at byte 262,144, the last of a block. The LF that opens the next block must not be taken
    // for an empty line of its own.
    const Row rows[] = {
        {"LF, last line without one", "a\nb", 100, {{S::LINE_READ, "a"}, {S::LINE_READ, "b"}, END}},
        {"CR LF", "a\r\nb\r\n", 100, {{S::LINE_READ, "a"}, {S::LINE_READ, "b"}, END}},
        {"lone CR", "a\rb\rc", 100, {{S::LINE_READ, "a"}, {S::LINE_READ, "b"}, {S::LINE_READ, "c"}, END}},
        {"CR CR", "a\r\rb", 100, {{S::LINE_READ, "a"}, {S::LINE_READ, ""}, {S::LINE_READ, "b"}, END}},
        {"a lone LF is one empty line", "\n", 100, {{S::LINE_READ, ""}, END}},
        {"nothing", "", 100, {END}},
        {"a last CR", "abc\r", 100, {{S::LINE_READ, "abc"}, END}},
        {"NUL is kept for the decoder", std::string("a\0b\n", 4), 100, {{S::LINE_READ, std::string("a\0b", 3)}, END}},
        {"limit + 1 is passed over whole", "abcde\nab\n", 4, {{S::LINE_TOO_LONG, ""}, {S::LINE_READ, "ab"}, END}},
        {"exactly the limit", "abcd\r\n", 4, {{S::LINE_READ, "abcd"}, END}},
        {"CR LF across two reads", acrossBlocks, size_t{1} << 20,
         {{S::LINE_READ, acrossBlocks.substr(0, (256 << 10) - 1)}, {S::LINE_READ, "b"}, END}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ReadAll(row.content, row.maxLineBytes), row.expected);
    }
}

TEST(LineReader, TheRecordOfALineTooLong) {
    std::string text;
    EXPECT_EQ(AppendUnreadLineRecord({false, false, true, {}}, LineStatus::LINE_TOO_LONG, text),
              RecordOutcome::RECORD_MESSAGE);
    EXPECT_EQ(text, "输入行超过256MB,无法处理!\n\n");
    std::string json;
    // Only the first flag differs from the call above, and it turns the message into a JSON
    // object.
    AppendUnreadLineRecord({true, false, true, {}}, LineStatus::LINE_TOO_LONG, json);
    // Parsing throws on malformed JSON and on anything but white space after the value, so this
    // also checks that exactly one value was appended.
    const nlohmann::json record = nlohmann::json::parse(json);
    EXPECT_EQ(record["outcome"], "line_too_long");
    EXPECT_EQ(record.size(), 16u);  // the same keys as every record
}

TEST(ChartJson, StringsAsAJsonLibraryWritesThem) {
    // Every code unit alone between two letters, and surrogate pairs, against nlohmann::json
    // given the same text in UTF-8.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and
        // never end the loop. The letters on both sides keep a surrogate, 0xD800 to 0xDFFF,
        // unpaired.
        const std::u16string text = {u'a', static_cast<char16_t>(unit), u'b'};
        // The leading x shows that the function appends and leaves what the string already held.
        std::string out = "x";
        AppendJsonString(out, text);
        // ASSERT stops at the first unit that differs, which is printed in decimal, instead of
        // reporting up to 65,536 failures.
        ASSERT_EQ(out, "x" + LibraryDump(Utf16ToUtf8(text))) << static_cast<uint32_t>(unit);
    }
    // The second text is the surrogate pair of U+10FFFF, the highest code point. The empty one
    // must still give its two quotes.
    for (const std::u16string& text : {std::u16string(u"\U0001F600"), std::u16string(u"\xDBFF\xDFFF"), std::u16string()}) {
        std::string out;
        AppendJsonString(out, text);
        EXPECT_EQ(out, LibraryDump(Utf16ToUtf8(text)));
    }
}

// The splitter takes one record already cut from the input, so a line break in it is field
// content. Commas outside quotes separate, which makes the fields one more than those commas: the
// three in ",a,," give four.
TEST(CsvInput, SplitFields) {
    struct FieldRow {
        const char* note;
        std::string record;
        std::vector<std::string> fields;
    };
    const FieldRow rows[] = {
        {"an empty record is one empty field", "", {""}},
        {"plain fields", "a,b,c", {"a", "b", "c"}},
        {"empty fields around commas", ",a,,", {"", "a", "", ""}},
        {"a quoted comma", "\"a,b\",c", {"a,b", "c"}},
        {"a doubled quote", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"line breaks inside quotes", "\"1\n2\r\n3\r4\",x", {"1\n2\r\n3\r4", "x"}},
        {"a quote inside an unquoted field is a character", "ab\"c,d", {"ab\"c", "d"}},
        {"what follows a closing quote stays in the field", "\"ab\"c,d", {"abc", "d"}},
        {"an open quote runs to the end", "\"ab,c", {"ab,c"}},
        {"an empty quoted field", "\"\",x", {"", "x"}},
        {"UTF-8 kept as it is", "张三,\"李,四\"", {"张三", "李,四"}},
    };
    // Shared by all rows on purpose: each call has to replace the fields of the row before, not
    // add to them.
    std::vector<std::string> fields;
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.note);
        SplitCsvFields(row.record, fields);
        EXPECT_EQ(fields, row.fields);
    }
}

// Records read from a file, with the status of each, as CRecordReader gives them.
std::vector<std::pair<LineStatus, std::string>> ReadRecords(const std::string& text, size_t maxBytes) {
    std::vector<std::pair<LineStatus, std::string>> records;
    const CInputFile file(text);
    if (file.Stream() == NO_STREAM) return records;
    CRecordReader reader(file.Stream(), true, maxBytes);
    std::string record;
    // LINE_END stops the loop before it is stored, so unlike the lists of ReadAll these have no
    // closing entry. The cap of 1,000 records bounds a reader that never ends.
    for (LineStatus status; (status = reader.Next(record)) != LineStatus::LINE_END && records.size() < 1000;)
        records.emplace_back(status, status == LineStatus::LINE_READ || status == LineStatus::LINE_OPEN_QUOTE
                                         ? record
                                         : std::string());
    return records;
}

// A quote opened on the first line and not closed in the 99 lines after it, then a field
// whose CR LF lies inside its quotes; as records.
std::string LongOpenField() {
    std::string text = "\"a\n";
    for (int i = 2; i <= 100; ++i) text += "y\r\n";
    // If the first field were still open here, this quote would close it. The expected records
    // have it open a new field instead, so quoting works again after the lines read twice.
    return text + "\"p\r\nq\"\n";
}
std::vector<std::pair<LineStatus, std::string>> LongOpenFieldRecords() {
    // 101 records in all: the opening line with its own status, 99 plain lines without their CR
    // LF, and the last two lines joined into one record.
    std::vector<std::pair<LineStatus, std::string>> records{{LineStatus::LINE_OPEN_QUOTE, "\"a"}};
    for (int i = 2; i <= 100; ++i) records.emplace_back(LineStatus::LINE_READ, "y");
    records.emplace_back(LineStatus::LINE_READ, "\"p\r\nq\"");
    return records;
}

TEST(CsvInput, RecordsAcrossLines) {
    using Records = std::vector<std::pair<LineStatus, std::string>>;
    const LineStatus READ = LineStatus::LINE_READ;
    const LineStatus TOO_LONG = LineStatus::LINE_TOO_LONG;
    const LineStatus OPEN = LineStatus::LINE_OPEN_QUOTE;
    const LineStatus MANY = LineStatus::LINE_TOO_MANY_FIELDS;
    // 256 KiB is the reader's block: a CR at a block's last byte and its LF in the next.
    const std::string before(256 * 1024 - 3, 'a');
    struct RecordRow {
        const char* note;
        std::string text;
        size_t maxBytes;
        Records records;
    };
    // The field limit lies between two lines of one row: 1,000 commas make 1,001 fields and are
    // refused, 999 make 1,000 and pass. In the row with a limit of 10 bytes the quoted record
    // takes 14, and its remaining lines go with it, so "ok" comes next. The row with two byte
    // order marks keeps the second, as that one does not start the input.
    const RecordRow rows[] = {
        {"every line end ends a record outside quotes", "a\nb\r\nc\rd", 100, {{READ, "a"}, {READ, "b"}, {READ, "c"}, {READ, "d"}}},
        {"line ends inside quotes are kept as they are", "\"1\n2\r\n3\r4\",x\ny", 100,
         {{READ, "\"1\n2\r\n3\r4\",x"}, {READ, "y"}}},
        {"an empty line inside quotes", "\"a\n\nb\"\n", 100, {{READ, "\"a\n\nb\""}}},
        {"a doubled quote at a line end keeps the field open", "\"a\"\"\nb\"\n", 100, {{READ, "\"a\"\"\nb\""}}},
        {"a quote closing at a line end ends the record", "\"a\"\nb\n", 100, {{READ, "\"a\""}, {READ, "b"}}},
        {"the byte order mark of the first record goes", "\xEF\xBB\xBFh\n\xEF\xBB\xBFx\n", 100,
         {{READ, "h"}, {READ, "\xEF\xBB\xBFx"}}},
        {"a record over the limit is passed over whole", "\"aaaa\nbbbb\ncc\"\nok\n", 10, {{TOO_LONG, ""}, {READ, "ok"}}},
        {"a quote open at the input's end: its first line, then the lines after it again", "a\n\"b\nc", 100,
         {{READ, "a"}, {OPEN, "\"b"}, {READ, "c"}}},
        {"the lines read again end where they ended", "\"a\r\nb\rc\nd", 100,
         {{OPEN, "\"a"}, {READ, "b"}, {READ, "c"}, {READ, "d"}}},
        {"a field open for 100 lines: the lines after the first again, then the input's", LongOpenField(), 1 << 20,
         LongOpenFieldRecords()},
        {"1,001 fields", std::string(1000, ',') + "\n" + std::string(999, ',') + "\n", 1 << 20,
         {{MANY, ""}, {READ, std::string(999, ',')}}},
        {"commas inside quotes are no fields", "\"" + std::string(1000, ',') + "\"\n", 1 << 20,
         {{READ, "\"" + std::string(1000, ',') + "\""}}},
        {"CR LF split across two blocks", "\"" + before + "\r\nz\"\n", 1 << 20, {{READ, "\"" + before + "\r\nz\""}}},
    };
    for (const RecordRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ReadRecords(row.text, row.maxBytes), row.records);
    }
}

}  // namespace
}  // namespace tavrin
