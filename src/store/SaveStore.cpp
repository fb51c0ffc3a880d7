#include "store/SaveStore.h"

#include "engine/Compat.h"

#include "store/Keys.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kApplicationId = 0x42726B66; // "Brkf": marks the file as one of ours
constexpr int kSchemaVersion = 1;
constexpr double kCommitInterval = 0.25;
constexpr int kBusyTimeoutMs = 2000;
constexpr auto kRetryInterval = std::chrono::seconds(2);
/// How long a notice that needs no answer stays on screen, in seconds.
constexpr double kPassingNoticeSeconds = 8;

/// A notice for the player: its id in the texts table and its English text
/// (what the log and a missing translation show).
struct Notice
{
    const char* id;
    const char* text;
};

constexpr Notice kNoticeUnwritable = {"save.unwritable", "Progress cannot be saved on this device; you can play on, "
                                                         "but it will be lost when the game closes."};
constexpr Notice kNoticeRecovered = {"save.recovered",
                                     "Your save could not be read; it was set aside and the last backup was loaded."};
constexpr Notice kNoticeFresh = {"save.fresh",
                                 "Your save could not be read; it was set aside and a new game was started."};
constexpr Notice kNoticeMissing = {"save.missing", "Your save was missing or empty; the last backup was loaded."};
constexpr Notice kNoticeFailing = {"save.failing",
                                   "Progress cannot be saved right now; the game keeps trying. Play on."};
constexpr Notice kNoticeWorksAgain = {"save.works_again", "Saving works again; your progress is safe."};

void Warn(const std::string& line)
{
    std::fprintf(stderr, "warning: save store: %s\n", line.c_str());
}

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

struct Database
{
    sqlite3* db = nullptr;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }
    void Close()
    {
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    int Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
};

