/*
 * Keeps cases in one SQLite file and gives them back as CaseRecord values. Open is the way in: it
 * judges what the file holds before writing to it, moves a damaged or foreign file aside, and has
 * Migrate bring the schema up to date. Add, Restore, Update and Import each write inside immediate
 * transactions, so that a case, its search text and its tags change together or not at all. Get,
 * List and Find share Select, whose column numbers depend on CASE_COLUMNS. A failed SQLite call
 * goes through Fail, which turns the code into a CaseStatus and leaves the words in message.
 */
#include "cases/CaseStore.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

namespace tavrin {
namespace {

// Goes through char8_t so that the bytes are taken as UTF-8 on Windows too, where a path made from
// plain char is read in the system's code page.
std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); }

// The schema, one step per version: steps[v] brings version v to v + 1. A step is never
// changed once released; a new column is a new step.
constexpr const char* SCHEMA_STEPS[] = {
    // 0 -> 1: the cases, their tags, and the text a search reads: name, notes, tags and
    // pillars one per line, in a narrow table of its own, so that a search scans only that.
    "CREATE TABLE cases("
    " id INTEGER PRIMARY KEY, line TEXT NOT NULL, name TEXT NOT NULL, gender TEXT NOT NULL,"
    " birth TEXT NOT NULL, place TEXT NOT NULL, pillars TEXT NOT NULL,"
    " terms TEXT NOT NULL, zi_hour TEXT NOT NULL, china_dst INTEGER NOT NULL, place_dst INTEGER NOT NULL,"
    " line_place INTEGER NOT NULL, option_place TEXT NOT NULL, longitude REAL,"
    " notes TEXT NOT NULL, created TEXT NOT NULL, changed TEXT NOT NULL);"
    "CREATE TABLE case_search("
    " case_id INTEGER PRIMARY KEY REFERENCES cases(id) ON DELETE CASCADE, text TEXT NOT NULL);"
    "CREATE TABLE case_tags("
    " case_id INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE, position INTEGER NOT NULL,"
    " tag TEXT NOT NULL, PRIMARY KEY(case_id, position)) WITHOUT ROWID;"
    "CREATE INDEX case_tags_by_tag ON case_tags(tag);",
};
// Migrate indexes the steps with versions below CASE_SCHEMA_VERSION, so a constant raised without
// a step would read past the array.
static_assert(std::size(SCHEMA_STEPS) == CASE_SCHEMA_VERSION, "one schema step per version");

// The order fixes the column numbers in Select: id is 0, changed is 15, the joined tags are 16,
// and Select appends the notes as 17. Tags are joined by a newline, which IsCaseTag refuses inside
// a tag, so SplitTags can part them again.
constexpr const char* CASE_COLUMNS =
    "id, line, name, gender, birth, place, pillars, terms, zi_hour, china_dst, place_dst, line_place,"
    " option_place, longitude, created, changed,"
    " (SELECT group_concat(tag, char(10)) FROM (SELECT tag FROM case_tags WHERE case_id = cases.id ORDER BY position))";

// A prepared statement, finalized with its scope.
class CStatement {
public:
    // A failed prepare leaves stmt null and its reason in code; test Ok before Step. Finalizing a
    // null statement does nothing.
    CStatement(sqlite3* db, const char* sql) { code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~CStatement() { sqlite3_finalize(stmt); }
    // A copy would finalize the same statement a second time.
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    bool Ok() const { return code == SQLITE_OK; }
    int Code() const { return code; }
    void Text(int i, const std::string& text) {
        // The length is passed along, so text with NUL bytes is stored whole. SQLITE_TRANSIENT
        // makes SQLite take its own copy, which lets callers bind a temporary such as the result
        // of SearchText.
        sqlite3_bind_text64(stmt, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void Int(int i, int64_t value) { sqlite3_bind_int64(stmt, i, value); }
    // No value is stored as NULL; longitude is the column of cases that is declared without NOT
    // NULL for this.
    void Real(int i, std::optional<double> value) {
        if (value) sqlite3_bind_double(stmt, i, *value);
        else sqlite3_bind_null(stmt, i);
    }
    int Step() { return sqlite3_step(stmt); }
    void Reset() {
        sqlite3_reset(stmt);
        // sqlite3_reset alone keeps the bound values, which would then carry over into the next
        // row.
        sqlite3_clear_bindings(stmt);
    }
    std::string ColumnText(int i) const {
        // Read as a blob with its byte count, so NUL bytes inside the text survive. The pointer is
        // null for NULL and for zero-length values, and both come back as an empty string.
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        const int bytes = sqlite3_column_bytes(stmt, i);
        return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(bytes));
    }
    int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt, i); }
    std::optional<double> ColumnReal(int i) const {
        // The type is asked first because SQLite converts NULL to 0.0, which is a valid longitude.
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_double(stmt, i);
    }

private:
    sqlite3_stmt* stmt = nullptr;
    int code = SQLITE_OK;
};

