/*
 * Turns runs of recorded input into lines of text and back again. WriteRecording puts out the
 * version line and then one block per run. Reading goes through RecordingParser, which keeps its
 * place between lines (version seen, inside a run, last frame number), so lines must arrive in
 * file order, with Finish called last. ParseRecording feeds it from memory and ReadRecordingFile
 * from disk. The parser stops at the first bad line by throwing RecordingError, so a caller never
 * gets half a recording.
 */
#include "sim/lib/Recording.h"

#include "engine/Compat.h"
#include "engine/FileIo.h"
#include "engine/Format.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr std::string_view kMagic = "brickfield-input";

/// Button names may hold spaces; they travel as one word with %XX escapes.
std::string EncodeName(std::string_view name)
{
    // '#' is escaped because the parser cuts a line there, and '%' because it opens an escape.
    // "Play Again" becomes "Play%20Again". The loop variable is unsigned so that a byte such as
    // 0xC3 prints as "%C3" and not as a sign-extended number.
    std::string out;
    for (unsigned char c : name) {
        if (c <= ' ' || c == '%' || c == '#' || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes EncodeName. Null means an escape that is cut short or not hexadecimal, or a name that
// comes out empty.
std::optional<std::string> DecodeName(std::string_view word)
{
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must be inside the word: in "a%4" the sign is at 1 and 1 + 2 reaches the
        // size 3, so it is refused, while "%41" passes with 2 < 3.
        if (i + 2 >= word.size())
            return std::nullopt;
        auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        // from_chars stops quietly at the first character that is no digit, so "%4g" would read as
        // 4 without the check on `end`.
        if (ec != std::errc{} || end != word.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// The views point into `line` and are good only as long as its text is. A carriage return counts
// as a blank, so files with CRLF line ends read the same.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be the number: "12x" is refused, and so is a value too large for T. A
// leading '+' or a "0x" before hexadecimal digits is refused too, and a '-' passes only for signed
// types.
template <class T> std::optional<T> Number(std::string_view word, int base = 10)
{
    T value{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (ec != std::errc{} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Refuses infinities and NaN as well as malformed text, so a slider value from a recording is a
// finite number.
std::optional<float> Fraction(std::string_view word)
{
    std::optional<float> v = compat::ParseFloat(word);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::string Quote(std::string_view word)
{
    return "'" + Echoed(word, 40) + "'";
}

} // namespace

RecordingError::RecordingError(int line_, const std::string& message_)
    : std::runtime_error(line_ > 0 ? "line " + std::to_string(line_) + ": " + message_ : message_), line(line_),
      message(message_)
{
}

const FrameInput* RunRecording::At(long frame) const
{
    auto it = frames.find(frame);
    return it == frames.end() ? nullptr : &it->second;
}

std::string WriteRecording(const std::vector<RunRecording>& runs)
{
    std::ostringstream out;
    out << kMagic << ' ' << kRecordingVersion << '\n';
    for (const RunRecording& run : runs) {
        out << "run stage " << run.stage << " seed " << run.seed << " scene " << EncodeName(run.scene) << '\n';
        // The values go before the frame lines because the parser refuses a "set" once a frame has
        // been read.
        for (auto& [key, value] : run.sets)
            out << "set " << EncodeName(key) << ' ' << value << '\n';
        for (auto& [frame, input] : run.frames) {
            // A frame line without input is an error to the parser, so empty entries must not be
            // written.
            if (input.empty())
                continue;
            out << frame;
            if (input.slider) {
                out << " x " << compat::FormatFloat(*input.slider);
            }
            for (auto& name : input.presses)
                out << " press " << EncodeName(name);
            out << '\n';
        }
        out << "end " << run.endFrame;
        if (run.endHash) {
            // Room for 16 digits and the terminator. The hash is padded with zeros, so 255 is
            // written as 00000000000000ff.
            char buf[24];
            std::snprintf(buf, sizeof buf, "%016" PRIx64, *run.endHash);
            out << ' ' << buf;
        }
        out << '\n';
    }
    return out.str();
}

RecordingParser::RecordingParser(size_t maxRuns) : maxRuns_(maxRuns) {}

void RecordingParser::Line(std::string_view line, int lineNo)
{
    // Kept for Finish, which has no line of its own to report.
    lineNo_ = lineNo;
    // Editors on some systems start UTF-8 text with a byte-order mark; it carries nothing.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    // Comments go before the words are split. This cannot cut a written name, whose '#' travels as
    // "%23".
    if (size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    auto w = Words(line);
    if (w.empty())
        return;
    // Always throws, so the code after each check may use the optional it tested.
    auto fail = [&](const std::string& why) { throw RecordingError(lineNo, why); };

    if (!sawVersion_) {
        if (w[0] != kMagic)
            fail("not an input recording: expected '" + std::string(kMagic) + " " + std::to_string(kRecordingVersion) +
                 "' first");
        auto version = w.size() == 2 ? Number<int>(w[1]) : std::nullopt;
        if (!version)
            fail("expected a version number after '" + std::string(kMagic) + "'");
        if (*version != kRecordingVersion)
            fail("recording version " + std::to_string(*version) + " is not supported (this program reads " +
                 std::to_string(kRecordingVersion) + ")");
        sawVersion_ = true;
        return;
    }

    if (w[0] == "run") {
        if (inRun_)
            fail("'run' before the 'end' of the run of stage " + std::to_string(runs_.back().stage));
        if (runs_.size() >= maxRuns_)
            fail("more than " + std::to_string(maxRuns_) + " runs (the most one command line plays)");
        RunRecording run;
        // "run stage 3 seed 7" is five words, four of them after "run", which makes two pairs. The
        // pairs may come in any order, and if a key is repeated the later value wins.
        if ((w.size() - 1) % 2 != 0)
            fail("'run' takes pairs: stage N seed S [scene NAME]");
        bool sawStage = false, sawSeed = false;
        for (size_t i = 1; i + 1 < w.size(); i += 2) {
            if (w[i] == "stage") {
                auto v = Number<int>(w[i + 1]);
                if (!v || *v < 1 || *v > 50)
                    fail("bad stage number " + Quote(w[i + 1]) + " (1 to 50)");
                run.stage = *v;
                sawStage = true;
            } else if (w[i] == "seed") {
                auto v = Number<uint64_t>(w[i + 1]);
                if (!v)
                    fail("bad seed " + Quote(w[i + 1]));
                run.seed = *v;
                sawSeed = true;
            } else if (w[i] == "scene") {
                auto v = DecodeName(w[i + 1]);
                if (!v)
                    fail("bad scene name " + Quote(w[i + 1]));
                run.scene = *v;
            } else {
                fail("unknown word " + Quote(w[i]) + " in 'run'");
            }
        }
        if (!sawStage || !sawSeed)
            fail("'run' needs a stage and a seed");
        // The run is stored before its lines are read, and the lines that follow fill in
        // runs_.back(). Resetting the last frame to 0 makes each run count its frames from 1
        // again.
        runs_.push_back(std::move(run));
        inRun_ = true;
        lastFrame_ = 0;
        return;
    }
    if (!inRun_)
        fail("expected 'run' before " + Quote(w[0]));
    RunRecording& run = runs_.back();

    if (w[0] == "set") {
        if (!run.frames.empty())
            fail("'set' after the first frame line");
        auto key = w.size() == 3 ? DecodeName(w[1]) : std::nullopt;
        auto value = w.size() == 3 ? Number<int>(w[2]) : std::nullopt;
        if (!key || !value)
            fail("expected 'set KEY VALUE' with a 32-bit whole number");
        run.sets.emplace_back(*key, *value);
        return;
    }
    if (w[0] == "end") {
        // A missing or surplus word leaves this null, so it fails with the same message as a bad
        // number.
        auto frames = w.size() >= 2 && w.size() <= 3 ? Number<long>(w[1]) : std::nullopt;
        if (!frames || *frames < lastFrame_)
            fail("expected 'end FRAMES [HASH]' with FRAMES at least the last frame line's");
        if (*frames > kMaxRecordedFrames)
            fail("a run of " + std::to_string(*frames) + " frames is longer than the " +
                 std::to_string(kMaxRecordedFrames) + " a run may last");
        run.endFrame = *frames;
        if (w.size() == 3) {
            auto h = Number<uint64_t>(w[2], 16);
            if (!h)
                fail("bad hash " + Quote(w[2]) + " (16 hexadecimal digits)");
            run.endHash = *h;
        }
        // From here on the parser takes nothing but another "run"; `lastFrame_` is left stale
        // until then.
        inRun_ = false;
        return;
    }

    // Whatever is not a known word must be a frame number, so a misspelt keyword ends up in this
    // error.
    auto frame = Number<long>(w[0]);
    if (!frame)
        fail("unknown line starting with " + Quote(w[0]));
    // Numbers must rise strictly: this refuses duplicates, which the emplace below would silently
    // drop, and also frame 0 and negative numbers, since `lastFrame_` starts at 0.
    if (*frame <= lastFrame_)
        fail("frame " + std::to_string(*frame) + " does not follow frame " + std::to_string(lastFrame_));
    if (*frame > kMaxRecordedFrames)
        fail("frame " + std::to_string(*frame) + " is past the " + std::to_string(kMaxRecordedFrames) +
             " frames a run may last");
    FrameInput input;
    for (size_t i = 1; i < w.size(); i += 2) {
        if (i + 1 >= w.size())
            fail("missing value after " + Quote(w[i]));
        if (w[i] == "x") {
            auto v = Fraction(w[i + 1]);
            if (!v)
                fail("bad slider value " + Quote(w[i + 1]));
            if (input.slider)
                fail("two slider values in one frame");
            input.slider = *v;
        } else if (w[i] == "press") {
            auto name = DecodeName(w[i + 1]);
            if (!name)
                fail("bad button name " + Quote(w[i + 1]));
            // One frame may hold several presses, and their order is kept because each can change
            // what the next one finds.
            input.presses.push_back(*name);
        } else {
            fail("unknown word " + Quote(w[i]) + " (expected 'x' or 'press')");
        }
    }
    if (input.empty())
        fail("frame line with no input");
    run.frames.emplace(*frame, std::move(input));
    lastFrame_ = *frame;
}

// Moves the runs out, so the parser is spent afterwards. Text of nothing but blanks and comments
// never sets `sawVersion_` and is reported as empty.
std::vector<RunRecording> RecordingParser::Finish()
{
    if (!sawVersion_)
        throw RecordingError(lineNo_, "empty recording");
    if (inRun_)
        throw RecordingError(lineNo_, "the run of stage " + std::to_string(runs_.back().stage) +
                                          " has no 'end' line (file cut short?)");
    if (runs_.empty())
        throw RecordingError(lineNo_, "no run in the recording");
    return std::move(runs_);
}

std::vector<RunRecording> ParseRecording(std::string_view text, size_t maxRuns)
{
    RecordingParser parser(maxRuns);
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // A last line without a newline is taken to the end of the text, and a final newline adds
        // no empty line: "a\nb" and "a\nb\n" both give two lines.
        parser.Line(text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos), ++lineNo);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
    }
    return parser.Finish();
}

std::vector<RunRecording> ReadRecordingFile(const std::filesystem::path& file, size_t maxRuns)
{
    RecordingParser parser(maxRuns);
    FileFault fault;
    // Faults of the file itself come back in `fault` and are rethrown here as RecordingError, the
    // type the parser throws for bad content.
    if (!ReadFileLines(
            file, "a recording", kMaxRecordingBytes, kMaxRecordingLineBytes,
            [&](std::string_view line, int lineNo) { parser.Line(line, lineNo); }, fault))
        throw RecordingError(fault.line, fault.message);
    return parser.Finish();
}

bool WriteRecordingFile(const std::filesystem::path& file, const std::vector<RunRecording>& runs, std::string& error)
{
    if (WriteFileBytes(file, WriteRecording(runs), false, error))
        return true;
    // The path goes in front of the reason WriteFileBytes left in `error`.
    error = Echoed(file.string()) + ": " + error;
    return false;
}