int OpenDatabase(const fs::path& file, int flags, Database& out)
{
    int rc = sqlite3_open_v2(file.c_str(), &out.db, flags, nullptr);
    if (out.db) {
        sqlite3_extended_result_codes(out.db, 1);
        sqlite3_busy_timeout(out.db, kBusyTimeoutMs);
        // A file we may still reject must not be changed by a checkpoint when we let go of it.
        sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return rc;
}

enum class Verdict
{
    Ours,         ///< a save with our table
    Empty,        ///< a database with nothing in it yet (new, or created before the first commit)
    NotASave,     ///< corrupt, not a database, or someone else's schema
    CannotAccess, ///< could not be read for reasons outside the file (permissions, I/O, locks)
};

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

/// Only reads: the file is not ours until this says so.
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
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(objects.stmt, col);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            std::string type = text(0), name = text(1);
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
    rc = columns.Prepare(db, "SELECT name, upper(type), pk FROM pragma_table_info('save') ORDER BY cid");
    std::vector<std::string> seen;
    while (rc == SQLITE_OK && (rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(columns.stmt, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        seen.push_back(text(0) + " " + text(1) + " " + std::to_string(sqlite3_column_int(columns.stmt, 2)));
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

/// Copies the whole of `from` over the database `to` (both open).
bool CopyDatabase(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

std::string Timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

/// Renames the file with its companions to an unused name; returns the new name, or empty.
fs::path MoveAside(const fs::path& file, std::string& why)
{
    std::error_code ec;
    std::string stem = file.string() + ".corrupt-" + Timestamp();
    fs::path target = stem;
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
        target = stem + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : kCompanions) {
        fs::path companion = WithSuffix(file, suffix);
        if (fs::exists(companion, ec)) {
            fs::rename(companion, WithSuffix(target, suffix), ec);
            if (ec)
                Warn("could not move " + companion.string() + " aside: " + ec.message());
        }
    }
    return target;
}

struct TransparentHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Slot
{
    int value = 0;                           ///< as stored: reads clamp it, the file keeps it
    const Keys::ValueRange* range = nullptr; ///< looked up once, when the key first appears
    bool dirty = false;                      ///< written since the last hand-over
};

using Batch = std::unordered_map<std::string, int>;

/// The keys and values a save holds; empty when it cannot be read.
std::map<std::string, int> ValuesOf(sqlite3* db)
{
    std::map<std::string, int> values;
    Statement rows;
    int rc = rows.Prepare(db, "SELECT key, value FROM save");
    while (rc == SQLITE_OK && sqlite3_step(rows.stmt) == SQLITE_ROW)
        if (const unsigned char* key = sqlite3_column_text(rows.stmt, 0))
            values.emplace(reinterpret_cast<const char*>(key), ClampToInt(sqlite3_column_int64(rows.stmt, 1)));
    return values;
}

/// A readable copy of a save we may not lock or write: the file with its -wal,
/// copied to a private folder where SQLite can make its -shm.
struct PrivateCopy
{
    fs::path dir;
    fs::path file;
    explicit PrivateCopy(const fs::path& original)
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "brickfield-save-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data()))
            return;
        dir = pattern;
        file = dir / "save.db";
        fs::copy_file(original, file, ec);
        if (!ec && fs::exists(WithSuffix(original, "-wal"), ec))
            fs::copy_file(WithSuffix(original, "-wal"), WithSuffix(file, "-wal"), ec);
        if (ec)
            file.clear();
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    ~PrivateCopy()
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
};

} // namespace

struct SaveStore::Impl
{
    // --- main thread only ---
    std::unordered_map<std::string, Slot, TransparentHash, std::equal_to<>> values;
    std::vector<std::pair<const std::string, Slot>*> dirty;
    double lastHandOver = -std::numeric_limits<double>::infinity();
    StoreStatus status;
    uint64_t handedOver = 0;
    bool toldFailing = false;  ///< the notice says saving fails
    double noticeUntil = -1;   ///< a passing notice goes at this unscaled time; < 0: not yet timed
    bool noticePasses = false; ///< the notice goes by itself (nothing left for the player to know)

    // --- set at open, then the writer's ---
    fs::path path;
    bool mayRetry = false;      ///< reattach to the file when it could not be written (never over a broken one)
    bool attached = false;      ///< db is open for writing
    bool backupDue = false;     ///< write the backup after the first commit of play
    bool fromElsewhere = false; ///< the map holds the backup, not the file: its first commit writes every key

    // --- the writer ---
    Database db;
    Statement begin, upsert, commit, rollback;
    std::thread writer;
    bool writing = false;              ///< hand-overs are committed (by the thread, or at once without threads)
    std::function<void()> onCommitted; ///< main thread, in builds without threads
    double lastRetry = 0;              ///< main thread, in builds without threads
    std::mutex mutex;
    std::condition_variable wake, done;
    Batch queued;            // guarded by mutex
    uint64_t queuedUpTo = 0; // guarded by mutex
    uint64_t processed = 0;  // guarded by mutex
    bool stopping = false;   // guarded by mutex
    std::atomic<long> commits{0};
    std::atomic<bool> failing{false};   ///< the last attempt left writes unsaved
    bool belowFailing = false;          ///< main thread: the storage under the file did not keep the last copy
    std::map<std::string, int> carried; // writer thread: writes of failed commits, retried with the next batch

    ~Impl() { Stop(); }

    void Load(sqlite3* from)
    {
        Statement rows;
        int rc = rows.Prepare(from, "SELECT key, value FROM save");
        while (rc == SQLITE_OK && sqlite3_step(rows.stmt) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(rows.stmt, 0);
            if (!key)
                continue;
            auto [it, added] = values.try_emplace(reinterpret_cast<const char*>(key));
            it->second.value = ClampToInt(sqlite3_column_int64(rows.stmt, 1));
            if (added)
                it->second.range = Keys::RangeOf(it->first);
        }
    }

    /// Loads a good save without writing a byte or taking a lock that could wait:
    /// straight, and when that fails (a read-only folder, a lock held) from a private copy.
    bool LoadReadOnly(const fs::path& file)
    {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return false;
        std::string why;
        {
            Database ro;
            if (OpenDatabase(file, SQLITE_OPEN_READONLY, ro) == SQLITE_OK) {
                sqlite3_busy_timeout(ro.db, 200);
                if (Inspect(ro.db, why) == Verdict::Ours) {
                    Load(ro.db);
                    return true;
                }
            }
        }
        PrivateCopy copy(file);
        Database ro;
        if (copy.file.empty() || OpenDatabase(copy.file, SQLITE_OPEN_READWRITE, ro) != SQLITE_OK ||
            Inspect(ro.db, why) != Verdict::Ours) {
            Warn("could not read " + file.string() + " either: " + why);
            return false;
        }
        Load(ro.db);
        return true;
    }

    void Tell(const Notice& notice)
    {
        status.notice = notice.text;
        status.noticeId = notice.id;
    }

    void GoUnwritable(const std::string& why)
    {
        Warn(why + (mayRetry ? "; playing on in memory and trying again" : "; playing on in memory"));
        db.Close();
        attached = false;
        status.kind = StoreStatus::Kind::Unwritable;
        Tell(mayRetry ? kNoticeFailing : kNoticeUnwritable);
        status.savingFails = true;
        toldFailing = true;
        noticePasses = false;
    }

    bool Exec(const char* sql, std::string& why)
    {
        char* error = nullptr;
        if (sqlite3_exec(db.db, sql, nullptr, nullptr, &error) == SQLITE_OK)
            return true;
        why = error ? error : db.Error();
        sqlite3_free(error);
        return false;
    }

    /// Opens the file for good: checked, set up and, when `load`, loaded into the map.
    Verdict Attach(const fs::path& file, std::string& why, bool load)
    {
        db.Close();
        attached = false;
        int rc = OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
        if (rc != SQLITE_OK) {
            why = db.Error();
            db.Close();
            return FromError(rc);
        }
        Verdict verdict = Inspect(db.db, why);
        if (verdict != Verdict::Ours && verdict != Verdict::Empty) {
            db.Close();
            return verdict;
        }
        if (load) {
            values.clear();
            Load(db.db);
        }
        if (sqlite3_db_readonly(db.db, "main") == 1) {
            why = "the file is read-only";
            db.Close();
            return Verdict::CannotAccess;
        }
        sqlite3_db_config(db.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        auto fail = [&](std::string reason) {
            why = std::move(reason);
            db.Close();
            return Verdict::CannotAccess;
        };
        {
            Statement mode;
            rc = mode.Prepare(db.db, "PRAGMA journal_mode=WAL");
            if (rc == SQLITE_OK)
                rc = sqlite3_step(mode.stmt);
            const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(mode.stmt, 0) : nullptr;
            if (!answer || std::string_view(reinterpret_cast<const char*>(answer)) != "wal")
                return fail("cannot switch to WAL: " + db.Error());
        }
        // Debian builds SQLite with FULL; NORMAL in WAL mode still never corrupts, it may only lose the last commit.
        if (!Exec("PRAGMA synchronous=NORMAL", why))
            return fail(why);
        if (verdict == Verdict::Empty) {
            std::string create = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE IF NOT EXISTS save (key TEXT PRIMARY KEY, value INTEGER);"
                                 "PRAGMA application_id=" +
                                 std::to_string(kApplicationId) +
                                 ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
            if (!Exec(create.c_str(), why)) {
                std::string ignored;
                Exec("ROLLBACK", ignored);
                return fail(why);
            }
        }
        if (begin.Prepare(db.db, "BEGIN IMMEDIATE") != SQLITE_OK ||
            upsert.Prepare(db.db, "INSERT INTO save (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value") != SQLITE_OK ||
            commit.Prepare(db.db, "COMMIT") != SQLITE_OK || rollback.Prepare(db.db, "ROLLBACK") != SQLITE_OK)
            return fail(db.Error());
        attached = true;
        return Verdict::Ours;
    }

    /// Written beside the old one and renamed into place, so a kill at any
    /// moment leaves one whole backup.
    void WriteBackup(const fs::path& file)
    {
        fs::path backup = WithSuffix(file, ".bak");
        fs::path temporary = WithSuffix(file, ".bak.tmp");
        std::error_code ec;
        fs::remove(temporary, ec);
        fs::remove(WithSuffix(temporary, "-journal"), ec);
        bool ok = false;
        {
            Database out;
            if (OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out) == SQLITE_OK &&
                CopyDatabase(db.db, out.db)) {
                // A backup stands alone: no -wal to lose on the way.
                ok = sqlite3_exec(out.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
            }
        }
        if (ok) {
            // The copy must be on the disk before its name replaces the old backup.
            int fd = ::open(temporary.c_str(), O_RDONLY);
            ok = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        if (ok)
            fs::rename(temporary, backup, ec);
        if (!ok || ec) {
            Warn("could not write the backup " + backup.string());
            fs::remove(temporary, ec);
        }
    }

    /// The backup's keys and values when it is a good save; nullopt when there is none to trust.
    std::optional<std::map<std::string, int>> GoodBackup(const fs::path& file)
    {
        fs::path backup = WithSuffix(file, ".bak");
        std::error_code ec;
        if (!fs::is_regular_file(backup, ec))
            return std::nullopt;
        Database from;
        std::string why;
        if (OpenDatabase(backup, SQLITE_OPEN_READONLY, from) != SQLITE_OK || Inspect(from.db, why) != Verdict::Ours) {
            Warn("the backup " + backup.string() + " is no good: " + why);
            return std::nullopt;
        }
        return ValuesOf(from.db);
    }

    /// Puts a copy of the backup at `file`; built under another name and renamed
    /// into place, so a kill mid-way leaves no half save and the backup untouched.
    bool RestoreBackup(const fs::path& file)
    {
        fs::path backup = WithSuffix(file, ".bak");
        fs::path temporary = WithSuffix(file, ".restore.tmp");
        std::error_code ec;
        fs::remove(temporary, ec);
        fs::remove(WithSuffix(temporary, "-journal"), ec);
        bool ok = false;
        {
            Database from, to;
            std::string why;
            ok = OpenDatabase(backup, SQLITE_OPEN_READONLY, from) == SQLITE_OK &&
                 Inspect(from.db, why) == Verdict::Ours &&
                 OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, to) == SQLITE_OK &&
                 CopyDatabase(from.db, to.db);
            if (!ok)
                Warn("could not restore from " + backup.string() + ": " + (why.empty() ? to.Error() : why));
        }
        if (ok) {
            int fd = ::open(temporary.c_str(), O_RDONLY);
            ok = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        if (ok) {
            for (const char* suffix : kCompanions)
                fs::remove(WithSuffix(file, suffix), ec);
            fs::rename(temporary, file, ec);
            ok = !ec;
        }
        if (!ok)
            fs::remove(temporary, ec);
        return ok;
    }

    /// Sets the player's file aside and puts the backup in its place.
    /// False when the file could not even be moved: it must then never be written.
    bool ReplaceWithBackup(const fs::path& file, bool haveBackup, const Notice& recovered, const Notice& fresh)
    {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            std::string moveError;
            fs::path aside = MoveAside(file, moveError);
            if (aside.empty()) {
                values.clear();
                if (haveBackup)
                    LoadReadOnly(WithSuffix(file, ".bak"));
                GoUnwritable("cannot move " + file.string() + " aside: " + moveError);
                return false;
            }
            Warn("moved it to " + aside.string());
            status.movedAside = aside.string();
        }
        bool restored = haveBackup && RestoreBackup(file);
        if (haveBackup && !restored) {
            // Play on from the backup in memory; every key goes out with the first commit that works.
            values.clear();
            if (LoadReadOnly(WithSuffix(file, ".bak"))) {
                fromElsewhere = true;
                for (auto& entry : values) {
                    entry.second.dirty = true;
                    dirty.push_back(&entry);
                }
            }
        }
        status.kind = haveBackup ? StoreStatus::Kind::RecoveredFromBackup : StoreStatus::Kind::StartedFresh;
        Tell(haveBackup ? recovered : fresh);
        noticePasses = true;
        return true;
    }

    void OpenFile(const fs::path& file)
    {
        path = file;
        status.kind = StoreStatus::Kind::Ok;
        std::error_code ec;
        if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
            fs::create_directories(file.parent_path(), ec);
            if (ec) {
                mayRetry = true;
                GoUnwritable("cannot create " + file.parent_path().string() + ": " + ec.message());
                StartWriter();
                return;
            }
        }

        // A save that is gone or empty while a good backup exists is a loss
        // (a kill mid-restore, a cleaner, a full disk), not a new game.
        std::optional<std::map<std::string, int>> backup = GoodBackup(file);
        const bool missing = !fs::exists(file, ec) && !fs::is_symlink(file, ec);
        const bool empty = !missing && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
        if (backup && !backup->empty() && (missing || empty)) {
            Warn(file.string() + (missing ? " is missing" : " is empty") + "; restoring the backup");
            if (!ReplaceWithBackup(file, true, kNoticeMissing, kNoticeFresh))
                return;
        }

        std::string why;
        Verdict verdict = Attach(file, why, !fromElsewhere);
        if (verdict == Verdict::NotASave) {
            Warn(file.string() + " is not a readable save (" + why + ")");
            if (!ReplaceWithBackup(file, backup.has_value(), kNoticeRecovered, kNoticeFresh))
                return;
            verdict = Attach(file, why, !fromElsewhere);
        }
        if (verdict != Verdict::Ours) {
            // Readable but not writable (read-only, locked, a full disk): play on
            // from what it holds and keep trying to write.
            if (values.empty() && !LoadReadOnly(file) && backup && LoadReadOnly(WithSuffix(file, ".bak"))) {
                // Nothing readable where the save should be: play on from the backup,
                // all of which goes out once the place can be written.
                fromElsewhere = true;
                for (auto& entry : values) {
                    entry.second.dirty = true;
                    dirty.push_back(&entry);
                }
            }
            mayRetry = true;
            GoUnwritable(file.string() + ": " + why);
            StartWriter();
            return;
        }
        mayRetry = true;
        if (status.kind == StoreStatus::Kind::Ok) {
            // Never let a store holding less than the backup (fewer keys, fewer
            // clears or unlocks) replace it before the player has played.
            bool holdsLess = false;
            if (backup)
                for (const auto& [key, kept] : *backup) {
                    auto it = values.find(key);
                    holdsLess = holdsLess || it == values.end() || (Keys::OnlyGrows(key) && it->second.value < kept);
                }
            if (holdsLess)
                backupDue = true;
            else
                WriteBackup(file);
        }
        StartWriter();
    }

    void StartWriter()
    {
        writing = true;
#if BRICKFIELD_THREADS
        writer = std::thread([this] { WriterLoop(); });
#endif
    }

    void Write(std::string_view key, int value)
    {
        auto it = values.find(key);
        if (it == values.end()) {
            it = values.emplace(std::string(key), Slot{value, Keys::RangeOf(key), false}).first;
        } else if (it->second.value == value) {
            return; // already on disk or on its way there
        }
        it->second.value = value;
        if (!it->second.dirty) {
            it->second.dirty = true;
            dirty.push_back(&*it);
        }
    }

    void HandOver()
    {
        if (dirty.empty())
            return;
        std::vector<std::pair<std::string, int>> batch;
        batch.reserve(dirty.size());
        for (auto* entry : dirty) {
            batch.emplace_back(entry->first, entry->second.value);
            entry->second.dirty = false;
        }
        dirty.clear();
        if (!writing)
            return;
        {
            std::lock_guard lock(mutex);
            // Keyed, so a writer held up by the disk never sees the same key twice.
            for (auto& [key, value] : batch)
                queued.insert_or_assign(std::move(key), value);
            queuedUpTo = ++handedOver;
        }
#if BRICKFIELD_THREADS
        wake.notify_one();
#else
        // No writer thread: the file lives in memory until the page copies it
        // out, so a commit here takes well under a millisecond.
        Batch now = std::move(queued);
        queued.clear();
        Attempt(std::move(now));
        processed = queuedUpTo;
        if (onCommitted)
            onCommitted();
#endif
    }

    /// Builds without threads, every frame: what failed is tried again now and then.
    void RetryOnFrame(double now)
    {
        const bool due = now - lastRetry >= std::chrono::duration<double>(kRetryInterval).count();
        if (due && belowFailing && carried.empty() && onCommitted) {
            // The file took every write; only the copy under it was refused: copy again.
            lastRetry = now;
            onCommitted();
            return;
        }
        if (!writing || carried.empty() || !due)
            return;
        lastRetry = now;
        Attempt({});
        if (onCommitted && carried.empty())
            onCommitted();
    }

    bool WaitUntilWritten()
    {
        if (!writer.joinable()) // no writer thread: every hand-over was attempted at once
            return writing ? !failing.load() : status.kind == StoreStatus::Kind::InMemory;
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return processed >= handedOver; });
        return !failing.load();
    }

    void Stop()
    {
        if (!writer.joinable()) {
            if (writing)
                HandOver();
            return;
        }
        HandOver();
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        writer.join();
    }

    /// Main thread, every frame: the notice follows the writer.
    void UpdateNotice(double now)
    {
        const bool fails = failing.load(std::memory_order_relaxed) || belowFailing;
        if (fails && !toldFailing) {
            toldFailing = true;
            status.savingFails = true;
            Tell(kNoticeFailing);
            noticePasses = false;
        } else if (!fails && toldFailing && commits.load(std::memory_order_relaxed) > 0) {
            toldFailing = false;
            status.savingFails = false;
            if (status.kind == StoreStatus::Kind::Unwritable)
                status.kind = StoreStatus::Kind::Ok;
            Tell(kNoticeWorksAgain);
            noticePasses = true;
            noticeUntil = -1;
        }
        if (noticePasses && !status.notice.empty()) {
            if (noticeUntil < 0 || now < noticeUntil - kPassingNoticeSeconds)
                noticeUntil = now + kPassingNoticeSeconds;
            else if (now >= noticeUntil) {
                status.notice.clear();
                status.noticeId.clear();
                noticePasses = false;
            }
        }
    }

    bool Step(sqlite3_stmt* stmt)
    {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    bool Put(const std::string& key, int value)
    {
        sqlite3_bind_text(upsert.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert.stmt, 2, value);
        bool ok = Step(upsert.stmt);
        sqlite3_clear_bindings(upsert.stmt);
        return ok;
    }

    bool Commit(const Batch& batch)
    {
        if (!Step(begin.stmt))
            return false;
        bool ok = true;
        for (const auto& [key, value] : carried)
            ok = ok && Put(key, value);
        for (const auto& [key, value] : batch)
            ok = ok && Put(key, value);
        if (ok && Step(commit.stmt))
            return true;
        if (!sqlite3_get_autocommit(db.db))
            Step(rollback.stmt);
        return false;
    }

    /// Writer thread: commits `batch` with whatever earlier attempts left over.
    void Attempt(Batch batch)
    {
        if (!attached && mayRetry) {
            std::string why;
            Verdict verdict = Attach(path, why, false);
            if (verdict != Verdict::Ours && !failing.load())
                Warn("still cannot write " + path.string() + ": " + why);
        }
        if (attached && Commit(batch)) {
            carried.clear();
            commits.fetch_add(1, std::memory_order_relaxed);
            if (failing.exchange(false))
                Warn("saving works again");
            // Menu visits and scene flags are not play; coins, clears and stocks are.
            if (backupDue && std::any_of(batch.begin(), batch.end(),
                                         [](const auto& write) { return Keys::IsProgress(write.first); })) {
                backupDue = false;
                WriteBackup(path);
            }
            return;
        }
        if (!failing.exchange(true))
            Warn("could not save (" + (attached ? db.Error() : std::string("no writable file")) +
                 "); trying again every few seconds");
        for (auto& [key, value] : batch)
            carried[key] = value;
    }

    void WriterLoop()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            // Writes left over from a failed attempt are tried again now and then, with or without new ones.
            auto due = [&] { return stopping || !queued.empty(); };
            if (carried.empty())
                wake.wait(lock, due);
            else
                wake.wait_for(lock, kRetryInterval, due);
            if (queued.empty() && carried.empty() && stopping)
                break;
            Batch batch = std::move(queued);
            queued.clear();
            uint64_t upTo = queuedUpTo;
            const bool last = stopping;
            lock.unlock();

            Attempt(std::move(batch));

            lock.lock();
            processed = upTo;
            done.notify_all();
            if (last)
                break;
        }
    }
};