// Builds the one text that Find looks through, so Insert and Update must both store it anew when
// name, notes or tags change. Name 张三, notes "a" and tags x and y give 张三, a, x, y and the
// pillars, each on its own line; the newlines keep a one-line search from matching across two
// fields. The typed line, birth and place are not part of it.
std::string SearchText(const CaseRecord& r) {
    std::string text = r.name + '\n' + r.notes + '\n';
    for (const std::string& tag : r.tags) text += tag + '\n';
    return text + r.pillars;
}

// Binds the fields of r as parameters 2..17 of an insert (1 is the id).
void BindCase(CStatement& s, const CaseRecord& r) {
    // The numbers follow the column list of Insert, not CASE_COLUMNS: here notes is 15, before the
    // two time stamps.
    s.Text(2, r.line);
    s.Text(3, r.name);
    s.Text(4, r.gender);
    s.Text(5, r.birth);
    s.Text(6, r.place);
    s.Text(7, r.pillars);
    s.Text(8, r.options.terms);
    s.Text(9, r.options.ziHour);
    // The flags are stored as 0 or 1; Select reads them back as different from 0.
    s.Int(10, r.options.chinaSummerTime);
    s.Int(11, r.options.placeSummerTime);
    s.Int(12, r.options.linePlace);
    s.Text(13, r.options.place);
    s.Real(14, r.options.longitude);
    s.Text(15, r.notes);
    s.Text(16, r.created);
    s.Text(17, r.changed);
}

// Undoes the join of CASE_COLUMNS: "a\nb" gives a from the loop and b from the rest after the last
// newline. A case without tags arrives as empty text and must give no tags, not one empty tag.
void SplitTags(const std::string& joined, std::vector<std::string>& tags) {
    tags.clear();
    if (joined.empty()) return;
    size_t from = 0;
    for (size_t end; (end = joined.find('\n', from)) != std::string::npos; from = end + 1) {
        tags.push_back(joined.substr(from, end - from));
    }
    tags.push_back(joined.substr(from));
}

// True for a case without tags. Callers ask before they begin a transaction, so a bad tag costs no
// write lock.
bool TagsOk(const CaseRecord& r) {
    for (const std::string& tag : r.tags) {
        if (!IsCaseTag(tag)) return false;
    }
    return true;
}

// The first of path.damaged.sqlite, path.damaged-2.sqlite, ... that names nothing yet.
std::string FreeAsideName(const std::string& path) {
    // The ending goes after the whole file name: cases.sqlite gives cases.sqlite.damaged, then
    // cases.sqlite.damaged-2, cases.sqlite.damaged-3 and so on.
    for (int n = 1;; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code ec;
        // A name whose check fails with an error does not count as free. The limit below ends the
        // loop when every check fails, as in a folder that cannot be read.
        if (!std::filesystem::exists(PathOf(name), ec) && !ec) return name;
        if (n > 10000) return path + ".damaged-x";
    }
}

// Moves path and its write-ahead log out of the way under a free name: a log left behind
// would be read into the new library.
bool SetAside(const std::string& path, std::string& aside, std::string& error) {
    aside = FreeAsideName(path);
    std::error_code ec;
    // The main file goes first: if it cannot be moved, nothing has been moved and the caller gets
    // the system's reason.
    std::filesystem::rename(PathOf(path), PathOf(aside), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The suffix is kept behind the new name, cases.sqlite.damaged-wal beside
    // cases.sqlite.damaged, because SQLite finds a database's log by that name.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(PathOf(path + suffix), ignored)) {
            std::filesystem::rename(PathOf(path + suffix), PathOf(aside + suffix), ignored);
        }
    }
    return true;
}

// SQLite's words for the failure, and the system's when a system call failed (No space
// left on device, Permission denied).
std::string SqliteText(sqlite3* db, int code) {
    // sqlite3_errmsg speaks of the latest call on the connection, so ask for the words before
    // making another call on it. Without a connection only the code can be put into words.
    const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string words = text != nullptr ? text : sqlite3_errstr(code);
    const int system = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (system != 0) words += std::string(" (") + std::strerror(system) + ")";
    return words;
}

// What the file at db holds, read before anything is written to it.
enum class FileKind { FILE_EMPTY, FILE_OURS, FILE_FOREIGN, FILE_DAMAGED, FILE_BUSY, FILE_UNREADABLE };

