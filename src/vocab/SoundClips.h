#pragma once
#include <array>
#include <cstddef>

/// The sound effects, by the name of their clip.
enum class SeClip : size_t
{
    btnSound,
    okSound,
    bulletPlayer,
    countDown,
    gameOver,
    gameClear,
    block1,
    block2,
    ball,
    coin,
    retry,
    item,
    bossBullet,
    bossHP,
    playerHP,
    locked, ///< a tap on something not open yet
};
/// The clip names in SeClip order.
inline constexpr std::array<const char*, 16> kSeClipNames = {
    "btnSound", "okSound", "bulletPlayer", "countDown", "gameOver",   "gameClear", "block1",   "block2",
    "ball",     "coin",    "retry",        "item",      "bossBullet", "bossHP",    "playerHP", "locked",
};

/// The music pieces, by the name of their clip.
enum class BgmClip : size_t
{
    title,
    stage1_3,
    stage4_6,
    stage7_9,
    stage11_13,
    stage14_16,
    stage17_19,
    stage21_23,
    stage24_26,
    stage27_29,
    boss1_2,
    boss3,
    ending,
};
/// The clip names in BgmClip order.
inline constexpr std::array<const char*, 13> kBgmClipNames = {
    "title",      "stage1_3",   "stage4_6",   "stage7_9", "stage11_13", "stage14_16", "stage17_19",
    "stage21_23", "stage24_26", "stage27_29", "boss1_2",  "boss3",      "ending",
};

static_assert(static_cast<size_t>(SeClip::locked) + 1 == kSeClipNames.size());
static_assert(static_cast<size_t>(BgmClip::ending) + 1 == kBgmClipNames.size());