namespace {
SaveStore* installed = nullptr;
} // namespace

SaveStore::SaveStore() : impl_(std::make_unique<Impl>()) {}

SaveStore::~SaveStore()
{
    if (installed == this)
        installed = nullptr;
    impl_->Stop();
}

int SaveStore::ReadInt(std::string_view key, int fallback)
{
    return Current().Read(key, fallback);
}

void SaveStore::WriteInt(std::string_view key, int value)
{
    Current().Write(key, value);
}

SaveStore& SaveStore::Current()
{
    if (installed)
        return *installed;
    static std::unique_ptr<SaveStore> fallback = InMemory();
    return *fallback;
}

void SaveStore::SetCurrent(SaveStore* store)
{
    installed = store;
}

std::unique_ptr<SaveStore> SaveStore::InMemory()
{
    return std::unique_ptr<SaveStore>(new SaveStore());
}

std::unique_ptr<SaveStore> SaveStore::NotKept()
{
    std::unique_ptr<SaveStore> store(new SaveStore());
    store->impl_->status.kind = StoreStatus::Kind::Unwritable;
    store->impl_->status.savingFails = true;
    store->impl_->Tell(kNoticeUnwritable);
    return store;
}

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& file)
{
    std::unique_ptr<SaveStore> store(new SaveStore());
    try {
        store->impl_->OpenFile(file);
    } catch (const std::exception& e) {
        store->impl_->GoUnwritable(e.what());
        if (!store->impl_->writing && store->impl_->mayRetry)
            store->impl_->StartWriter();
    }
    return store;
}

