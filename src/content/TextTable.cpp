/*
 * Turns tab-separated text into a map from text id to its translations, and answers lookups in it.
 * Load and Parse both feed numbered lines to a Reader, which takes the first line that is neither
 * blank nor a comment as the header and each later one as a row; Finish then hands over the table.
 * The first fault throws, so a caller gets a whole table or none. Get also depends on a file-wide
 * pointer that MissingTextIds sets while it lives.
 */
#include "content/TextTable.h"

#include "content/StageLayouts.h"
#include "engine/FileIo.h"
#include "engine/Format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array<std::string_view, kTextColumns> kColumnNames = {"Jp", "En", "Ru", "Cn",   "Ko",
                                                                     "Sp", "Ar", "Po", "Other"};

// The result has at least one cell, and empty cells are kept: "a\t\tb" gives three. The cells are
// views into `line` and last no longer than its characters do.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// Only a backslash followed by n is replaced; any other backslash, including one at the very end,
// stays as it is.
std::string Unescape(std::string_view cell)
{
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

bool ValidId(std::string_view id)
{
    if (id.empty() || id.front() == '.' || id.back() == '.')
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return true;
}

// The innermost living MissingTextIds, or null when there is none and Get should throw.
MissingTextIds* noting = nullptr;

bool Blank(std::string_view s)
{
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

TextTableError::TextTableError(std::string file_, int line_, const std::string& message)
    : std::runtime_error(file_ + (line_ > 0 ? ":" + std::to_string(line_) : std::string()) + ": " + message),
      file(std::move(file_)), line(line_)
{
}

/// Takes the table a line at a time, so a file need never be held whole.
class TextTable::Reader
{
public:
    // Keeps a reference to the name, so the string must outlive the reader; Load holds it in a
    // local for that.
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}

    void Line(std::string_view line, int lineNo)
    {
        lineNo_ = lineNo;
        // Left in place, these bytes would stick to the first cell and the header would not match
        // "id".
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        // With CRLF line ends the last cell would otherwise carry the '\r'.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (Blank(line) || line.starts_with('#'))
            return;
        const std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveHeader_) {
            Header(cells);
            return;
        }
        const std::string id(cells.front().substr(0, kMaxTextCellBytes));
        if (!ValidId(id))
            Fail("bad text id \"" + Echoed(id) + "\" (lowercase letters, digits, '.' and '_')");
        // Only surplus cells are caught here; a short row fails below, at the first column whose
        // place lies past its end.
        if (cells.size() > cellsPerRow_)
            Fail("more cells than columns in \"" + id + "\"");
        NineTexts texts;
        for (size_t c = 0; c < kTextColumns; ++c) {
            const std::string column(kColumnNames[c]);
            if (place_[c] >= cells.size())
                Fail("missing column \"" + column + "\" in \"" + id + "\"");
            if (Blank(cells[place_[c]]))
                Fail("empty \"" + column + "\" cell in \"" + id + "\"");
            if (cells[place_[c]].size() > kMaxTextCellBytes)
                Fail("the \"" + column + "\" cell of \"" + id + "\" is longer than " +
                     std::to_string(kMaxTextCellBytes) + " bytes");
            texts[c] = Unescape(cells[place_[c]]);
        }
        // A failed emplace leaves the earlier entry alone, so it->second is still the line that
        // first used the id.
        if (auto [it, fresh] = firstLine_.emplace(id, lineNo); !fresh)
            Fail("duplicate id \"" + id + "\" (first on line " + std::to_string(it->second) + ")");
        table_.rows_.emplace(id, std::move(texts));
    }

    TextTable Finish()
    {
        if (!haveHeader_) {
            lineNo_ = std::max(lineNo_, 1); // an empty file lacks it on its first line
            Fail("no header line");
        }
        return std::move(table_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw TextTableError(fileName_, lineNo_, message); }

    void Header(const std::vector<std::string_view>& cells)
    {
        if (cells.front() != "id")
            Fail("the header must start with the column \"id\"");
        for (size_t c = 0; c < kTextColumns; ++c) {
            // 0 can mean "not found" because cell 0 is the id and the search starts at 1.
            size_t found = 0;
            for (size_t i = 1; i < cells.size(); ++i)
                if (cells[i] == kColumnNames[c]) {
                    if (found)
                        Fail("column \"" + std::string(kColumnNames[c]) + "\" appears twice");
                    found = i;
                }
            if (!found)
                Fail("missing column \"" + std::string(kColumnNames[c]) + "\"");
            place_[c] = found;
        }
        // Every text column has been found exactly once by now, so any further cell is an unknown
        // name or a second "id".
        if (cells.size() != kTextColumns + 1)
            Fail("unknown column in the header");
        cellsPerRow_ = cells.size();
        haveHeader_ = true;
    }

    const std::string& fileName_;
    TextTable table_;
    std::map<std::string, int, std::less<>> firstLine_;
    // Where each text column sits among the cells; the header decides, so columns may come in any order.
    std::array<size_t, kTextColumns> place_{};
    size_t cellsPerRow_ = 0;
    bool haveHeader_ = false;
    int lineNo_ = 0;
};

TextTable TextTable::Parse(std::string_view text, const std::string& fileName)
{
    Reader reader(fileName);
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        reader.Line(text.substr(pos, end == std::string_view::npos ? end : end - pos), ++lineNo);
        // Going past the end stops the loop. Text ending in '\n' yields one last empty line, which
        // the reader skips: "a\n" gives "a", then "".
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    }
    return reader.Finish();
}

TextTable TextTable::Load(const std::filesystem::path& file)
{
    const std::string name = file.string();
    Reader reader(name);
    FileFault fault;
    if (!ReadFileLines(
            file, "a text table", kMaxTextTableBytes, kMaxTextLineBytes,
            [&](std::string_view line, int lineNo) { reader.Line(line, lineNo); }, fault))
        throw TextTableError(name, fault.line, fault.message);
    return reader.Finish();
}

const TextTable& TextTable::Game()
{
    // Loaded on the first call; if that throws, the next call tries again.
    static const TextTable table = Load(DefaultAssetsDir() / "texts.tsv");
    return table;
}

const NineTexts* TextTable::Find(std::string_view id) const
{
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

const NineTexts& TextTable::Get(std::string_view id) const
{
    if (const NineTexts* texts = Find(id))
        return *texts;
    if (noting) {
        // Static, so the reference returned stays valid after the call.
        static const NineTexts standIn = [] {
            NineTexts t;
            t.fill("?");
            return t;
        }();
        noting->ids_.emplace(id);
        return standIn;
    }
    throw std::out_of_range("no text \"" + std::string(id) + "\" in the text table");
}

MissingTextIds::MissingTextIds() : outer_(noting)
{
    noting = this;
}

// Restores the one that was active before, so nested objects must end in reverse order of
// creation. Ids noted by the inner one are not passed to the outer.
MissingTextIds::~MissingTextIds()
{
    noting = outer_;
}
