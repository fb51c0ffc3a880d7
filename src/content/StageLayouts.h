#pragma once
#include "vocab/ItemKinds.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// What a cell of a stage layout holds. The item kinds release the pickup of the same name when they break.
enum class BlockKind
{
    Plain,
    ItemLong = 1 + static_cast<int>(ItemKind::Long),
    ItemSpeedUP = 1 + static_cast<int>(ItemKind::SpeedUP),
    ItemSpeedDW = 1 + static_cast<int>(ItemKind::SpeedDW),
    ItemBullet = 1 + static_cast<int>(ItemKind::Bullet),
    ItemBall = 1 + static_cast<int>(ItemKind::AddBall),
    ItemLife = 1 + static_cast<int>(ItemKind::HP),
};

constexpr BlockKind BlockOf(ItemKind kind)
{
    return static_cast<BlockKind>(1 + static_cast<int>(kind));
}
/// The kind of an item block; not for a plain one.
constexpr ItemKind ItemOf(BlockKind kind)
{
    return static_cast<ItemKind>(static_cast<int>(kind) - 1);
}

/// One block of a layout: its grid cell, the centre of that cell in world units and its starting hit points.
struct BlockSpec
{
    int row, col;
    float x, y;
    int hp;
    BlockKind kind;
};

/// The blocks of one stage, in reading order (top row first, left to right).
struct StageLayout
{
    int stage;
    std::string title;
    std::vector<BlockSpec> blocks;
};

/// A layout file that cannot be used. what() reads "file:line:column: message", or "file: message" when the
/// fault has no place in the file (line and column are then 0).
class LayoutError : public std::runtime_error
{
public:
    LayoutError(std::string file, int line, int column, const std::string& message);

    std::string file;
    int line;
    int column;
    std::string message; ///< what() without the place
};

inline constexpr int kGridColumns = 11, kGridRows = 16;
/// A layout with its title and comments fits in well under this.
inline constexpr long kMaxStageFileBytes = 8192;
inline constexpr float kBlockWidth = 0.96f, kBlockHeight = 0.46f;

/// Centre of grid column c (0 = left) and of grid row r (0 = top), in world units.
float ColumnX(int c);
float RowY(int r);

/// "stage07.txt" for stage 7.
std::string StageFileName(int stage);
/// "Blocks_level7" for stage 7: the scene object whose direct children are the stage's blocks.
std::string LayoutObjectName(int stage);

/// Parses one layout file's text; fileName is only used in error messages. Throws LayoutError.
StageLayout ParseStageLayout(std::string_view text, const std::string& fileName, int stage);

/// The assets folder: the BRICKFIELD_ASSETS environment variable if set, otherwise the build's assets folder.
std::filesystem::path DefaultAssetsDir();

/// Reads stage01.txt … stage50.txt from dir (the stages folder of the assets). Throws LayoutError, naming the
/// first file that is missing or malformed.
std::vector<StageLayout> LoadStageLayouts(const std::filesystem::path& dir = DefaultAssetsDir() / "stages");
StageLayout LoadStageLayout(const std::filesystem::path& dir, int stage);
/// A stage file's bytes; a missing, unreadable or oversized file, a folder or a
/// link loop throws LayoutError saying which.
std::string ReadStageFile(const std::filesystem::path& path);
