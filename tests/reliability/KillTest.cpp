// Kills the simulator at random moments while it plays with a save file, and
// checks after each kill what the next start of the game would find: a whole
// store, and progress never behind the last commit the simulator reported.
// Each kill has its own seed, printed, so a failure can be replayed alone:
//   brickfield_kill_test --sim build/default/brickfield-sim --kills 1 --seed S
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Progress = std::map<std::string, int>;

std::string IntegrityOf(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            answer = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

Progress ReadSave(const fs::path& file)
{
    Progress p;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM save", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                p[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return p;
}

/// The last whole block of the commit log.
std::optional<Progress> LastCommit(const fs::path& log)
{
    std::ifstream in(log);
    std::string line;
    Progress block;
    std::optional<Progress> last;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line == "commit") {
            block.clear();
            inBlock = true;
        } else if (line == "end" && inBlock) {
            last = block;
            inBlock = false;
        } else if (inBlock) {
            std::istringstream words(line);
            std::string key;
            int value = 0;
            if (words >> key >> value)
                block[key] = value;
        }
    }
    return last;
}

/// Keys that only ever grow while the simulator plays (no shop in it), and
/// item stocks, which only shrink (the bot uses them).
bool Grows(const std::string& key)
{
    return key == Keys::Coin || key == Keys::CLEAR || key == Keys::Complete || key.ends_with("_Unlock");
}

bool Shrinks(const std::string& key)
{
    return key.ends_with("_Qua");
}

/// Boost levels: nothing in the simulator changes them.
bool Fixed(const std::string& key)
{
    return key == Keys::LongLevel || key == Keys::UpLevel || key == Keys::DwLevel || key == Keys::BuLevel;
}

/// What is behind `reference` in `found`, as one line; empty when nothing is.
std::string Behind(const Progress& reference, const Progress& found)
{
    std::string out;
    for (const auto& [key, want] : reference) {
        auto it = found.find(key);
        const bool behind = it == found.end() ? (Grows(key) || Fixed(key))
                            : Grows(key)      ? it->second < want
                            : Shrinks(key)    ? it->second > want
                                              : Fixed(key) && it->second != want;
        if (behind)
            out += " " + key + " " + (it == found.end() ? "gone" : std::to_string(it->second)) + " < " +
                   std::to_string(want);
    }
    return out;
}

struct Totals
{
    int kills = 0;
    int corrupt = 0;  ///< stores the next start could not use as they were (not counting our own damage)
    int lost = 0;     ///< kills after which progress was behind the last reported commit
    int restores = 0; ///< next starts that came back from the backup
    int damaged = 0;  ///< rounds that began with the save deleted, emptied or overwritten
};

} // namespace

