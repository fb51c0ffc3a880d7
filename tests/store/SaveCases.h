#pragma once
// What the damaged-save and unwritable-save tests share: a save with known
// progress and its backup, and a look at what the player sees.
#include "harness/GameHarness.h"

#include "store/FileBytes.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace savecases {

namespace fs = std::filesystem;
using Kind = StoreStatus::Kind;

inline std::string Sql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                answer = reinterpret_cast<const char*>(t);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

/// The progress every case starts from: what the backup holds, and the save too.
inline const std::vector<std::pair<std::string, int>> kProgress = {
    {Keys::Coin, 1234}, {Keys::CLEAR, 7}, {Keys::Long_Qua, 3}, {Keys::LongLevel, 4}, {Keys::Unlock(7), 1}};

inline void Expect(const SaveStore& store, const char* what)
{
    for (auto& [key, value] : kProgress)
        EXPECT_EQ(store.Read(key, -1), value) << key << " " << what;
}

struct Place
{
    fs::path dir;
    fs::path file;
    fs::path backup() const { return file.string() + ".bak"; }
};

/// A save with the progress and its backup, both whole.
inline void MakeGoodSave(const Place& p)
{
    {
        auto store = SaveStore::Open(p.file);
        for (auto& [key, value] : kProgress)
            store->Write(key, value);
    }
    auto store = SaveStore::Open(p.file); // this open writes the backup
    ASSERT_EQ(store->status().kind, Kind::Ok);
}

/// Flips the last letter of "Coin" in the key index only: the table and its index disagree.
inline void BreakIndex(const fs::path& file)
{
    int root = std::stoi(Sql(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_save_1'"));
    int pageSize = std::stoi(Sql(file, "PRAGMA page_size"));
    std::string bytes = ReadBytes(file);
    const size_t page = static_cast<size_t>(root - 1) * pageSize;
    size_t at = bytes.find("Coin", page);
    ASSERT_LT(at, page + pageSize);
    bytes[at + 3] = 'm';
    WriteBytes(file, bytes);
    ASSERT_EQ(Sql(file, "PRAGMA quick_check"), "ok") << "a mismatch the quick check does not see";
    ASSERT_NE(Sql(file, "PRAGMA integrity_check"), "ok");
}

inline bool IsRoot()
{
    return geteuid() == 0;
}

/// Runs `body` as an ordinary user, since the superuser writes wherever it likes.
inline void AsOrdinaryUser(const fs::path& dir, const std::function<void()>& body)
{
    if (!IsRoot()) {
        body();
        return;
    }
    for (auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(90);
        body();
        fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the ordinary user's part failed (see above)";
}

/// The scene shows the notice, and the game can be played from title to a stage.
inline void ExpectToldAndPlaysOn(SaveStore& store)
{
    GameHarness game{{.scene = ""}};
    SaveStore::SetCurrent(&store);
    game.engine().LoadSceneNow("title");
    game.RunFrames(2);
    EXPECT_FALSE(game.Label("SaveNotice").empty()) << "the player is told";
    game.RunFor(5); // the play button is ready by then at the latest
    game.Click("PlayButton");
    game.RunFrames(1);
    if (game.Find("NoThanksButton")) // the day's bonus came first
        game.Click("NoThanksButton");
    game.RunFrames(3);
    if (game.FindAny("Stage1")) {
        game.Click("Stage1");
        game.RunFor(1.0);
        EXPECT_EQ(game.engine().activeScene(), "Play");
    }
    SaveStore::SetCurrent(nullptr);
}

} // namespace savecases
