// The case library: one SQLite database file of cases. Every change is one transaction; a
// second program writing at the same time is waited for (CASE_BUSY_TIMEOUT_MS), then
// reported busy. A damaged file, or one that is no case library, is renamed out of the way
// (nothing is deleted) and a new library started; a library of a newer schema is refused and
// left as it is. Every value reaches SQL through bound parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cases/CaseRecord.h"

struct sqlite3;

namespace tavrin {

// The schema the program writes: 1 the first. A library of a higher version is refused.
constexpr int CASE_SCHEMA_VERSION = 1;
// The file's application id ("Tvrn"), which tells a case library from any other database.
constexpr int32_t CASE_APPLICATION_ID = 0x5476726E;
// How long a change waits for another program's transaction to end.
constexpr int CASE_BUSY_TIMEOUT_MS = 5000;

enum class CaseStatus {
    CASE_OK,
    CASE_NOT_FOUND,   // no case of that id
    CASE_BUSY,        // another program held the library longer than the timeout
    CASE_NEWER,       // the file is of a newer schema: refused, untouched
    CASE_BAD_VALUE,   // a value the library does not keep (a bad tag)
    CASE_FAILED,      // the file cannot be read or written (disk full, read-only, ...)
};

void PrintTo(CaseStatus status, std::ostream* os);

// The file the programs keep their cases in: $XDG_DATA_HOME/tavrin/cases.sqlite (else
// ~/.local/share/tavrin/cases.sqlite), %APPDATA%\tavrin\cases.sqlite on Windows; empty when
// neither the variable nor a home folder is set.
std::string DefaultCasesPath();

class CCaseStore {
public:
    ~CCaseStore();
    CCaseStore(const CCaseStore&) = delete;
    CCaseStore& operator=(const CCaseStore&) = delete;

    struct Opened {
        std::unique_ptr<CCaseStore> store;  // null when status is not CASE_OK
        CaseStatus status = CaseStatus::CASE_FAILED;
        std::string message;    // why it failed, or what was set aside; empty otherwise
        std::string setAside;   // the path a damaged or foreign file was moved to; empty for none
    };

    // Opens the library at path (UTF-8), creating it and its folder when missing, and brings an
    // older schema up to CASE_SCHEMA_VERSION.
    static Opened Open(const std::string& path);

    // Stores record as a new case; its id, and created/changed when empty, are filled in
    // (now: "YYYY-MM-DD HH:MM:SS").
    CaseStatus Add(CaseRecord& record, const std::string& now);
    // Replaces the notes, the tags and the name of case id and sets its changed time.
    CaseStatus Update(const CaseRecord& record, const std::string& now);
    CaseStatus Remove(int64_t id);
    // Stores a removed case again under its own id (the undo of Remove).
    CaseStatus Restore(const CaseRecord& record);
    CaseStatus Get(int64_t id, CaseRecord& record);
    // Every case, by id; without their notes when withNotes is false (a list's rows).
    CaseStatus List(std::vector<CaseRecord>& records, bool withNotes = true);
    // The cases whose name, notes, tags or pillars hold text (exact bytes, any case of ASCII
    // letters kept), by id. Empty text finds every case.
    CaseStatus Find(const std::string& text, std::vector<CaseRecord>& records, bool withNotes = true);
    // Stores records as new cases, keeping each one's id when it is free, batchSize to a
    // transaction: an interrupted import leaves every batch before it whole and nothing of the
    // one it was in. stored counts the cases stored.
    CaseStatus Import(std::vector<CaseRecord>& records, size_t batchSize, size_t& stored);
    // Copies the library into a new file at target by SQLite's online backup; an existing file
    // at target is refused.
    CaseStatus Backup(const std::string& target);
    // PRAGMA integrity_check says "ok".
    bool IntegrityOk();

    // The last failure in words, for the user.
    const std::string& Message() const { return message; }

private:
    explicit CCaseStore(sqlite3* db) : db(db) {}
    static Opened OpenOnce(const std::string& path);
    CaseStatus Fail(int code, const std::string& doing);
    CaseStatus Exec(const char* sql);
    CaseStatus Migrate();
    CaseStatus Insert(const CaseRecord& record, bool keepId, int64_t& id);
    CaseStatus Select(const char* where, const std::string* text, int64_t id, std::vector<CaseRecord>& records,
                      bool withNotes);

    sqlite3* db = nullptr;
    std::string message;
};

}  // namespace tavrin
