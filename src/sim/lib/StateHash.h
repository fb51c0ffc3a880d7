#pragma once
#include <cstdint>
#include <string_view>

class Engine;
class SaveStore;

/// 64-bit FNV-1a, fed piece by piece.
class Hasher
{
public:
    void Bytes(const void* data, std::size_t size);
    void U64(uint64_t v) { Bytes(&v, sizeof v); }
    void Float(float f) { Bytes(&f, sizeof f); }
    void Text(std::string_view s)
    {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

/// What a frame leaves behind: every body in play's place and velocity, the store's
/// contents, the running routines, the random generator, the clock, whether
/// the game is held and the number of objects (those marked look-only aside).
/// Two runs that agree on it at every frame played the same game.
uint64_t FrameStateHash(Engine& engine, const SaveStore& store);
