#pragma once
#include <string>

/// What text shaping needs to know of a character: the writing system it
/// belongs to (the face and HarfBuzz's script follow it) and where a line may
/// break.
enum class Script
{
    Common,
    Latin,
    Cyrillic,
    Arabic,
    Han,
    Kana,
    Hangul,
    CjkCommon, ///< ideographic punctuation and full-width forms
};

Script ScriptOf(char32_t c);
/// The ISO 15924 tag HarfBuzz shapes the script with.
const char* ScriptTag(Script s);
/// A line may break after a space, a hyphen, a slash or ideographic punctuation.
bool BreaksAfter(char32_t c);
/// Han and kana lines may break between any two characters.
bool IdeographicBreak(char32_t c);

/// Malformed bytes decode to U+FFFD, one per byte.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);
