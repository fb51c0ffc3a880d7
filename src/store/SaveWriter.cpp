#include "store/SaveWriter.h"

#include "store/Keys.h"
#include "store/Recovery.h"

#include <algorithm>

namespace store {

void Writer::Attempt(Batch batch)
{
    if (!file.attached() && mayRetry) {
        std::string why;
        Verdict verdict = file.Attach(path, options_.busyTimeout, why, nullptr);
        if (verdict != Verdict::Ours && !failing_.load())
            Warn("still cannot write " + path.string() + ": " + why);
    }
    if (file.Commit(carried_, batch)) {
        carried_.clear();
        commits_.fetch_add(1, std::memory_order_relaxed);
        if (failing_.exchange(false))
            Warn("saving works again");
        // Menu visits and scene flags are not play; coins, clears and stocks are.
        if (backupDue &&
            std::any_of(batch.begin(), batch.end(), [](const auto& write) { return Keys::IsProgress(write.first); })) {
            backupDue = false;
            WriteBackup(file.handle(), path, options_.busyTimeout);
        }
        return;
    }
    if (!failing_.exchange(true))
        Warn("could not save (" + (file.attached() ? file.Error() : std::string("no writable file")) +
             "); trying again every few seconds");
    for (auto& [key, value] : batch)
        carried_[key] = value;
}

} // namespace store