int main(int argc, char** argv)
{
    std::string sim;
    int kills = 100;
    uint64_t seed = std::random_device{}();
    bool seedGiven = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--sim")
            sim = argv[i + 1];
        else if (a == "--kills")
            kills = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10), seedGiven = true;
    }
    if (sim.empty() || kills < 1) {
        std::fprintf(stderr, "usage: brickfield_kill_test --sim PATH [--kills N] [--seed S]\n");
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "brickfield-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const fs::path dir = pattern;
    const fs::path save = dir / "save.db";
    const fs::path log = dir / "commits.log";
    std::printf("kill test: %d kills, first seed %" PRIu64 "%s\n", kills, seed, seedGiven ? " (given)" : "");

    std::mt19937_64 master(seed);
    Totals t;
    Progress reference; // what the last reported commit held
    bool first = true;
    for (int k = 1; k <= kills; ++k) {
        const uint64_t killSeed = seedGiven && k == 1 ? seed : master();
        std::mt19937_64 rng(killSeed);
        // Most kills land in the first few hundred milliseconds: the open, its
        // check, the backup and (after damage) the restore.
        const int roll = static_cast<int>(rng() % 100);
        const int delayMs = roll < 45 ? static_cast<int>(rng() % 60) : static_cast<int>(rng() % 1500);
        const bool hasBackup = fs::exists(save.string() + ".bak");
        std::string damage = "none";
        const int d = static_cast<int>(rng() % 100);
        if (!first && hasBackup && d < 15) {
            damage = d < 6 ? "deleted" : d < 11 ? "emptied" : "overwritten";
            // After damage the next start can only be as good as the backup.
            reference = ReadSave(save.string() + ".bak");
            if (damage == "deleted") {
                fs::remove(save);
            } else {
                std::ofstream out(save, std::ios::binary | std::ios::trunc);
                if (damage == "overwritten")
                    out << std::string(5000, '\x7f');
            }
            for (const char* suffix : {"-wal", "-shm"})
                fs::remove(save.string() + suffix);
            ++t.damaged;
        }
        const int startStage = 1 + static_cast<int>(rng() % 50);
        fs::remove(log);

        std::vector<std::string> args = {sim,
                                         "--save",
                                         save.string(),
                                         "--stages",
                                         std::to_string(startStage) + "-50",
                                         "--seed",
                                         std::to_string(killSeed % 1000000),
                                         "--autoplay",
                                         "--max-seconds",
                                         "90",
                                         "--commit-log",
                                         log.string()};
        if (first)
            for (const char* set : {"Long_Qua=5", "AddBall_Qua=5", "Bullet_Qua=5", "LongLevel=3", "BuLevel=4"})
                args.insert(args.end(), {"--set", set});
        std::printf("kill %d seed %" PRIu64 " after %d ms, damage %s, stages %d-50\n", k, killSeed, delayMs,
                    damage.c_str(), startStage);
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> cargs;
            for (auto& a : args)
                cargs.push_back(a.data());
            cargs.push_back(nullptr);
            execv(cargs[0], cargs.data());
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            std::fprintf(stderr, "kill test: cannot run %s\n", sim.c_str());
            return 2;
        }
        ++t.kills;
        if (auto committed = LastCommit(log))
            reference = *committed;

        // What the file looks like to the next start, before that start mends anything.
        const bool fileThere = fs::exists(save);
        std::string raw = fileThere && fs::file_size(save) > 0 ? IntegrityOf(save) : "absent";
        const bool ourDamageLeft = damage != "none" && raw != "ok";
        if (raw != "ok" && !ourDamageLeft && raw != "absent") {
            std::printf("  CORRUPT store after kill %d (seed %" PRIu64 "): %s\n", k, killSeed, raw.c_str());
            ++t.corrupt;
        }

        // The next start of the game.
        Progress found;
        {
            auto store = SaveStore::Open(save);
            if (store->status().kind == StoreStatus::Kind::RecoveredFromBackup)
                ++t.restores;
            if (store->status().kind == StoreStatus::Kind::StartedFresh && !reference.empty()) {
                std::printf("  started fresh after kill %d (seed %" PRIu64 ")\n", k, killSeed);
                ++t.corrupt;
            }
            for (auto& [key, value] : store->Entries())
                found[key] = value;
        }
        if (std::string after = IntegrityOf(save); after != "ok") {
            std::printf("  the reopened store fails its check after kill %d: %s\n", k, after.c_str());
            ++t.corrupt;
        }
        if (std::string behind = Behind(reference, found); !behind.empty()) {
            std::printf("  PROGRESS LOST after kill %d (seed %" PRIu64 "):%s\n", k, killSeed, behind.c_str());
            ++t.lost;
        }
        reference = found; // the reopened store is what play goes on from
        first = first && found.empty();
    }
    fs::remove_all(dir);
    std::printf("kill test: %d kills, %d rounds began damaged, %d restores from the backup, %d corrupt stores, "
                "%d with progress lost\n",
                t.kills, t.damaged, t.restores, t.corrupt, t.lost);
    return t.corrupt == 0 && t.lost == 0 ? 0 : 1;
}
