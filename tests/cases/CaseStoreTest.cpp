// The case library's file: what it keeps, what it refuses, what it sets aside.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cases/CaseStore.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a path in it where no file exists yet. Whatever a store
// puts beside its database (-wal, -shm, set-aside files, backups) lands in the same folder and
// goes with it.
class CaseStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test's name keep tests of one run apart. A later run with the same seed
        // gets the same folder name, so leftovers of a run that stopped early are removed before
        // the folder is made.
        folder = fs::temp_directory_path() / ("tavrin-cases-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "cases.sqlite").string();
    }
    // Runs after the locals of the test body are destroyed, so stores opened there are closed
    // before their files are deleted.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

// Binary mode keeps line-end bytes as they are. A file that cannot be opened reads as an empty
// string, so two missing files would compare equal.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces a file that is already there. The temporary stream closes at the end of the statement,
// so the bytes are written out before the caller opens the path.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs sql on the file at path with SQLite itself, as another program would.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Leaves only this helper on failure; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int64_t CountRows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Leaves id alone, since Add assigns it. The created time is earlier than the time the tests pass
// to Add, which lets a test see that the record's own time is kept.
CaseRecord SampleCase(std::string name, std::string notes, std::vector<std::string> tags) {
    CaseRecord r;
    r.line = "张三 男 1992年12月3日19点";
    r.name = std::move(name);
    r.gender = "male";
    r.birth = "1992-12-03 19:00:00";
    r.pillars = "壬申年 辛亥月 癸丑日 壬戌时";
    r.notes = std::move(notes);
    r.tags = std::move(tags);
    r.created = "2026-01-02 03:04:05";
    r.changed = "2026-01-02 03:04:05";
    return r;
}

TEST_F(CaseStoreTest, HostileTextIsKeptByteForByte) {
    struct Row {
        const char* note;
        std::string name;
        std::string notes;
    };
    // The texts with NUL bytes are built with explicit lengths (3 and 5); from a plain literal
    // they would stop at the first NUL, and the row would test nothing. The long notes text is
    // 1048576 letters and one more character, so a cut at 1 MiB would show.
    const Row rows[] = {
        {"quotes of both kinds", "O'Brien \"the\" 张", "it's \"quoted\" ''"},
        {"SQL that would drop the table", "x'); DROP TABLE cases; --", "'; DELETE FROM case_tags; SELECT '"},
        {"NUL bytes inside", std::string("a\0b", 3), std::string("\0\0end", 5)},
        {"a notes text of 1 MiB", "长备注", std::string(1 << 20, 'n') + "尾"},
        {"LIKE and instr wildcards", "%_*?", "[a-z]% \\"},
        {"line breaks and tabs", "甲\n乙\t丙", "\r\n\r\n"},
        {"empty name and notes", "", ""},
    };
    auto opened = CCaseStore::Open(path);
    ASSERT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CaseRecord record = SampleCase(row.name, row.notes, {"标签", "'; --"});
        ASSERT_EQ(opened.store->Add(record, "2026-05-06 07:08:09"), CaseStatus::CASE_OK) << opened.store->Message();
        // Get finds the case by the id that Add wrote into record. Comparing the whole record also
        // covers the tags, one of which contains SQL punctuation.
        CaseRecord back;
        ASSERT_EQ(opened.store->Get(record.id, back), CaseStatus::CASE_OK);
        EXPECT_EQ(back.name, row.name);
        EXPECT_EQ(back.notes, row.notes);
        EXPECT_EQ(back, record);
    }
    // Counted over a second connection: had any of the stored text run as SQL, rows or the whole
    // table would be gone.
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM cases"), static_cast<int64_t>(std::size(rows)));
    EXPECT_TRUE(opened.store->IntegrityOk());
}

