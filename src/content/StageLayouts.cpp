#include "content/StageLayouts.h"

#include "engine/Format.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef BRICKFIELD_ASSETS_DIR
#define BRICKFIELD_ASSETS_DIR "assets"
#endif

namespace {

struct Cell
{
    BlockKind kind;
    int hp;
};

std::optional<Cell> CellFor(char ch)
{
    if (ch >= '1' && ch <= '9')
        return Cell{BlockKind::Plain, ch - '0'};
    // An item block takes two hits like a default block; the lowercase letter makes it a one-hit block.
    const bool oneHit = ch >= 'a' && ch <= 'z';
    const char upper = oneHit ? static_cast<char>(ch - 'a' + 'A') : ch;
    const int hp = oneHit ? 1 : 2;
    for (const ItemKindInfo& item : ItemKinds::All)
        if (item.layoutLetter == upper)
            return Cell{BlockOf(item.kind), hp};
    return std::nullopt;
}

/// Bytes taken by the character starting at i, so that a stray UTF-8 character counts as one column.
size_t CharLength(std::string_view line, size_t i)
{
    const auto lead = static_cast<unsigned char>(line[i]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > line.size())
        return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

std::string Shown(std::string_view character)
{
    if (character.size() > 1)
        return std::string(character);
    const auto ch = static_cast<unsigned char>(character[0]);
    if (ch == '\t')
        return "\\t";
    if (ch < 0x20 || ch >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", ch);
        return hex;
    }
    return std::string(1, static_cast<char>(ch));
}

bool IsTrailingSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r';
}

/// "# 12: Space invader" gives "Space invader"; a number that is not the file's stage is an error, since it
/// means the file was copied or renamed without its title.
std::string ReadTitle(std::string_view line, const std::string& fileName, int lineNo, int stage)
{
    size_t i = 1;
    while (i < line.size() && line[i] == ' ')
        ++i;
    size_t digits = i;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits > i && digits < line.size() && line[digits] == ':') {
        const std::string_view number = line.substr(i, digits - i);
        int named = 0;
        if (auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), named); ec != std::errc{})
            throw LayoutError(fileName, lineNo, static_cast<int>(i) + 1,
                              "title names stage " + Echoed(number) + ", a number too large (this file is stage " +
                                  std::to_string(stage) + ")");
        if (named != stage)
            throw LayoutError(fileName, lineNo, static_cast<int>(i) + 1,
                              "title names stage " + std::to_string(named) + " (this file is stage " +
                                  std::to_string(stage) + ")");
        i = digits + 1;
        while (i < line.size() && line[i] == ' ')
            ++i;
    }
    return std::string(line.substr(i));
}

std::string Place(const std::string& file, int line, int column)
{
    if (line <= 0)
        return file + ": ";
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

} // namespace

LayoutError::LayoutError(std::string file_, int line_, int column_, const std::string& message_)
    : std::runtime_error(Place(file_, line_, column_) + message_), file(std::move(file_)), line(line_), column(column_),
      message(message_)
{
}

float ColumnX(int c)
{
    return -5.0f + static_cast<float>(c);
}

float RowY(int r)
{
    return 7.5f - 0.5f * static_cast<float>(r);
}

std::string StageFileName(int stage)
{
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d.txt", stage);
    return name;
}

std::string LayoutObjectName(int stage)
{
    return "Blocks_level" + std::to_string(stage);
}

