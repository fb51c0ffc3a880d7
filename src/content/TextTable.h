#pragma once
#include "vocab/TextLanguage.h"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

/// A text table that cannot be used. what() reads "file:line: message"
/// ("file: message" for the file itself, line 0).
class TextTableError : public std::runtime_error
{
public:
    TextTableError(std::string file, int line, const std::string& message);

    std::string file;
    int line;
};

/// The translated texts: one row per text id, one cell per text column. Rows
/// come from a tab-separated file whose header names the columns; `\n` in a
/// cell is a line break.
class TextTable
{
public:
    /// Caps on what a table may hold: the game's is some 20 KiB, its longest cell a few hundred bytes.
    static constexpr size_t kMaxTextTableBytes = 4u << 20;
    static constexpr size_t kMaxTextLineBytes = 64u << 10;
    static constexpr size_t kMaxTextCellBytes = 4096;

    /// Loads the table, never waiting on a pipe; a missing column, an empty or overlong cell, a
    /// duplicate id or a table over the caps is an error naming file:line.
    static TextTable Load(const std::filesystem::path& file);
    /// The same from text already read; `fileName` only names the place in errors.
    static TextTable Parse(std::string_view text, const std::string& fileName);
    /// The game's table, loaded once from the assets folder. Throws TextTableError when it cannot be used.
    static const TextTable& Game();

    /// Null when the id is unknown.
    const NineTexts* Find(std::string_view id) const;
    /// Throws std::out_of_range on an unknown id: scene content asked for a text that is not there
    /// (while a MissingTextIds lives, notes the id and gives a stand-in instead).
    const NineTexts& Get(std::string_view id) const;

    const std::map<std::string, NineTexts, std::less<>>& rows() const { return rows_; }

private:
    class Reader;
    std::map<std::string, NineTexts, std::less<>> rows_;
};

/// While one lives, TextTable::Get answers an id the table lacks with a
/// stand-in and notes it instead of throwing, so the start-up check can build
/// every scene once and name all the ids a table lacks, not just the first.
class MissingTextIds
{
public:
    MissingTextIds();
    ~MissingTextIds();
    MissingTextIds(const MissingTextIds&) = delete;
    MissingTextIds& operator=(const MissingTextIds&) = delete;

    const std::set<std::string>& ids() const { return ids_; }

private:
    friend class TextTable;
    std::set<std::string> ids_;
    MissingTextIds* outer_;
};
