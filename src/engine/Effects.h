#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstddef>
#include <vector>

/// What a moment of play looks like beyond the rules: a block flashing, a
/// boss breaking apart. Behaviours publish; the front end reads them after
/// the frame and draws them. The game never reads them back, so they touch
/// neither its state nor its random numbers.
enum class EffectKind : unsigned char
{
    BlockHit,    ///< `amount`: hit points left
    BlockBroken, ///< the block goes at the end of the frame
    BossHit,     ///< an enemy with hit points lost one
    BossBroken,  ///< `amount`: 1 for a main body ("BOSS"), 0 for a part or a sub-boss
    BallLost,    ///< the last ball reached the bottom wall
    Coins,       ///< `amount` coins gained where `position` is
};

struct Effect
{
    EffectKind kind;
    ObjectHandle object; ///< what was hit (may read as gone already)
    Vector3 position;
    Vector3 size;  ///< as drawn: the renderer's size times the object's scale
    Color color{}; ///< the object's own colour
    int amount = 0;
};

/// The effects of the frame that ran last: the engine empties the queue as
/// a frame begins, so a reader takes them between frames.
class EffectQueue
{
public:
    /// Beyond this a frame's further effects are dropped: the picture is full anyway.
    static constexpr std::size_t kCapacity = 256;

    void Publish(const Effect& effect)
    {
        if (items_.size() < kCapacity)
            items_.push_back(effect);
    }
    const std::vector<Effect>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<Effect> items_;
};

class GameObject;
/// An effect about `o`, with its place, drawn size and colour filled in.
Effect EffectAbout(EffectKind kind, const GameObject& o, int amount = 0);
