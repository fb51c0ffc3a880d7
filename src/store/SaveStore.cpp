#include "store/SaveStore.h"

#include "store/Committer.h"
#include "store/Keys.h"
#include "store/Recovery.h"
#include "store/SaveWriter.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace store;

namespace {

constexpr double kCommitInterval = 0.25;
/// How long a notice that needs no answer stays on screen, in seconds.
constexpr double kPassingNoticeSeconds = 8;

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

} // namespace

/// The in-memory map and the notice, on the main thread; the writer and its
/// committer behind them.
struct SaveStore::Impl
{
    std::unordered_map<std::string, Slot, TransparentHash, std::equal_to<>> values;
    std::vector<std::pair<const std::string, Slot>*> dirty;
    double lastHandOver = -std::numeric_limits<double>::infinity();
    StoreStatus status;
    bool toldFailing = false;  ///< the notice says saving fails
    double noticeUntil = -1;   ///< a passing notice goes at this unscaled time; < 0: not yet timed
    bool noticePasses = false; ///< the notice goes by itself (nothing left for the player to know)
    bool belowFailing = false; ///< the storage under the file did not keep the last copy
    std::function<void()> onCommitted;

    std::unique_ptr<Writer> writer;       ///< null for a store without a file
    std::unique_ptr<Committer> committer; ///< null while writes go nowhere

    ~Impl() { Stop(); }

    void Tell(const Notice& notice)
    {
        status.notice = notice.text;
        status.noticeId = notice.id;
    }

    void TakeOver(Opened opened)
    {
        status = std::move(opened.status);
        toldFailing = opened.toldFailing;
        noticePasses = opened.noticePasses;
        values.clear();
        dirty.clear();
        for (auto& [key, value] : opened.values) {
            auto it = values.emplace(key, Slot{value, Keys::RangeOf(key), false}).first;
            if (opened.allDirty) {
                it->second.dirty = true;
                dirty.push_back(&*it);
            }
        }
        if (opened.commits && !committer)
            committer = MakeCommitter(*writer, writer->options().threaded, onCommitted);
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
        Batch batch;
        batch.reserve(dirty.size());
        for (auto* entry : dirty) {
            batch.insert_or_assign(entry->first, entry->second.value);
            entry->second.dirty = false;
        }
        dirty.clear();
        if (committer)
            committer->HandOver(std::move(batch));
    }

    bool Failing() const { return writer && writer->Failing(); }

    bool WaitUntilWritten()
    {
        if (!committer)
            return status.kind == StoreStatus::Kind::InMemory;
        committer->Wait();
        return !Failing();
    }

    /// The passing notice has been on screen, or the game closes with it: told.
    void RestoreTold()
    {
        if (status.kind == StoreStatus::Kind::RecoveredFromBackup && writer && committer)
            ForgetRestore(writer->path);
    }

    void Stop()
    {
        HandOver();
        if (committer) {
            committer->Stop();
            RestoreTold();
        }
        committer.reset();
    }

    /// Main thread, every frame: the notice follows the writer.
    void UpdateNotice(double now)
    {
        const bool fails = Failing() || belowFailing;
        if (fails && !toldFailing) {
            toldFailing = true;
            status.savingFails = true;
            Tell(kNoticeFailing);
            noticePasses = false;
        } else if (!fails && toldFailing && writer && writer->Commits() > 0) {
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
                RestoreTold();
                status.notice.clear();
                status.noticeId.clear();
                noticePasses = false;
            }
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

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& file, const StoreOptions& options)
{
    std::unique_ptr<SaveStore> store(new SaveStore());
    Impl& impl = *store->impl_;
    impl.writer = std::make_unique<Writer>(options);
    try {
        impl.TakeOver(OpenSave(file, *impl.writer));
    } catch (const std::exception& e) {
        Opened opened;
        opened.status = impl.status;
        GoUnwritable(opened, *impl.writer, e.what());
        opened.commits = impl.writer->mayRetry;
        impl.status = opened.status;
        impl.toldFailing = true;
        impl.noticePasses = false;
        if (opened.commits && !impl.committer)
            impl.committer = MakeCommitter(*impl.writer, options.threaded, impl.onCommitted);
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
    if (impl_->committer)
        impl_->committer->Tick(unscaledNow, impl_->belowFailing);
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
    return impl_->writer ? impl_->writer->Commits() : 0;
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
