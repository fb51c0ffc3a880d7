#include "store/Recovery.h"

#include "engine/Log.h"

#include "store/Keys.h"
#include "store/SaveWriter.h"
#include "store/SqliteFile.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace store {

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr std::chrono::milliseconds kReadOnlyWait{200};

std::string Timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool SyncPath(const fs::path& path, int flags)
{
    int fd = ::open(path.c_str(), flags);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

void Tell(StoreStatus& status, const Notice& notice)
{
    status.notice = notice.text;
    status.noticeId = notice.id;
}

/// Beside the save while a restore has not been told: the notice's id and where the file was put.
fs::path RestoreNote(const fs::path& file)
{
    return WithSuffix(file, ".restored");
}

void NoteRestore(const fs::path& file, const Notice& notice, const std::string& aside)
{
    WriteAtomically(RestoreNote(file), WithSuffix(RestoreNote(file), ".tmp"), [&](const fs::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << notice.id << '\n' << aside << '\n';
        return static_cast<bool>(out.flush());
    });
}

/// A restore an earlier run made and did not live to tell: told now.
void RecallRestore(Opened& opened, const fs::path& file)
{
    std::ifstream in(RestoreNote(file), std::ios::binary);
    std::string id, aside;
    if (!in || !std::getline(in, id))
        return;
    std::getline(in, aside);
    for (const Notice& notice : {kNoticeRecovered, kNoticeMissing})
        if (id == notice.id) {
            Warn("the last run restored " + file.string() + " from its backup and may not have said so");
            opened.status.kind = StoreStatus::Kind::RecoveredFromBackup;
            opened.status.movedAside = aside;
            Tell(opened.status, notice);
            opened.noticePasses = true;
        }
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

/// The backup's keys and values when it is a good save; nullopt when there is none to trust.
std::optional<std::map<std::string, int>> GoodBackup(const fs::path& file, std::chrono::milliseconds busyTimeout)
{
    fs::path backup = WithSuffix(file, ".bak");
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec))
        return std::nullopt;
    Verdict verdict = Verdict::CannotAccess;
    std::string why;
    {
        Database from;
        const int rc = OpenDatabase(backup, SQLITE_OPEN_READONLY, busyTimeout, from);
        verdict = rc == SQLITE_OK ? Inspect(from.db, why) : FromError(rc);
        if (rc != SQLITE_OK)
            why = from.Error();
        if (verdict == Verdict::Ours)
            return ValuesOf(from.db);
    }
    Warn("the backup " + backup.string() + " is no good: " + why);
    if (verdict == Verdict::NotASave) {
        // Kept like a damaged save, before a new backup can take its name.
        std::string moveError;
        const fs::path aside = MoveAside(backup, moveError);
        Warn(aside.empty() ? "cannot move it aside: " + moveError : "moved it to " + aside.string());
    }
    return std::nullopt;
}

/// Puts a copy of the backup at `file`; a kill mid-way leaves no half save and the backup untouched.
bool RestoreBackup(const fs::path& file, std::chrono::milliseconds busyTimeout)
{
    const fs::path backup = WithSuffix(file, ".bak");
    auto copy = [&](const fs::path& temporary) {
        Database from, to;
        std::string why;
        const bool ok =
            OpenDatabase(backup, SQLITE_OPEN_READONLY, busyTimeout, from) == SQLITE_OK &&
            Inspect(from.db, why) == Verdict::Ours &&
            OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout, to) == SQLITE_OK &&
            CopyDatabase(from.db, to.db);
        if (!ok)
            Warn("could not restore from " + backup.string() + ": " + (why.empty() ? to.Error() : why));
        return ok;
    };
    auto dropCompanions = [&] {
        std::error_code ec;
        for (const char* suffix : kCompanions)
            fs::remove(WithSuffix(file, suffix), ec);
    };
    return WriteAtomically(file, WithSuffix(file, ".restore.tmp"), copy, dropCompanions);
}

