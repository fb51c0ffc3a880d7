#pragma once
#include <cstdint>
#include <vector>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// One event waiting to be sent. `seq` orders an installation's events and
/// lets a collector drop one that arrives twice.
struct QueuedEvent
{
    std::string name;
    int64_t seq = 0;
    int64_t timeMs = 0; ///< wall-clock milliseconds since 1970
    std::string version;
    std::string language;
    std::string params = "{}"; ///< a JSON object on one line
};

/// The unsent events as they are kept between runs, and the next sequence number.
struct KeptQueue
{
    int64_t nextSeq = 0;
    std::vector<QueuedEvent> events;
};

/// A text of the kept queue: a header line, the next sequence number, then one
/// tab-separated line per event.
std::string EncodeQueue(const KeptQueue& queue);
/// The queue in `text`, or nothing (with the reason in `error`) when it is not one.
std::optional<KeptQueue> DecodeQueue(std::string_view text, std::string& error);

/// The body of one batch as a collector takes it:
/// {"install","version","language","events":[{"name","seq","time","params"}]}.
std::string EncodeBatch(const std::string& installId, const QueuedEvent* first, size_t count);

/// Where the unsent events are kept between runs.
class AnalyticsStorage
{
public:
    virtual ~AnalyticsStorage() = default;
    /// What is kept; empty when nothing is.
    virtual std::string Load() = 0;
    /// Replaces what is kept; false, with the reason in `error`, when it could not.
    virtual bool Store(const std::string& text, std::string& error) = 0;
    /// Keeps nothing any more.
    virtual void Clear() = 0;
    /// Where, for messages.
    virtual std::string Where() const = 0;
};

/// A file of its own beside the save, replaced whole through a temporary file
/// and a rename, so a crash leaves the old queue or the new one, never half of
/// one, and the save is never written.
class FileAnalyticsStorage final : public AnalyticsStorage
{
public:
    explicit FileAnalyticsStorage(std::filesystem::path file) : file_(std::move(file)) {}
    std::string Load() override;
    bool Store(const std::string& text, std::string& error) override;
    void Clear() override;
    std::string Where() const override { return file_.string(); }

    /// The queue file of the save at `save`: "save.db" keeps its events in "save.db.events".
    static std::filesystem::path BesideSave(const std::filesystem::path& save);

private:
    std::filesystem::path file_;
};
