/*
 * Reads a tab-separated table of texts, one row per id with its nine columns, and answers lookups
 * in it. Parse needs the header before the first row, because the header fixes where each column's
 * cell is found. Game loads the table once and keeps it, and Get returns references to its rows.
 * While a MissingTextIds object lives, Get notes an unknown id and returns question marks instead
 * of throwing, so one pass can gather the lacking ids.
 */
#include "content/TextTable.h"

#include "content/StageLayouts.h"

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Position c here is also position c in a row's NineTexts, so changing this order moves the texts
// to other places there.
constexpr std::array<std::string_view, kTextColumns> kColumnNames = {"Jp", "En", "Ru", "Cn",   "Ko",
                                                                     "Sp", "Ar", "Po", "Other"};

// Empty cells are kept: two tabs in a row give an empty cell between them, so positions stay in
// step with the header. There is at least one cell even for an empty line, which makes front()
// valid. The views point into the line and must not outlive its text.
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

// A backslash followed by n becomes a line break, since a real one would end the row. Other
// backslashes stay as they are.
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

// The innermost live collector, or null when unknown ids are to throw. It is read and set without
// a lock, so collecting and lookups belong on one thread.
MissingTextIds* noting = nullptr;

bool Blank(std::string_view s)
{
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

TextTableError::TextTableError(std::string file_, int line_, const std::string& message)
    : std::runtime_error(file_ + ":" + std::to_string(line_) + ": " + message), file(std::move(file_)), line(line_)
{
}

TextTable TextTable::Parse(std::string_view text, const std::string& fileName)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TextTable table;
    std::map<std::string, int, std::less<>> firstLine;
    // Where each text column sits among the cells; the header decides, so columns may come in any order.
    std::array<size_t, kTextColumns> place{};
    size_t cellsPerRow = 0;
    bool haveHeader = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // A line of nothing but tabs and spaces is skipped here too, before its cells could be
        // reported as empty.
        if (Blank(line) || line.starts_with('#'))
            continue;
        const std::vector<std::string_view> cells = SplitTabs(line);
        if (!haveHeader) {
            if (cells.front() != "id")
                throw TextTableError(fileName, lineNo, "the header must start with the column \"id\"");
            for (size_t c = 0; c < kTextColumns; ++c) {
                // 0 can mean "not found" because cell 0 is the id column and the search starts at
                // 1.
                size_t found = 0;
                for (size_t i = 1; i < cells.size(); ++i)
                    if (cells[i] == kColumnNames[c]) {
                        if (found)
                            throw TextTableError(fileName, lineNo,
                                                 "column \"" + std::string(kColumnNames[c]) + "\" appears twice");
                        found = i;
                    }
                if (!found)
                    throw TextTableError(fileName, lineNo, "missing column \"" + std::string(kColumnNames[c]) + "\"");
                place[c] = found;
            }
            // Each known name has been found exactly once by now, so any other count means an
            // extra column.
            if (cells.size() != kTextColumns + 1)
                throw TextTableError(fileName, lineNo, "unknown column in the header");
            cellsPerRow = cells.size();
            haveHeader = true;
            continue;
        }
        const std::string id(cells.front());
        if (!ValidId(id))
            throw TextTableError(fileName, lineNo,
                                 "bad text id \"" + id + "\" (lowercase letters, digits, '.' and '_')");
        if (cells.size() > cellsPerRow)
            throw TextTableError(fileName, lineNo, "more cells than columns in \"" + id + "\"");
        NineTexts texts;
        for (size_t c = 0; c < kTextColumns; ++c) {
            const std::string column(kColumnNames[c]);
            // A short row gets this far so that the message can name the first text column it
            // lacks.
            if (place[c] >= cells.size())
                throw TextTableError(fileName, lineNo, "missing column \"" + column + "\" in \"" + id + "\"");
            if (Blank(cells[place[c]]))
                throw TextTableError(fileName, lineNo, "empty \"" + column + "\" cell in \"" + id + "\"");
            texts[c] = Unescape(cells[place[c]]);
        }
        // When the id is already there, emplace leaves the old entry alone, so it->second is still
        // the line of the first one.
        if (auto [it, fresh] = firstLine.emplace(id, lineNo); !fresh)
            throw TextTableError(fileName, lineNo,
                                 "duplicate id \"" + id + "\" (first on line " + std::to_string(it->second) + ")");
        table.rows_.emplace(id, std::move(texts));
    }
    if (!haveHeader)
        throw TextTableError(fileName, lineNo, "no header line");
    return table;
}

TextTable TextTable::Load(const std::filesystem::path& file)
{
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // With ec, a file-system failure does not throw an exception of its own and ends up as a
    // TextTableError. A folder is refused by the same test, since opening one as a stream can
    // succeed on some systems.
    if (!std::filesystem::is_regular_file(file, ec) || !in)
        throw TextTableError(file.string(), 0, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

const TextTable& TextTable::Game()
{
    // Loaded on the first call. If Load throws, the static stays uninitialised and the next call
    // tries again.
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
        // Static, because the reference returned must outlive the call.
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

// Collectors nest: a new one takes over and remembers the one before, which the destructor puts
// back. They must therefore end in the reverse order of their creation, as local objects do.
MissingTextIds::MissingTextIds() : outer_(noting)
{
    noting = this;
}

MissingTextIds::~MissingTextIds()
{
    noting = outer_;
}