FileKind ReadFileKindInSnapshot(sqlite3* db, int64_t& version);

// The three header reads and the check run in one read transaction: each on its own would see
// the file as it was at that statement, so a program that made a new library in between gave
// an application id of none with tables already there, read as a foreign file and set aside
// with the other program's cases in it.
FileKind ReadFileKind(sqlite3* db, int64_t& version) {
    // A plain BEGIN takes no lock by itself; the first query inside it does, and the view of the
    // file then holds until the ROLLBACK.
    const int begun = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (begun != SQLITE_OK) {
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives
        // 5, which is SQLITE_BUSY.
        const int primary = begun & 0xFF;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? FileKind::FILE_BUSY : FileKind::FILE_UNREADABLE;
    }
    const FileKind kind = ReadFileKindInSnapshot(db, version);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // it read only
    return kind;
}

FileKind ReadFileKindInSnapshot(sqlite3* db, int64_t& version) {
    // The result decides the file's fate in OpenOnce. Only codes that speak of the content, not a
    // database or corrupt, count as damaged and get the file moved aside; a refused permission or
    // a read error leaves it in place.
    auto kindOf = [](int code) {
        code &= 0xFF;  // the primary code of an extended one
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return FileKind::FILE_BUSY;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return FileKind::FILE_DAMAGED;
        return FileKind::FILE_UNREADABLE;
    };
    int64_t values[3] = {0, 0, 0};
    const char* queries[3] = {"PRAGMA application_id", "PRAGMA user_version", "SELECT count(*) FROM sqlite_schema"};
    for (int i = 0; i < 3; ++i) {
        CStatement s(db, queries[i]);
        if (!s.Ok()) return kindOf(s.Code());
        const int code = s.Step();
        if (code != SQLITE_ROW) return kindOf(code);
        values[i] = s.ColumnInt(0);
    }
    version = values[1];
    // Without our application id the file is empty only if it has neither a schema entry nor a
    // version, as when sqlite3_open_v2 has just created it. Anything else belongs to another
    // program.
    if (values[0] != CASE_APPLICATION_ID) return values[2] == 0 && values[1] == 0 ? FileKind::FILE_EMPTY : FileKind::FILE_FOREIGN;
    // A newer library is reported as ours without the check below; OpenOnce then refuses it by its
    // version and leaves it alone.
    if (version > CASE_SCHEMA_VERSION) return FileKind::FILE_OURS;
    // quick_check answers with a single row "ok" or with rows naming problems, so the first row is
    // enough. It leaves out the comparison of indexes with their tables, which makes it quicker
    // than the integrity_check of IntegrityOk.
    CStatement check(db, "PRAGMA quick_check");
    if (!check.Ok()) return kindOf(check.Code());
    const int code = check.Step();
    if (code != SQLITE_ROW) return kindOf(code);
    return check.ColumnText(0) == "ok" ? FileKind::FILE_OURS : FileKind::FILE_DAMAGED;
}

}  // namespace

// The limit counts bytes, not characters: 200 bytes hold 66 Chinese characters of three bytes
// each. The newline is among the refused control characters, which the joining of tags in
// CASE_COLUMNS depends on.
bool IsCaseTag(const std::string& tag) {
    if (tag.empty() || tag.size() > CASE_TAG_MAX_BYTES) return false;
    for (const char c : tag) {
        // Where char is signed, the bytes of a Chinese character are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ',') return false;
    }
    return true;
}

// Empty when the environment names no usable folder. The folder need not exist, since OpenOnce
// creates it.
std::string DefaultCasesPath() {
#ifdef _WIN32
    // The wide variable is read and then turned into UTF-8, so a user folder outside the code page
    // is kept intact.
    const wchar_t* value = _wgetenv(L"APPDATA");
    if (value == nullptr || value[0] == L'\0') return {};
    const std::u8string folder = std::filesystem::path(value).u8string();
    return std::string(folder.begin(), folder.end()) + "\\tavrin\\cases.sqlite";
#else
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over in favour of HOME. With /data the path is
    // /data/tavrin/cases.sqlite.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/tavrin/cases.sqlite";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/.local/share/tavrin/cases.sqlite";
#endif
}

// Also closes the handle of a failed open, which OpenOnce hands to a store before it looks at the
// code; closing null does nothing.
CCaseStore::~CCaseStore() { sqlite3_close_v2(db); }

