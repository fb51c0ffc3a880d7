#pragma once
// The SQLite file layer: opening, checking, copying and committing to a save
// file. Knows nothing of backups, notices or threads.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace store {

/// Writes keyed, so a writer held up by the disk never sees the same key twice.
using Batch = std::unordered_map<std::string, int>;

int ClampToInt(long long v);
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);

struct Database
{
    sqlite3* db = nullptr;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }
    void Close();
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    int Prepare(sqlite3* db, const char* sql);
};

/// Opens with extended result codes, waiting up to `busyTimeout` for another
/// program's lock, and without a checkpoint on close (a file we may still
/// reject must not be changed when we let go of it).
int OpenDatabase(const std::filesystem::path& file, int flags, std::chrono::milliseconds busyTimeout, Database& out);

enum class Verdict
{
    Ours,         ///< a save with our table
    Empty,        ///< a database with nothing in it yet (new, or created before the first commit)
    NotASave,     ///< corrupt, not a database, or someone else's schema
    CannotAccess, ///< could not be read for reasons outside the file (permissions, I/O, locks)
};

Verdict FromError(int rc);
/// Only reads: the file is not ours until this says so.
Verdict Inspect(sqlite3* db, std::string& why);
/// Copies the whole of `from` over the database `to` (both open).
bool CopyDatabase(sqlite3* from, sqlite3* to);
/// A database that opens and is empty, or ours with no row: what a lost save
/// leaves behind (no new game ever writes the backup of one).
bool HoldsNothing(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
/// The keys and values a save holds; empty when it cannot be read.
std::map<std::string, int> ValuesOf(sqlite3* db);

/// The save open for writing: checked, in WAL mode, with the statements of a commit.
class SaveFile
{
public:
    /// Opens `file` for good. When `loaded` is given it receives the file's
    /// values as soon as the file is known to be ours, even if writing then fails.
    Verdict Attach(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout, std::string& why,
                   std::map<std::string, int>* loaded);
    void Close();
    bool attached() const { return attached_; }
    sqlite3* handle() const { return db_.db; }
    std::string Error() const { return db_.Error(); }
    /// One transaction of `carried`, then `batch`; rolled back whole on failure.
    bool Commit(const std::map<std::string, int>& carried, const Batch& batch);

private:
    bool Exec(const char* sql, std::string& why);
    bool Step(sqlite3_stmt* stmt);
    bool Put(const std::string& key, int value);

    Database db_;
    Statement begin_, upsert_, commit_, rollback_;
    bool attached_ = false;
};

} // namespace store