StageLayout ParseStageLayout(std::string_view text, const std::string& fileName, int stage)
{
    StageLayout layout{stage, {}, {}};
    // Editors on some systems start UTF-8 text with a byte-order mark; it carries nothing.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        throw LayoutError(fileName, 1, 1,
                          "the file is UTF-16 text (it starts with its byte-order mark); save it as UTF-8");
    bool titleRead = false;
    int rows = 0;
    int lineNo = 0;
    int lastContentLine = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        while (!line.empty() && IsTrailingSpace(line.back()))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        lastContentLine = lineNo;
        if (line.front() == '#') {
            if (!titleRead)
                layout.title = ReadTitle(line, fileName, lineNo, stage);
            titleRead = true;
            continue;
        }
        if (rows == kGridRows)
            throw LayoutError(fileName, lineNo, 1, "too many rows (a stage has " + std::to_string(kGridRows) + ")");

        int column = 0;
        for (size_t i = 0; i < line.size();) {
            const size_t length = CharLength(line, i);
            ++column;
            const std::optional<Cell> cell = length == 1 ? CellFor(line[i]) : std::nullopt;
            if (!cell && line[i] != '.')
                throw LayoutError(fileName, lineNo, column,
                                  "unexpected character '" + Shown(line.substr(i, length)) +
                                      "' (expected '.', 1-9 or an item letter B U D L S H)");
            if (cell && column <= kGridColumns) {
                const int col = column - 1;
                layout.blocks.push_back({rows, col, ColumnX(col), RowY(rows), cell->hp, cell->kind});
            }
            i += length;
        }
        if (column != kGridColumns)
            throw LayoutError(fileName, lineNo, column > kGridColumns ? kGridColumns + 1 : column + 1,
                              "row is " + std::to_string(column) + " cells wide (a stage has " +
                                  std::to_string(kGridColumns) + ")");
        ++rows;
    }
    if (rows < kGridRows)
        throw LayoutError(fileName, lastContentLine + 1, 1,
                          "too few rows: " + std::to_string(rows) + " (a stage has " + std::to_string(kGridRows) + ")");
    // An empty field would count as cleared at once and pay for it.
    if (layout.blocks.empty())
        throw LayoutError(fileName, lastContentLine, 1, "no blocks (a stage needs at least one)");
    return layout;
}

std::filesystem::path DefaultAssetsDir()
{
    if (const char* overridden = std::getenv("BRICKFIELD_ASSETS"); overridden && *overridden)
        return overridden;
    return BRICKFIELD_ASSETS_DIR;
}

std::string ReadStageFile(const std::filesystem::path& path)
{
    const std::string name = path.string();
    // Non-blocking, so a pipe put in a stage's place cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
        case ENOENT:
            throw LayoutError(name, 0, 0, "missing file");
        case ELOOP:
            throw LayoutError(name, 0, 0, "a loop of symbolic links, not a stage file");
        case EACCES:
            throw LayoutError(name, 0, 0, "cannot be read: no permission");
        default:
            throw LayoutError(name, 0, 0, std::string("cannot be opened: ") + std::strerror(error));
        }
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        throw LayoutError(name, 0, 0, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw LayoutError(name, 0, 0, "is a folder, not a stage file");
    if (!S_ISREG(info.st_mode))
        throw LayoutError(name, 0, 0, "is not a regular file");
    if (info.st_size > kMaxStageFileBytes)
        throw LayoutError(name, 0, 0,
                          "too large: " + std::to_string(info.st_size) + " bytes (a stage file has at most " +
                              std::to_string(kMaxStageFileBytes) + ")");
    std::string text(static_cast<size_t>(kMaxStageFileBytes) + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw LayoutError(name, 0, 0, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > static_cast<size_t>(kMaxStageFileBytes))
        throw LayoutError(name, 0, 0,
                          "too large (a stage file has at most " + std::to_string(kMaxStageFileBytes) + " bytes)");
    text.resize(got);
    return text;
}

StageLayout LoadStageLayout(const std::filesystem::path& dir, int stage)
{
    const std::filesystem::path path = dir / StageFileName(stage);
    return ParseStageLayout(ReadStageFile(path), path.string(), stage);
}

std::vector<StageLayout> LoadStageLayouts(const std::filesystem::path& dir)
{
    std::vector<StageLayout> layouts;
    layouts.reserve(kStageCount);
    for (int stage = 1; stage <= kStageCount; ++stage)
        layouts.push_back(LoadStageLayout(dir, stage));
    return layouts;
}