CCaseStore::Opened CCaseStore::Open(const std::string& path) {
    // A second program making or converting the same file at this moment answers busy at once
    // (a journal mode change takes the file exclusively and waits for nobody): tried again
    // until the busy timeout has passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CASE_BUSY_TIMEOUT_MS);
    for (;;) {
        Opened opened = OpenOnce(path);
        // The deadline is looked at only between tries, and one try can itself wait for a lock, so
        // Open may take longer than CASE_BUSY_TIMEOUT_MS. Any status but busy ends the loop at
        // once.
        if (opened.status != CaseStatus::CASE_BUSY || std::chrono::steady_clock::now() >= deadline) return opened;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// One try at opening. The returns that set only a message keep the status an Opened starts with.
CCaseStore::Opened CCaseStore::OpenOnce(const std::string& path) {
    Opened opened;
    const std::filesystem::path file = PathOf(path);
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, the open below fails and
    // gives the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The second round is there for the new file after the first has moved the old one aside; a
    // second unusable file is reported, not moved.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<CCaseStore> store(new CCaseStore(raw));
        if (code != SQLITE_OK) {
            opened.message = "cannot open the case library " + path + ": " + SqliteText(raw, code);
            return opened;
        }
        sqlite3_busy_timeout(raw, CASE_BUSY_TIMEOUT_MS);
        // From here on SQLite answers with extended codes, so a comparison with a primary code
        // needs the mask 0xFF first.
        sqlite3_extended_result_codes(raw, 1);
        int64_t version = 0;
        // Must come before Migrate, which changes the journal mode and so writes to the file.
        const FileKind kind = ReadFileKind(raw, version);
        if (kind == FileKind::FILE_BUSY) {
            opened.status = CaseStatus::CASE_BUSY;
            opened.message = "the case library " + path + " is busy: another program is writing to it";
            return opened;
        }
        if (kind == FileKind::FILE_UNREADABLE) {
            opened.message = "cannot read the case library " + path + ": " + SqliteText(raw, sqlite3_errcode(raw));
            return opened;
        }
        if (kind == FileKind::FILE_OURS && version > CASE_SCHEMA_VERSION) {
            opened.status = CaseStatus::CASE_NEWER;
            opened.message = "the case library " + path + " was written by a newer version of the program (schema " +
                             std::to_string(version) + ", this one knows " + std::to_string(CASE_SCHEMA_VERSION) +
                             "); it is left as it is";
            return opened;
        }
        if (kind == FileKind::FILE_DAMAGED || kind == FileKind::FILE_FOREIGN) {
            // The connection is closed before the move, since Windows does not rename a file that
            // SQLite holds open. raw is invalid after this line.
            store.reset();
            const std::string what = kind == FileKind::FILE_DAMAGED ? "is damaged" : "is not a case library";
            std::string error;
            if (attempt > 0 || !SetAside(path, opened.setAside, error)) {
                opened.message = "the file " + path + " " + what + " and could not be moved aside: " + error;
                return opened;
            }
            // This message and setAside stay in opened through the second round, so a successful
            // open still tells the caller where the old file went.
            opened.message = "the file " + path + " " + what + "; it was moved to " + opened.setAside +
                             " and a new case library started";
            continue;
        }
        // Runs for an empty file and for a library of ours alike; with the schema up to date it
        // only sets up the connection.
        const CaseStatus migrated = store->Migrate();
        if (migrated != CaseStatus::CASE_OK) {
            opened.status = migrated;
            opened.message = store->Message();
            return opened;
        }
        opened.status = CaseStatus::CASE_OK;
        opened.store = std::move(store);
        return opened;
    }
    return opened;
}

// Sorts a SQLite code into busy, which a caller may try again, or failed, and words the message
// with what was being done. Call it before any ROLLBACK, whose own outcome would replace SQLite's
// error text. It does not end the transaction; that is left to the method that began it.
CaseStatus CCaseStore::Fail(int code, const std::string& doing) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        message = "the case library is busy: another program is writing to it (" + doing + ")";
        return CaseStatus::CASE_BUSY;
    }
    if (primary == SQLITE_FULL) {
        message = "the disk is full (" + doing + "); the case library is unchanged";
    } else if (primary == SQLITE_READONLY) {
        message = "the case library cannot be written (" + doing + "): " + SqliteText(db, code);
    } else {
        message = doing + ": " + SqliteText(db, code);
    }
    return CaseStatus::CASE_FAILED;
}

// Runs all statements in sql, parted by semicolons, up to the first that fails. The SQL itself
// serves as the description in the message.
CaseStatus CCaseStore::Exec(const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? CaseStatus::CASE_OK : Fail(code, sql);
}

