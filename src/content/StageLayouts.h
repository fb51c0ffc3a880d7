#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
enum class BlockKind
{
    Plain,
    ItemBall,
    ItemSpeedUP,
    ItemSpeedDW,
    ItemLong,
    ItemBullet,
    ItemLife
};
struct BlockSpec
{
    int row, col;
    float x, y;
    int hp;
    BlockKind kind;
};
struct StageLayout
{
    int stage;
    std::string title;
    std::vector<BlockSpec> blocks;
};
struct LayoutError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
StageLayout ParseStageLayout(std::string_view text, const std::string& fileName, int stage);
std::filesystem::path DefaultAssetsDir();
inline constexpr int kGridColumns = 11, kGridRows = 16;
inline constexpr float kBlockWidth = 0.96f, kBlockHeight = 0.46f;