fs::path SaveStore::DefaultPath()
{
    const fs::path tail = fs::path("brickfield") / "save.db";
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return fs::path(data) / tail;
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / tail;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return fs::path(user->pw_dir) / ".local" / "share" / tail;
    return tail;
}

int SaveStore::Read(std::string_view key, int fallback) const
{
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        return fallback;
    const Slot& slot = it->second;
    return slot.range ? slot.range->Clamp(slot.value) : slot.value;
}

void SaveStore::Write(std::string_view key, int value)
{
    impl_->Write(key, value);
}

void SaveStore::EndOfFrame(double unscaledNow)
{
    impl_->UpdateNotice(unscaledNow);
#if !BRICKFIELD_THREADS
    impl_->RetryOnFrame(unscaledNow);
#endif
    if (impl_->dirty.empty())
        return;
    // A clock that went backwards (a new one) counts as due.
    if (unscaledNow - impl_->lastHandOver < kCommitInterval && unscaledNow >= impl_->lastHandOver)
        return;
    impl_->lastHandOver = unscaledNow;
    impl_->HandOver();
}

void SaveStore::SetOnCommit(std::function<void()> committed)
{
    impl_->onCommitted = std::move(committed);
}

void SaveStore::CommitSoon()
{
    impl_->HandOver();
}