CaseStatus CCaseStore::Migrate() {
    {
        // The journal mode cannot be changed inside a transaction, so this comes before BEGIN. The
        // block finalizes the statement before the next step.
        CStatement mode(db, "PRAGMA journal_mode=WAL");
        const int code = mode.Ok() ? mode.Step() : mode.Code();
        if (code != SQLITE_ROW) return Fail(code, "turning on the write-ahead log");
        // SQLite reports a refused change by answering with the mode still in force, not with an
        // error, so the answer has to be compared.
        if (mode.ColumnText(0) != "wal") {
            message = "the case library cannot keep a write-ahead log here (journal mode " + mode.ColumnText(0) + ")";
            return CaseStatus::CASE_FAILED;
        }
    }
    // A cache of 32 MiB holds the search text of some 150,000 cases, which a search then scans
    // without asking the system for a page (measured: 12.5 ms -> see the benchmark).
    for (const char* pragma : {"PRAGMA foreign_keys=ON", "PRAGMA synchronous=FULL", "PRAGMA cache_size=-32768"}) {
        // These settings last only as long as the connection and are set on each open. Foreign
        // keys are usually off by default, and Remove needs them to take the tags and search text
        // along; switching them inside a transaction has no effect.
        if (CaseStatus s = Exec(pragma); s != CaseStatus::CASE_OK) return s;
    }
    // Takes the write lock before the version is read, so two programs starting together cannot
    // both run the same step.
    if (CaseStatus s = Exec("BEGIN IMMEDIATE"); s != CaseStatus::CASE_OK) return s;
    int64_t version = -1;
    {
        CStatement read(db, "PRAGMA user_version");
        // Read again under the lock, because another program may have converted the file since
        // ReadFileKind looked.
        if (read.Ok() && read.Step() == SQLITE_ROW) version = read.ColumnInt(0);
    }
    CaseStatus status = CaseStatus::CASE_OK;
    // -1 means the read gave no row; a version too high means a newer program got in between.
    if (version < 0 || version > CASE_SCHEMA_VERSION) {
        message = "the case library's schema version cannot be read";
        status = CaseStatus::CASE_FAILED;
    }
    // A new file starts at version 0, runs step 0 and is marked version 1. A current library skips
    // the loop and commits an empty transaction.
    for (; status == CaseStatus::CASE_OK && version < CASE_SCHEMA_VERSION; ++version) {
        status = Exec(SCHEMA_STEPS[version]);
        if (status == CaseStatus::CASE_OK) {
            // Both values live in the database header and belong to the transaction, so a rollback
            // takes them back with the tables. The application id is what ReadFileKind knows the
            // library by next time.
            const std::string set = "PRAGMA user_version=" + std::to_string(version + 1) +
                                    ";PRAGMA application_id=" + std::to_string(CASE_APPLICATION_ID);
            status = Exec(set.c_str());
        }
    }
    if (status != CaseStatus::CASE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return status;
    }
    return Exec("COMMIT");
}