/// Sets the player's file aside and puts the backup in its place.
/// False when the file could not even be moved: it must then never be written.
bool ReplaceWithBackup(Opened& opened, Writer& writer, bool haveBackup, const Notice& recovered, const Notice& fresh)
{
    const fs::path& file = writer.path;
    const fs::path backup = WithSuffix(file, ".bak");
    const auto wait = writer.options().busyTimeout;
    std::error_code ec;
    if (fs::exists(file, ec) || fs::is_symlink(file, ec)) {
        std::string moveError;
        fs::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            opened.values.clear();
            if (haveBackup)
                opened.values = ReadOnlyValues(backup, wait).value_or(std::map<std::string, int>{});
            GoUnwritable(opened, writer, "cannot move " + file.string() + " aside: " + moveError);
            return false;
        }
        Warn("moved it to " + aside.string());
        opened.status.movedAside = aside.string();
    }
    // Noted first: a kill right after the restore must not leave the next start silent.
    if (haveBackup)
        NoteRestore(file, recovered, opened.status.movedAside);
    const bool restored = haveBackup && RestoreBackup(file, wait);
    if (haveBackup && !restored)
        ForgetRestore(file);
    if (haveBackup && !restored) {
        // Play on from the backup in memory; every key goes out with the first commit that works.
        opened.values.clear();
        if (auto values = ReadOnlyValues(backup, wait)) {
            opened.values = std::move(*values);
            opened.allDirty = true;
        }
    }
    opened.status.kind = haveBackup ? StoreStatus::Kind::RecoveredFromBackup : StoreStatus::Kind::StartedFresh;
    Tell(opened.status, haveBackup ? recovered : fresh);
    opened.noticePasses = true;
    return true;
}

} // namespace

void Warn(const std::string& line)
{
    Log::Warning("save store: " + line);
}

