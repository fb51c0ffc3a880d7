#pragma once
#include "engine/Effects.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// What the field shows of the moments of play beyond the objects
/// themselves: hit flashes, cracks, debris, glints of light, coin pops, the
/// shake and a beaten boss breaking apart. Worked out without GL from the
/// engine's effects, in unscaled seconds; its own random numbers, never the
/// game's.
class FieldEffects
{
public:
    /// A fragment flying off: a small box on a ballistic path.
    struct Piece
    {
        Vector3 from, velocity;
        Vector3 size;
        Vector3 spin; ///< radians per second about x, y, z
        Color color;
        double born;
        float life;
        float gravity;
    };
    /// A flash of light that swells and fades.
    struct Glint
    {
        Vector3 at;
        float fromRadius, toRadius;
        Color color;
        double born; ///< may lie ahead: a boss's later bursts wait their turn
        float life;
    };
    /// A number rising from where coins were won.
    struct Pop
    {
        Vector3 at;
        std::string text;
        double born;
    };
    /// A piece as drawn now.
    struct PiecePose
    {
        Vector3 position, size, rotation;
        Color color;
    };

    static constexpr float kFlashSeconds = 0.16f;
    static constexpr float kBossFlashSeconds = 0.22f;
    static constexpr float kPopSeconds = 0.9f;
    /// A beaten boss breaks apart over this long; the clear panel waits for most of it.
    static constexpr float kBossBreakSeconds = 1.0f;

    /// `pictureColor`: the colour an object's picture mostly shows, for its
    /// debris; `shake`: the player lets the field shake.
    template <class PictureColor>
    void Take(const std::vector<Effect>& effects, double now, bool shake, const PictureColor& pictureColor)
    {
        for (const Effect& e : effects)
            TakeOne(e, now, shake, pictureColor(e));
    }
    /// Lets go of what has run its course.
    void Advance(double now);
    /// Forgets everything: a new scene.
    void Reset();
    /// Forgets the marks of objects `alive` no longer finds.
    template <class Alive> void Prune(const Alive& alive)
    {
        std::erase_if(marks_, [&](const auto& kv) { return !alive(kv.second.handle); });
    }

    /// 0 … 1: how white an object is drawn now.
    float Flash(ObjectHandle h, double now) const;
    /// Hits a block has taken while on view, for its cracks.
    int Hits(ObjectHandle h) const;
    /// How far the field is displaced now, in world units.
    Vector2 ShakeOffset(double now) const;
    /// Something still moves: the picture is not still.
    bool Busy(double now) const;

    void Pieces(double now, std::vector<PiecePose>& out) const;
    /// The glints lit now, with their radius and colour (alpha: strength) now.
    void Glints(double now, std::vector<Glint>& out) const;
    const std::vector<Pop>& pops() const { return pops_; }
    /// 0 … 1 over a pop's life, or above 1 once it is over.
    static float PopAge(const Pop& p, double now) { return static_cast<float>((now - p.born) / kPopSeconds); }

private:
    struct Shake
    {
        double born;
        float amplitude, seconds;
    };
    struct Mark
    {
        ObjectHandle handle;
        double flashStart = -10;
        float flashSeconds = kFlashSeconds;
        int hits = 0;
    };

    void TakeOne(const Effect& e, double now, bool shake, Color picture);
    void Burst(const Vector3& at, const Vector3& size, Color color, int count, float speed, double born, float life,
               float pieceScale);
    void BossBreaks(const Effect& e, double now, bool shake);
    float Random(float lo, float hi);
    static uint64_t Key(ObjectHandle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

    std::vector<Piece> pieces_;
    std::vector<Glint> glints_;
    std::vector<Pop> pops_;
    std::vector<Shake> shakes_;
    std::unordered_map<uint64_t, Mark> marks_;
    uint32_t seed_ = 0x2545F491u;
};