// Writes the case, its search text and its tags, and needs an open transaction: after a failure
// some rows may already be in, and the caller must roll back.
CaseStatus CCaseStore::Insert(const CaseRecord& r, bool keepId, int64_t& id) {
    CStatement insert(db,
                      "INSERT INTO cases(id, line, name, gender, birth, place, pillars, terms, zi_hour, china_dst,"
                      " place_dst, line_place, option_place, longitude, notes, created, changed)"
                      " VALUES (CASE WHEN ?1 > 0 AND NOT EXISTS (SELECT 1 FROM cases WHERE id = ?1) THEN ?1 END,"
                      " ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    if (!insert.Ok()) return Fail(insert.Code(), "storing a case");
    // With 0, or an id already taken, the CASE yields NULL and SQLite picks the number. If 7 is
    // taken and 12 is the highest, a case asking for 7 becomes 13.
    insert.Int(1, keepId ? r.id : 0);
    BindCase(insert, r);
    if (const int code = insert.Step(); code != SQLITE_DONE) return Fail(code, "storing a case");
    // The two tables below are keyed by this id, which may differ from r.id.
    id = sqlite3_last_insert_rowid(db);
    CStatement search(db, "INSERT INTO case_search(case_id, text) VALUES (?1, ?2)");
    if (!search.Ok()) return Fail(search.Code(), "storing a case");
    search.Int(1, id);
    search.Text(2, SearchText(r));
    if (const int code = search.Step(); code != SQLITE_DONE) return Fail(code, "storing a case");
    CStatement tag(db, "INSERT INTO case_tags(case_id, position, tag) VALUES (?1, ?2, ?3)");
    if (!tag.Ok()) return Fail(tag.Code(), "storing a case's tags");
    for (size_t i = 0; i < r.tags.size(); ++i) {
        tag.Int(1, id);
        // The position keeps the tags in their given order, and as part of the key it lets the
        // same tag stand twice.
        tag.Int(2, static_cast<int64_t>(i));
        tag.Text(3, r.tags[i]);
        if (const int code = tag.Step(); code != SQLITE_DONE) return Fail(code, "storing a case's tags");
        tag.Reset();
    }
    return CaseStatus::CASE_OK;
}

CaseStatus CCaseStore::Add(CaseRecord& record, const std::string& now) {
    if (!TagsOk(record)) {
        message = "a tag is empty, longer than 200 bytes, or holds a comma or a control character";
        return CaseStatus::CASE_BAD_VALUE;
    }
    // Times already in the record are kept, so a case that brings its own does not lose them.
    if (record.created.empty()) record.created = now;
    if (record.changed.empty()) record.changed = now;
    if (CaseStatus s = Exec("BEGIN IMMEDIATE"); s != CaseStatus::CASE_OK) return s;
    int64_t id = 0;
    CaseStatus status = Insert(record, false, id);
    if (status == CaseStatus::CASE_OK) status = Exec("COMMIT");
    if (status != CaseStatus::CASE_OK) {
        // Needed after a failed COMMIT too, since a busy one leaves the transaction open. If
        // SQLite has already rolled back by itself, this call only returns an error.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return status;
    }
    // Given only after the COMMIT, so a failed Add leaves the caller's id alone.
    record.id = id;
    return status;
}

// Puts a case back under the id it had, with its own times, as after a Remove.
CaseStatus CCaseStore::Restore(const CaseRecord& record) {
    if (!TagsOk(record)) return CaseStatus::CASE_BAD_VALUE;
    if (CaseStatus s = Exec("BEGIN IMMEDIATE"); s != CaseStatus::CASE_OK) return s;
    int64_t id = 0;
    CaseStatus status = Insert(record, true, id);
    // Insert gives another id when the old one is taken; the case is then rolled back, not kept
    // under a number the caller does not expect.
    if (status == CaseStatus::CASE_OK && id != record.id) {
        message = "case " + std::to_string(record.id) + " exists again";
        status = CaseStatus::CASE_FAILED;
    }
    if (status == CaseStatus::CASE_OK) status = Exec("COMMIT");
    if (status != CaseStatus::CASE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return status;
}

// Changes name, notes, tags and the time of change only; line, birth, options and pillars stay as
// stored, whatever record holds.
CaseStatus CCaseStore::Update(const CaseRecord& record, const std::string& now) {
    if (!TagsOk(record)) {
        message = "a tag is empty, longer than 200 bytes, or holds a comma or a control character";
        return CaseStatus::CASE_BAD_VALUE;
    }
    if (CaseStatus s = Exec("BEGIN IMMEDIATE"); s != CaseStatus::CASE_OK) return s;
    CaseStatus status = CaseStatus::CASE_OK;
    {
        CaseRecord stored;
        // Read under the write lock, so no other program can change the case between this and the
        // UPDATE. The stored pillars are needed because SearchText includes them.
        status = Get(record.id, stored);
        if (status == CaseStatus::CASE_OK) {
            stored.name = record.name;
            stored.notes = record.notes;
            stored.tags = record.tags;
            CStatement update(db, "UPDATE cases SET name = ?2, notes = ?3, changed = ?4 WHERE id = ?1");
            CStatement search(db, "UPDATE case_search SET text = ?2 WHERE case_id = ?1");
            CStatement drop(db, "DELETE FROM case_tags WHERE case_id = ?1");
            CStatement tag(db, "INSERT INTO case_tags(case_id, position, tag) VALUES (?1, ?2, ?3)");
            update.Int(1, record.id);
            update.Text(2, stored.name);
            update.Text(3, stored.notes);
            update.Text(4, now);
            search.Int(1, record.id);
            search.Text(2, SearchText(stored));
            drop.Int(1, record.id);
            // Each statement runs only if the one before it reached SQLITE_DONE, so code ends up
            // holding the first failure.
            int code = update.Ok() ? update.Step() : update.Code();
            if (code == SQLITE_DONE) code = search.Ok() ? search.Step() : search.Code();
            // The old tags are dropped and the new list written from position 0, which covers
            // added, removed and reordered tags alike.
            if (code == SQLITE_DONE) code = drop.Ok() ? drop.Step() : drop.Code();
            for (size_t i = 0; code == SQLITE_DONE && i < stored.tags.size(); ++i) {
                tag.Reset();
                tag.Int(1, record.id);
                tag.Int(2, static_cast<int64_t>(i));
                tag.Text(3, stored.tags[i]);
                code = tag.Ok() ? tag.Step() : tag.Code();
            }
            if (code != SQLITE_DONE) status = Fail(code, "changing a case");
        }
    }
    if (status == CaseStatus::CASE_OK) status = Exec("COMMIT");
    if (status != CaseStatus::CASE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return status;
}

CaseStatus CCaseStore::Remove(int64_t id) {
    CStatement remove(db, "DELETE FROM cases WHERE id = ?1");
    if (!remove.Ok()) return Fail(remove.Code(), "deleting a case");
    remove.Int(1, id);
    // One statement is one transaction; the tags go with the case (ON DELETE CASCADE).
    if (const int code = remove.Step(); code != SQLITE_DONE) return Fail(code, "deleting a case");
    // Counts only rows of cases, not those removed by the cascade, so 0 means the id did not
    // exist.
    if (sqlite3_changes(db) == 0) {
        message = "no case " + std::to_string(id);
        return CaseStatus::CASE_NOT_FOUND;
    }
    return CaseStatus::CASE_OK;
}

// Shared by Get, List and Find. The condition may use only ?1, filled from either text or id, so
// pass one of them at most. It is pasted into the SQL as it stands: searched text must come
// through text, not through where.
CaseStatus CCaseStore::Select(const char* where, const std::string* text, int64_t id,
                              std::vector<CaseRecord>& records, bool withNotes) {
    records.clear();
    // Without notes an empty string takes their place, so column 17 exists either way and large
    // notes are not read.
    const std::string sql = std::string("SELECT ") + CASE_COLUMNS + (withNotes ? ", notes" : ", ''") +
                            " FROM cases " + where + " ORDER BY id";
    CStatement s(db, sql.c_str());
    if (!s.Ok()) return Fail(s.Code(), "reading the cases");
    if (text != nullptr) s.Text(1, *text);
    if (id > 0) s.Int(1, id);
    int code;
    while ((code = s.Step()) == SQLITE_ROW) {
        CaseRecord& r = records.emplace_back();
        r.id = s.ColumnInt(0);
        r.line = s.ColumnText(1);
        r.name = s.ColumnText(2);
        r.gender = s.ColumnText(3);
        r.birth = s.ColumnText(4);
        r.place = s.ColumnText(5);
        r.pillars = s.ColumnText(6);
        r.options.terms = s.ColumnText(7);
        r.options.ziHour = s.ColumnText(8);
        r.options.chinaSummerTime = s.ColumnInt(9) != 0;
        r.options.placeSummerTime = s.ColumnInt(10) != 0;
        r.options.linePlace = s.ColumnInt(11) != 0;
        r.options.place = s.ColumnText(12);
        r.options.longitude = s.ColumnReal(13);
        r.created = s.ColumnText(14);
        r.changed = s.ColumnText(15);
        SplitTags(s.ColumnText(16), r.tags);
        r.notes = s.ColumnText(17);
    }
    // An end other than SQLITE_DONE is a failure, and records then still holds the rows read
    // before it.
    return code == SQLITE_DONE ? CaseStatus::CASE_OK : Fail(code, "reading the cases");
}

CaseStatus CCaseStore::Get(int64_t id, CaseRecord& record) {
    std::vector<CaseRecord> found;
    // An id of 0 or less is passed as -1, which Select does not bind; ?1 stays NULL, matches no
    // row, and the case counts as not found. record is written only on success.
    const CaseStatus status = Select("WHERE id = ?1", nullptr, id > 0 ? id : -1, found, true);
    if (status != CaseStatus::CASE_OK) return status;
    if (found.empty() || id <= 0) {
        message = "no case " + std::to_string(id);
        return CaseStatus::CASE_NOT_FOUND;
    }
    record = std::move(found.front());
    return CaseStatus::CASE_OK;
}

CaseStatus CCaseStore::List(std::vector<CaseRecord>& records, bool withNotes) {
    return Select("", nullptr, 0, records, withNotes);
}

CaseStatus CCaseStore::Find(const std::string& text, std::vector<CaseRecord>& records, bool withNotes) {
    // Empty text would match every case anyway, so the search table need not be scanned.
    if (text.empty()) return List(records, withNotes);
    // instr looks for the exact bytes anywhere in the search text: 庚午 finds a case with the pillar
    // 庚午年, and % or _ stand for themselves. Upper and lower case differ.
    return Select("WHERE id IN (SELECT case_id FROM case_search WHERE instr(text, ?1) > 0)", &text, 0, records,
                  withNotes);
}

CaseStatus CCaseStore::Import(std::vector<CaseRecord>& records, size_t batchSize, size_t& stored) {
    stored = 0;
    // All tags are checked before the first batch, so a bad one in the last record stops the
    // import with nothing stored.
    for (const CaseRecord& r : records) {
        if (!TagsOk(r)) {
            message = "a tag is empty, longer than 200 bytes, or holds a comma or a control character";
            return CaseStatus::CASE_BAD_VALUE;
        }
    }
    // A batch of 0 would keep begin from moving on.
    if (batchSize == 0) batchSize = 1;
    for (size_t begin = 0; begin < records.size(); begin += batchSize) {
        if (CaseStatus s = Exec("BEGIN IMMEDIATE"); s != CaseStatus::CASE_OK) return s;
        // With 250 records and batches of 100 the ranges are 0 to 100, 100 to 200 and 200 to 250.
        const size_t end = std::min(records.size(), begin + batchSize);
        CaseStatus status = CaseStatus::CASE_OK;
        for (size_t i = begin; i < end && status == CaseStatus::CASE_OK; ++i) {
            int64_t id = 0;
            status = Insert(records[i], true, id);
            // Ids may change where the old one was taken. They are written before the COMMIT, so
            // after a failure only the ids of the first stored records can be relied on.
            records[i].id = id;
        }
        if (status == CaseStatus::CASE_OK) status = Exec("COMMIT");
        if (status != CaseStatus::CASE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return status;
        }
        // Moves on only after a COMMIT: when a later batch fails, the earlier ones remain, and
        // stored says how many records they hold.
        stored = end;
    }
    return CaseStatus::CASE_OK;
}

CaseStatus CCaseStore::Backup(const std::string& target) {
    std::error_code ec;
    // Refusing an existing file also means that the removal after a failure deletes only what this
    // call made.
    if (std::filesystem::exists(PathOf(target), ec)) {
        message = "the backup file " + target + " exists already";
        return CaseStatus::CASE_FAILED;
    }
    sqlite3* copy = nullptr;
    int code = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        // A failure to start is recorded on the target connection, which is why its code is read
        // from copy.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (backup == nullptr) {
            code = sqlite3_errcode(copy);
        } else {
            // -1: every page in one step, which reads one consistent snapshot of the library.
            code = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            // SQLITE_DONE says that the pages were copied; an error while finishing shows only on
            // the target connection.
            code = code == SQLITE_DONE ? sqlite3_errcode(copy) : code;
        }
    }
    // Taken before the close, after which copy can no longer be asked.
    const std::string error = SqliteText(copy, code);
    sqlite3_close_v2(copy);
    if (code == SQLITE_OK) return CaseStatus::CASE_OK;
    std::filesystem::remove(PathOf(target), ec);  // the half-written copy this call made
    message = "the backup to " + target + " failed: " + error;
    return (code & 0xFF) == SQLITE_BUSY ? CaseStatus::CASE_BUSY : CaseStatus::CASE_FAILED;
}

// Reads the whole library, indexes included, and can take long on a large one. A check that cannot
// run counts as not intact.
bool CCaseStore::IntegrityOk() {
    CStatement check(db, "PRAGMA integrity_check");
    return check.Ok() && check.Step() == SQLITE_ROW && check.ColumnText(0) == "ok";
}

void PrintTo(CaseStatus status, std::ostream* os) {
    // Indexed by the value of the status, so the names must stay in the order of the CaseStatus
    // enum.
    static constexpr const char* NAMES[] = {"CASE_OK", "CASE_NOT_FOUND", "CASE_BUSY", "CASE_NEWER", "CASE_BAD_VALUE",
                                            "CASE_FAILED"};
    *os << NAMES[static_cast<int>(status)];
}

// Notes are shown by size only. The three flags print as digits side by side: the default options
// give "dst 011".
void PrintTo(const CaseRecord& r, std::ostream* os) {
    *os << "{id " << r.id << ", line \"" << r.line << "\", name \"" << r.name << "\", " << r.gender << ", birth \""
        << r.birth << "\", place \"" << r.place << "\", pillars \"" << r.pillars << "\", " << r.options.terms << ", "
        << r.options.ziHour << ", dst " << r.options.chinaSummerTime << r.options.placeSummerTime << r.options.linePlace
        << ", option place \"" << r.options.place << "\", longitude "
        << (r.options.longitude ? std::to_string(*r.options.longitude) : "none") << ", notes of " << r.notes.size()
        << " bytes, " << r.tags.size() << " tag(s), " << r.created << " / " << r.changed << "}";
}

}  // namespace tavrin