TEST_F(CaseStoreTest, FindLooksAtNameNotesTagsAndPillars) {
    auto opened = CCaseStore::Open(path);
    ASSERT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
    // In a new library the ids follow the order of adding, so these cases are 1, 2 and 3, the
    // numbers the rows below expect.
    std::vector<CaseRecord> cases = {SampleCase("张三", "事业顺", {"客户"}), SampleCase("李四", "婚姻", {"家人", "2024"}),
                                     SampleCase("王五", "100%准", {})};
    // Only the first case keeps the sample's pillars, so 癸丑日 finds it alone. The third has 甲子 as
    // month, day and hour.
    cases[1].pillars = "庚午年 壬午月 己未日 丁卯时";
    cases[2].pillars = "丙午年 甲子月 甲子日 甲子时";
    for (CaseRecord& r : cases) ASSERT_EQ(opened.store->Add(r, "2026-05-06 07:08:09"), CaseStatus::CASE_OK);
    struct Row {
        const char* note;
        std::string text;
        std::vector<int64_t> ids;
    };
    // The % row tells a literal search from a LIKE pattern: as a wildcard it would match all three
    // cases, but only the notes "100%准" contain the character. The ids are compared in order, so
    // Find must also return the cases as they were added.
    const Row rows[] = {
        {"a name", "李四", {2}},
        {"a word of the notes", "事业", {1}},
        {"a tag", "家人", {2}},
        {"a day pillar", "甲子日", {3}},
        {"a year pillar", "丙午年", {3}},
        {"a pillar every case has as no pillar", "癸丑日", {1}},
        {"% is a character, not a wildcard", "%", {3}},
        {"nothing matches", "赵六", {}},
        {"empty text finds every case", "", {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::vector<CaseRecord> found;
        ASSERT_EQ(opened.store->Find(row.text, found), CaseStatus::CASE_OK);
        std::vector<int64_t> ids;
        for (const CaseRecord& r : found) ids.push_back(r.id);
        EXPECT_EQ(ids, row.ids);
    }
}

TEST_F(CaseStoreTest, ChangesDeleteAndUndoKeepEveryField) {
    auto opened = CCaseStore::Open(path);
    ASSERT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
    CCaseStore& store = *opened.store;
    CaseRecord record = SampleCase("张三", "初见", {"客户", "北京"});
    // Filled by position with values for every option, so the comparisons below would show an
    // option lost on the way.
    record.options = {"precise", "split", true, false, false, "四川省成都市", 104.0665};
    ASSERT_EQ(store.Add(record, "2026-05-06 07:08:09"), CaseStatus::CASE_OK);
    CaseRecord edited = record;
    edited.notes = "复诊: 好转";
    // One tag takes the place of two: Update has to drop the old tags, not add to them.
    edited.tags = {"老客户"};
    ASSERT_EQ(store.Update(edited, "2026-07-01 10:00:00"), CaseStatus::CASE_OK);
    CaseRecord back;
    ASSERT_EQ(store.Get(record.id, back), CaseStatus::CASE_OK);
    // Update takes the new time as an argument; the expected record gets the same time here,
    // before the two are compared.
    edited.changed = "2026-07-01 10:00:00";
    EXPECT_EQ(back, edited);
    EXPECT_EQ(back.created, "2026-01-02 03:04:05") << "a change keeps the time the case was made";

    ASSERT_EQ(store.Remove(record.id), CaseStatus::CASE_OK);
    EXPECT_EQ(store.Get(record.id, back), CaseStatus::CASE_NOT_FOUND);
    EXPECT_EQ(store.Remove(record.id), CaseStatus::CASE_NOT_FOUND);
    // Tags have a table of their own, so rows left behind would not show through Get. They are
    // counted in the file itself.
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM case_tags"), 0) << "the tags go with their case";
    // Restore takes no time argument: the case comes back under its old id with its old created
    // and changed times, which is what makes an undo complete.
    ASSERT_EQ(store.Restore(edited), CaseStatus::CASE_OK) << store.Message();
    ASSERT_EQ(store.Get(record.id, back), CaseStatus::CASE_OK);
    EXPECT_EQ(back, edited);

    // A comma inside a tag is refused as a bad value.
    CaseRecord badTag = SampleCase("x", "", {"a,b"});
    EXPECT_EQ(store.Add(badTag, "2026-05-06 07:08:09"), CaseStatus::CASE_BAD_VALUE);
}

TEST_F(CaseStoreTest, TheFileIsACaseLibraryInWriteAheadMode) {
    {
        // The inner block closes the store, so what is read below is what stayed in the file and
        // not the state of an open connection.
        auto opened = CCaseStore::Open(path);
        ASSERT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
    }
    EXPECT_EQ(CountRows(path, "PRAGMA application_id"), 0x5476726E);
    EXPECT_EQ(CountRows(path, "PRAGMA user_version"), 1);
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
}

TEST_F(CaseStoreTest, ANewerSchemaIsRefusedAndLeftUntouched) {
    // The application id is 0x5476726E in decimal, so the file counts as a case library; only
    // user_version 2, one above the version this code writes, makes it newer. Its cases table has
    // other columns, so using it as version 1 would go wrong.
    ExecSql(path, "PRAGMA application_id=1417048686; CREATE TABLE cases(id INTEGER PRIMARY KEY, future TEXT);"
                  "INSERT INTO cases VALUES (1, 'kept'); PRAGMA user_version=2;");
    const std::string before = FileBytes(path);
    auto opened = CCaseStore::Open(path);
    EXPECT_EQ(opened.status, CaseStatus::CASE_NEWER);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.message.find("newer"), std::string::npos) << opened.message;
    // Compared with == inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
    EXPECT_FALSE(fs::exists(path + "-wal"));
    // A newer library is a good file: it must be neither moved away nor replaced by an empty one.
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

TEST_F(CaseStoreTest, ADamagedOrForeignFileIsSetAsideUnderAFreeName) {
    std::string library;  // a case library with one case, whose page 2 is then overwritten
    {
        auto opened = CCaseStore::Open(path);
        ASSERT_EQ(opened.status, CaseStatus::CASE_OK);
        CaseRecord r = SampleCase("张三", "", {});
        ASSERT_EQ(opened.store->Add(r, "2026-05-06 07:08:09"), CaseStatus::CASE_OK);
    }
    // Read after the store has closed: SQLite moves the write-ahead log into the main file when
    // the last connection closes, so these bytes hold the added case.
    library = FileBytes(path);
    // The fill below writes bytes 4096 to 8191 and would run past the end of a shorter string.
    ASSERT_GT(library.size(), 8192u);
    std::string damaged = library;
    std::fill(damaged.begin() + 4096, damaged.begin() + 8192, '\xA5');
    fs::remove(path);
    struct Row {
        const char* note;
        std::string bytes;
        std::string sql;  // makes the file with SQLite when bytes is empty
    };
    const Row rows[] = {
        {"text, not a database", std::string(5000, 'x'), ""},
        {"another program's database", "", "CREATE TABLE addresses(name TEXT); INSERT INTO addresses VALUES ('a')"},
        {"a case library with a page overwritten", damaged, ""},
        {"the first 100 bytes of a case library", library.substr(0, 100), ""},
    };
    std::vector<std::string> asides;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        if (row.bytes.empty()) ExecSql(path, row.sql);
        else WriteBytes(path, row.bytes);
        // Taken after the file is made by either way, so the same comparison serves the rows with
        // bytes and those with SQL.
        const std::string before = FileBytes(path);
        auto opened = CCaseStore::Open(path);
        ASSERT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
        EXPECT_NE(opened.message.find(opened.setAside), std::string::npos) << opened.message;
        // Setting aside must not alter the file, since it may be all that is left of the user's
        // cases.
        EXPECT_TRUE(FileBytes(opened.setAside) == before) << "the set-aside file is the file as it was";
        std::vector<CaseRecord> all;
        EXPECT_EQ(opened.store->List(all), CaseStatus::CASE_OK);
        EXPECT_TRUE(all.empty());
        asides.push_back(opened.setAside);
        // The store has to close before its files are deleted. Only the new library and its side
        // files go; the set-aside file stays, so the next row finds .damaged taken and must move
        // on to -2, then -3 and -4.
        opened.store.reset();
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
    }
    const std::vector<std::string> expected = {path + ".damaged", path + ".damaged-2", path + ".damaged-3",
                                               path + ".damaged-4"};
    EXPECT_EQ(asides, expected);
}

// SQLite takes a zero-length file for an empty database, so there is nothing to set aside and the
// library is built in place.
TEST_F(CaseStoreTest, AnEmptyFileBecomesALibrary) {
    WriteBytes(path, "");
    auto opened = CCaseStore::Open(path);
    EXPECT_EQ(opened.status, CaseStatus::CASE_OK) << opened.message;
    EXPECT_TRUE(opened.setAside.empty());
}

TEST_F(CaseStoreTest, ImportKeepsFreeIdsAndBackupCopiesEverything) {
    auto opened = CCaseStore::Open(path);
    ASSERT_EQ(opened.status, CaseStatus::CASE_OK);
    CaseRecord first = SampleCase("张三", "", {});
    ASSERT_EQ(opened.store->Add(first, "2026-05-06 07:08:09"), CaseStatus::CASE_OK);
    // The ids cover the three cases Import has to tell apart. After 7 is stored, new ids go on
    // from the highest one, so the other two become 8 and 9.
    std::vector<CaseRecord> incoming = {SampleCase("a", "", {"t"}), SampleCase("b", "", {}), SampleCase("c", "", {})};
    incoming[0].id = 7;   // free: kept
    incoming[1].id = 1;   // taken by 张三: a new id
    incoming[2].id = 0;   // none: a new id
    size_t stored = 0;
    ASSERT_EQ(opened.store->Import(incoming, 2, stored), CaseStatus::CASE_OK);
    EXPECT_EQ(stored, 3u);
    std::vector<int64_t> ids;
    // Import writes the ids it assigned back into the caller's records.
    for (const CaseRecord& r : incoming) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int64_t>{7, 8, 9}));

    const std::string copy = (folder / "copy.sqlite").string();
    ASSERT_EQ(opened.store->Backup(copy), CaseStatus::CASE_OK) << opened.store->Message();
    EXPECT_EQ(opened.store->Backup(copy), CaseStatus::CASE_FAILED) << "an existing file is not overwritten";
    // The copy must open as a library in its own right, while the original is still open.
    auto copied = CCaseStore::Open(copy);
    ASSERT_EQ(copied.status, CaseStatus::CASE_OK);
    std::vector<CaseRecord> original, backup;
    opened.store->List(original);
    copied.store->List(backup);
    EXPECT_EQ(backup, original);
    // One case added and three imported. The count also rules out that the two lists are equal
    // only because both are empty.
    EXPECT_EQ(backup.size(), 4u);
}

}  // namespace
}  // namespace tavrin