bool WriteAtomically(const fs::path& target, const fs::path& temporary,
                     const std::function<bool(const fs::path&)>& build, const std::function<void()>& beforeRename)
{
    std::error_code ec;
    auto clear = [&] {
        for (const char* suffix : kCompanions)
            fs::remove(WithSuffix(temporary, suffix), ec);
    };
    fs::remove(temporary, ec);
    clear();
    // The new file must be on the disk before its name replaces the old one.
    bool ok = build(temporary) && SyncPath(temporary, O_RDONLY);
    clear();
    if (ok) {
        if (beforeRename)
            beforeRename();
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (ok) {
        // And the rename itself, so a power cut cannot bring back the old name.
        SyncPath(target.has_parent_path() ? target.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    } else {
        fs::remove(temporary, ec);
    }
    return ok;
}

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

std::optional<std::map<std::string, int>> ReadOnlyValues(const fs::path& file, std::chrono::milliseconds busyTimeout)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    std::string why;
    {
        Database ro;
        if (OpenDatabase(file, SQLITE_OPEN_READONLY, std::min(busyTimeout, kReadOnlyWait), ro) == SQLITE_OK &&
            Inspect(ro.db, why) == Verdict::Ours)
            return ValuesOf(ro.db);
    }
    PrivateCopy copy(file);
    Database ro;
    if (copy.file.empty() || OpenDatabase(copy.file, SQLITE_OPEN_READWRITE, busyTimeout, ro) != SQLITE_OK ||
        Inspect(ro.db, why) != Verdict::Ours) {
        Warn("could not read " + file.string() + " either: " + why);
        return std::nullopt;
    }
    return ValuesOf(ro.db);
}

void WriteBackup(sqlite3* db, const fs::path& file, std::chrono::milliseconds busyTimeout)
{
    const fs::path backup = WithSuffix(file, ".bak");
    auto copy = [&](const fs::path& temporary) {
        Database out;
        // A backup stands alone: no -wal to lose on the way. The copy comes
        // over in WAL mode; held exclusively, its way out of it needs no -shm
        // (room a nearly full disk may not have).
        return OpenDatabase(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout, out) == SQLITE_OK &&
               sqlite3_exec(out.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK &&
               CopyDatabase(db, out.db) &&
               sqlite3_exec(out.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!WriteAtomically(backup, WithSuffix(file, ".bak.tmp"), copy))
        Warn("could not write the backup " + backup.string());
}

void ForgetRestore(const fs::path& file)
{
    std::error_code ec;
    fs::remove(RestoreNote(file), ec);
}

void GoUnwritable(Opened& opened, Writer& writer, const std::string& why)
{
    Warn(why + (writer.mayRetry ? "; playing on in memory and trying again" : "; playing on in memory"));
    writer.file.Close();
    opened.status.kind = StoreStatus::Kind::Unwritable;
    Tell(opened.status, writer.mayRetry ? kNoticeFailing : kNoticeUnwritable);
    opened.status.savingFails = true;
    opened.toldFailing = true;
    opened.noticePasses = false;
}

Opened OpenSave(const fs::path& file, Writer& writer)
{
    Opened opened;
    writer.path = file;
    opened.status.kind = StoreStatus::Kind::Ok;
    const auto wait = writer.options().busyTimeout;
    const fs::path backupFile = WithSuffix(file, ".bak");
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            writer.mayRetry = true;
            GoUnwritable(opened, writer, "cannot create " + file.parent_path().string() + ": " + ec.message());
            opened.commits = true;
            return opened;
        }
    }

    writer.lock = SaveLock(file);
    if (writer.lock.state() == SaveLock::State::InUse) {
        // Two games writing one save undo each other's progress: the second only reads.
        Warn(file.string() + " is open in another game; playing on without saving");
        opened.status.kind = StoreStatus::Kind::InUse;
        Tell(opened.status, kNoticeInUse);
        if (auto values = ReadOnlyValues(file, wait))
            opened.values = std::move(*values);
        else if (auto kept = ReadOnlyValues(backupFile, wait))
            opened.values = std::move(*kept);
        return opened;
    }

    // A save that is gone or empty while a good backup exists is a loss
    // (a kill mid-restore, a cleaner, a full disk), not a new game.
    std::optional<std::map<std::string, int>> backup = GoodBackup(file, wait);
    const bool link = fs::is_symlink(file, ec);
    const bool missing = !fs::exists(file, ec);
    const bool empty = !missing && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
    if (backup && !backup->empty() && (missing || empty || HoldsNothing(file, wait))) {
        Warn(file.string() + (missing ? (link ? " points to nothing" : " is missing") : " holds nothing") +
             "; restoring the backup");
        if (!ReplaceWithBackup(opened, writer, true, kNoticeMissing, kNoticeFresh))
            return opened;
    }

    std::string why;
    Verdict verdict = writer.file.Attach(file, wait, why, opened.allDirty ? nullptr : &opened.values);
    if (verdict == Verdict::NotASave) {
        Warn(file.string() + " is not a readable save (" + why + ")");
        if (!ReplaceWithBackup(opened, writer, backup.has_value(), kNoticeRecovered, kNoticeFresh))
            return opened;
        verdict = writer.file.Attach(file, wait, why, opened.allDirty ? nullptr : &opened.values);
    }
    if (verdict != Verdict::Ours) {
        // Readable but not writable (read-only, locked, a full disk): play on
        // from what it holds and keep trying to write.
        if (opened.values.empty()) {
            if (auto values = ReadOnlyValues(file, wait)) {
                opened.values = std::move(*values);
            } else if (backup) {
                // Nothing readable where the save should be: play on from the backup,
                // all of which goes out once the place can be written.
                if (auto kept = ReadOnlyValues(backupFile, wait)) {
                    opened.values = std::move(*kept);
                    opened.allDirty = true;
                }
            }
        }
        writer.mayRetry = true;
        GoUnwritable(opened, writer, file.string() + ": " + why);
        opened.commits = true;
        return opened;
    }
    writer.mayRetry = true;
    if (opened.status.kind == StoreStatus::Kind::Ok)
        RecallRestore(opened, file);
    if (opened.status.kind == StoreStatus::Kind::Ok) {
        // Never let a store holding less than the backup (fewer keys, fewer
        // clears or unlocks) replace it before the player has played.
        bool holdsLess = false;
        if (backup)
            for (const auto& [key, kept] : *backup) {
                auto it = opened.values.find(key);
                holdsLess = holdsLess || it == opened.values.end() || (Keys::OnlyGrows(key) && it->second < kept);
            }
        if (holdsLess)
            writer.backupDue = true;
        else
            WriteBackup(writer.file.handle(), file, wait);
    }
    opened.commits = true;
    return opened;
}

} // namespace store
