#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What the player did just before one frame: where the slider was dragged
/// to, and which buttons were pressed, in order.
struct FrameInput
{
    std::optional<float> slider;
    std::vector<std::string> presses;

    bool empty() const { return !slider && presses.empty(); }
    bool operator==(const FrameInput&) const = default;
};

/// The inputs of one stage run, what it started from and how it ended.
struct RunRecording
{
    int stage = 1;
    uint64_t seed = 1;
    std::string scene = "Play";
    std::vector<std::pair<std::string, int>> sets; ///< store values written before the scene starts
    std::map<long, FrameInput> frames;             ///< by frame number, counted from 1
    long endFrame = 0;                             ///< frames the run lasted; 0 when unknown
    std::optional<uint64_t> endHash;               ///< state hash after the last frame

    /// The input before frame `frame`, or null when nothing changed then.
    const FrameInput* At(long frame) const;
};

/// A recording that cannot be read, with the line it went wrong on (0: the file itself).
class RecordingError : public std::runtime_error
{
public:
    RecordingError(int line, const std::string& message);
    int line;
    std::string message;
};

inline constexpr int kRecordingVersion = 1;
/// The longest run a recording may hold: a day at 60 frames a second.
inline constexpr long kMaxRecordedFrames = 24L * 3600 * 60;

/// The most runs one command line plays, and so one recording holds.
inline constexpr size_t kMaxRuns = 1'000'000;
/// A recording file's size cap: a thousand clears at their usual few dozen KiB
/// fit many times over, yet what it parses into stays well under a GiB.
inline constexpr size_t kMaxRecordingBytes = 64u << 20;
inline constexpr size_t kMaxRecordingLineBytes = 64u << 10;

/// Reads a recording a line at a time (so a file need never be held whole).
/// Throws RecordingError.
class RecordingParser
{
public:
    explicit RecordingParser(size_t maxRuns = kMaxRuns);
    void Line(std::string_view line, int lineNo);
    /// The runs read, once every line is in.
    std::vector<RunRecording> Finish();

private:
    size_t maxRuns_;
    std::vector<RunRecording> runs_;
    bool sawVersion_ = false;
    bool inRun_ = false;
    long lastFrame_ = 0;
    int lineNo_ = 0;
};

/// Text form: a version line, then per run a "run" line, "set" lines, one
/// line per frame whose input changed something, and an "end" line.
std::string WriteRecording(const std::vector<RunRecording>& runs);
/// Throws RecordingError.
std::vector<RunRecording> ParseRecording(std::string_view text, size_t maxRuns = kMaxRuns);
/// The file read with the caps above, without waiting on a pipe. Throws
/// RecordingError (line 0: the file itself).
std::vector<RunRecording> ReadRecordingFile(const std::filesystem::path& file, size_t maxRuns = kMaxRuns);
/// Returns false (with `error` set) when the file cannot be written.
bool WriteRecordingFile(const std::filesystem::path& file, const std::vector<RunRecording>& runs, std::string& error);
