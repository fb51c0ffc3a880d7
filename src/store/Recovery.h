#pragma once
// The recovery layer: what opening a save does with a file that is damaged,
// missing or cannot be written, and the backup beside it.
#include "store/SaveStore.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace store {

class Writer;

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
constexpr Notice kNoticeInUse = {"save.in_use", "Brickfield is already open with this save; nothing here is saved. "
                                                "Play in the other one."};
constexpr Notice kNoticeWorksAgain = {"save.works_again", "Saving works again; your progress is safe."};

/// The store's lines in the debug log.
void Warn(const std::string& line);

/// Puts a new file at `target` whole or not at all: `build` makes it at
/// `temporary`, which is synced and renamed over `target` (`beforeRename` runs
/// just before). A kill at any moment leaves the old file or the new one.
bool WriteAtomically(const std::filesystem::path& target, const std::filesystem::path& temporary,
                     const std::function<bool(const std::filesystem::path&)>& build,
                     const std::function<void()>& beforeRename = {});

/// Renames the file with its companions to an unused name; returns the new name, or empty.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& why);

/// A good save's values, read without writing a byte or taking a lock that could
/// wait: straight, and when that fails (a read-only folder, a lock held) from a private copy.
std::optional<std::map<std::string, int>> ReadOnlyValues(const std::filesystem::path& file,
                                                         std::chrono::milliseconds busyTimeout);

/// Copies the open save `db` to the backup beside `file`.
void WriteBackup(sqlite3* db, const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);

/// What opening a save found and did, for the store to take over.
struct Opened
{
    StoreStatus status;
    std::map<std::string, int> values;
    bool allDirty = false;     ///< the values are the backup's: the first commit writes every key
    bool noticePasses = false; ///< the notice goes by itself
    bool toldFailing = false;  ///< the notice says saving fails
    bool commits = false;      ///< writes are committed (now or once the place can be written)
};

/// Opens `file` for `writer`: checks it, moves aside what is not a save,
/// restores the backup where the save is lost, falls back to memory where
/// nothing can be written. Never writes over a file it could not read.
Opened OpenSave(const std::filesystem::path& file, Writer& writer);

/// The restore the last open made has been told to the player (its notice
/// passed, or the game closed): the next start need not tell it again.
void ForgetRestore(const std::filesystem::path& file);

/// The store plays on in memory from now on; `why` goes to the log.
void GoUnwritable(Opened& opened, Writer& writer, const std::string& why);

} // namespace store