bool SaveStore::Flush()
{
    impl_->HandOver();
    return impl_->WaitUntilWritten();
}

void SaveStore::SetStorageBelowFailing(bool failing)
{
    impl_->belowFailing = failing;
}

const StoreStatus& SaveStore::status() const
{
    return impl_->status;
}

std::vector<std::pair<std::string, int>> SaveStore::Entries() const
{
    std::vector<std::pair<std::string, int>> entries;
    entries.reserve(impl_->values.size());
    for (const auto& [key, slot] : impl_->values)
        entries.emplace_back(key, slot.value);
    std::sort(entries.begin(), entries.end());
    return entries;
}

uint64_t SaveStore::ContentHash() const
{
    // FNV-1a over the sorted entries, so equal contents hash equal whatever the map's order.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const auto& [key, value] : Entries()) {
        for (char c : key)
            mix(static_cast<unsigned char>(c));
        mix(0);
        auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(bits >> shift));
    }
    return hash;
}

long SaveStore::CommitCount() const
{
    return impl_->commits.load(std::memory_order_relaxed);
}

int SaturatingMul(int a, long long b)
{
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    if (a == 0 || b == 0)
        return 0;
    // |b| beyond the int range saturates whatever a is (a is not 0 here).
    if (b > hi || b < lo)
        return (a > 0) == (b > 0) ? static_cast<int>(hi) : static_cast<int>(lo);
    return ClampToInt(static_cast<long long>(a) * b);
}

int SaturatingAdd(int a, long long b)
{
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    if (b > hi - a)
        return static_cast<int>(hi);
    if (b < lo - a)
        return static_cast<int>(lo);
    return static_cast<int>(a + b);
}
