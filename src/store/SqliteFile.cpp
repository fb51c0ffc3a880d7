#include "store/SqliteFile.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace store {

namespace {

constexpr int kApplicationId = 0x42726B66; // "Brkf": marks the file as one of ours
constexpr int kSchemaVersion = 1;

std::string Text(sqlite3_stmt* stmt, int col)
{
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
}

} // namespace

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

fs::path WithSuffix(const fs::path& file, const char* suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

void Database::Close()
{
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

int Statement::Prepare(sqlite3* db, const char* sql)
{
    sqlite3_finalize(stmt);
    stmt = nullptr;
    return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
}

int OpenDatabase(const fs::path& file, int flags, std::chrono::milliseconds busyTimeout, Database& out)
{
    int rc = sqlite3_open_v2(file.c_str(), &out.db, flags, nullptr);
    if (out.db) {
        sqlite3_extended_result_codes(out.db, 1);
        sqlite3_busy_timeout(out.db, static_cast<int>(busyTimeout.count()));
        sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return rc;
}

Verdict FromError(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return Verdict::NotASave;
    default:
        return Verdict::CannotAccess;
    }
}

Verdict Inspect(sqlite3* db, std::string& why)
{
    {
        Statement check;
        // quick_check passes a table and an index that disagree, and writes then go to the wrong row.
        int rc = check.Prepare(db, "PRAGMA integrity_check");
        if (rc == SQLITE_OK)
            rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return FromError(rc);
        }
        const char* first = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!first || std::string_view(first) != "ok") {
            std::string answer = first ? first : "no answer";
            why = "integrity check: " + answer.substr(0, answer.find('\n'));
            return Verdict::NotASave;
        }
    }

    auto pragmaInt = [&](const char* sql, long long& value) {
        Statement s;
        int rc = s.Prepare(db, sql);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW)
            return rc;
        value = sqlite3_column_int64(s.stmt, 0);
        return SQLITE_OK;
    };
    long long applicationId = 0;
    long long version = 0;
    int rc = pragmaInt("PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK)
        rc = pragmaInt("PRAGMA user_version", version);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return FromError(rc);
    }

    bool hasTable = false;
    {
        Statement objects;
        rc = objects.Prepare(db, "SELECT type, name FROM sqlite_master");
        while (rc == SQLITE_OK && (rc = sqlite3_step(objects.stmt)) == SQLITE_ROW) {
            std::string type = Text(objects.stmt, 0), name = Text(objects.stmt, 1);
            if (type == "table" && name == "save") {
                hasTable = true;
            } else if (!(type == "index" && name == "sqlite_autoindex_save_1")) {
                why = "unknown " + type + " '" + name + "'";
                return Verdict::NotASave;
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            return FromError(rc);
        }
    }
    if (!hasTable) {
        if ((applicationId == 0 || applicationId == kApplicationId) && version == 0)
            return Verdict::Empty;
        why = "no save table";
        return Verdict::NotASave;
    }
    if (applicationId != kApplicationId || version < 1 || version > kSchemaVersion) {
        why = "application id " + std::to_string(applicationId) + ", version " + std::to_string(version);
        return Verdict::NotASave;
    }

    Statement columns;
    // The pragma itself rather than its table-valued form: a phone's first start compiles less of SQLite.
    // Its rows come in column order: cid, name, type, notnull, dflt_value, pk.
    rc = columns.Prepare(db, "PRAGMA table_info(save)");
    std::vector<std::string> seen;
    while (rc == SQLITE_OK && (rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
        std::string type = Text(columns.stmt, 2);
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        seen.push_back(Text(columns.stmt, 1) + " " + type + " " + std::to_string(sqlite3_column_int(columns.stmt, 5)));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return FromError(rc);
    }
    if (seen != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"}) {
        why = "unexpected columns of the save table";
        return Verdict::NotASave;
    }
    return Verdict::Ours;
}

bool CopyDatabase(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

bool HoldsNothing(const fs::path& file, std::chrono::milliseconds busyTimeout)
{
    Database db;
    std::string why;
    if (OpenDatabase(file, SQLITE_OPEN_READONLY, busyTimeout, db) != SQLITE_OK)
        return false;
    const Verdict verdict = Inspect(db.db, why);
    if (verdict == Verdict::Empty)
        return true;
    Statement count;
    return verdict == Verdict::Ours && count.Prepare(db.db, "SELECT EXISTS (SELECT 1 FROM save)") == SQLITE_OK &&
           sqlite3_step(count.stmt) == SQLITE_ROW && sqlite3_column_int(count.stmt, 0) == 0;
}

std::map<std::string, int> ValuesOf(sqlite3* db)
{
    std::map<std::string, int> values;
    Statement rows;
    int rc = rows.Prepare(db, "SELECT key, value FROM save");
    while (rc == SQLITE_OK && sqlite3_step(rows.stmt) == SQLITE_ROW)
        if (const unsigned char* key = sqlite3_column_text(rows.stmt, 0))
            values.insert_or_assign(reinterpret_cast<const char*>(key), ClampToInt(sqlite3_column_int64(rows.stmt, 1)));
    return values;
}

void SaveFile::Close()
{
    // Statements first: a connection with statements left open never really closes.
    for (Statement* s : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(s->stmt);
        s->stmt = nullptr;
    }
    db_.Close();
    attached_ = false;
}

bool SaveFile::Exec(const char* sql, std::string& why)
{
    char* error = nullptr;
    if (sqlite3_exec(db_.db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    why = error ? error : db_.Error();
    sqlite3_free(error);
    return false;
}

Verdict SaveFile::Attach(const fs::path& file, std::chrono::milliseconds busyTimeout, std::string& why,
                         std::map<std::string, int>* loaded)
{
    Close();
    int rc = OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout, db_);
    if (rc != SQLITE_OK) {
        why = db_.Error();
        Close();
        return FromError(rc);
    }
    Verdict verdict = Inspect(db_.db, why);
    if (verdict != Verdict::Ours && verdict != Verdict::Empty) {
        Close();
        return verdict;
    }
    if (loaded)
        *loaded = ValuesOf(db_.db);
    if (sqlite3_db_readonly(db_.db, "main") == 1) {
        why = "the file is read-only";
        Close();
        return Verdict::CannotAccess;
    }
    sqlite3_db_config(db_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    auto fail = [&](std::string reason) {
        why = std::move(reason);
        Close();
        return Verdict::CannotAccess;
    };
    {
        Statement mode;
        rc = mode.Prepare(db_.db, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK)
            rc = sqlite3_step(mode.stmt);
        const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(mode.stmt, 0) : nullptr;
        if (!answer || std::string_view(reinterpret_cast<const char*>(answer)) != "wal")
            return fail("cannot switch to WAL: " + db_.Error());
    }
    // Debian builds SQLite with FULL; NORMAL in WAL mode still never corrupts, it may only lose the last commit.
    if (!Exec("PRAGMA synchronous=NORMAL", why))
        return fail(why);
    if (verdict == Verdict::Empty) {
        std::string create = "BEGIN IMMEDIATE;"
                             "CREATE TABLE IF NOT EXISTS save (key TEXT PRIMARY KEY, value INTEGER);"
                             "PRAGMA application_id=" +
                             std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                             ";COMMIT;";
        if (!Exec(create.c_str(), why)) {
            std::string ignored;
            Exec("ROLLBACK", ignored);
            return fail(why);
        }
    }
    if (begin_.Prepare(db_.db, "BEGIN IMMEDIATE") != SQLITE_OK ||
        upsert_.Prepare(db_.db, "INSERT INTO save (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value") != SQLITE_OK ||
        commit_.Prepare(db_.db, "COMMIT") != SQLITE_OK || rollback_.Prepare(db_.db, "ROLLBACK") != SQLITE_OK)
        return fail(db_.Error());
    attached_ = true;
    return Verdict::Ours;
}

bool SaveFile::Step(sqlite3_stmt* stmt)
{
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool SaveFile::Put(const std::string& key, int value)
{
    sqlite3_bind_text(upsert_.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_.stmt, 2, value);
    bool ok = Step(upsert_.stmt);
    sqlite3_clear_bindings(upsert_.stmt);
    return ok;
}

bool SaveFile::Commit(const std::map<std::string, int>& carried, const Batch& batch)
{
    if (!attached_ || !Step(begin_.stmt))
        return false;
    bool ok = true;
    for (const auto& [key, value] : carried)
        ok = ok && Put(key, value);
    for (const auto& [key, value] : batch)
        ok = ok && Put(key, value);
    if (ok && Step(commit_.stmt)) {
        // Emptied after every commit, the -wal never needs more room than one
        // commit: a nearly full disk still takes the next one, and a full one
        // takes it again once a little room comes back.
        sqlite3_wal_checkpoint_v2(db_.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return true;
    }
    if (!sqlite3_get_autocommit(db_.db))
        Step(rollback_.stmt);
    return false;
}

} // namespace store
