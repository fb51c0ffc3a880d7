// What the field draws of the moments of play, worked out without GL.
#include "app/FieldEffects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Mostly blue, while the effects from `About` are red, so a test can tell which of the two colours
// was used.
constexpr Color kPicture{0.3f, 0.6f, 0.9f, 1};

// The object is slot `index` in generation 1. What `amount` means depends on the kind: for Coins
// it is the number won, for BossBroken 1 is the whole boss and 0 a part.
Effect About(EffectKind kind, uint32_t index, int amount = 0)
{
    return {kind, {index, 1}, {1, 2, 0}, {1.8f, 0.4f, 0.5f}, {0.8f, 0.2f, 0.2f, 1}, amount};
}

// Hands over the effects and advances to the same moment, as one frame would. The callback
// supplies the picture's colour for an effect.
void Take(FieldEffects& fx, std::vector<Effect> effects, double now, bool shake = true)
{
    fx.Take(effects, now, shake, [](const Effect&) { return kPicture; });
    fx.Advance(now);
}

bool Moves(const FieldEffects& fx, double now)
{
    const Vector2 d = fx.ShakeOffset(now);
    return d.x != 0 || d.y != 0;
}

// Follows one block through two hits and its break, on a clock given by hand, so no real time
// passes.
TEST(FieldEffects, AHitFlashesAndCracksItsBlockUntilItBreaks)
{
    FieldEffects fx;
    Take(fx, {About(EffectKind::BlockHit, 3, 2)}, 10);
    EXPECT_GT(fx.Flash({3, 1}, 10), 0.9f);
    EXPECT_EQ(fx.Flash({4, 1}, 10), 0) << "only the block hit";
    EXPECT_EQ(fx.Flash({3, 2}, 10), 0) << "not a later object in the same slot";
    // Just past the end of the flash, which must then be exactly 0 and not merely faint.
    EXPECT_EQ(fx.Flash({3, 1}, 10 + FieldEffects::kFlashSeconds + 1e-3), 0);
    Take(fx, {About(EffectKind::BlockHit, 3, 1)}, 11);
    // The amounts 2 and 1 would add up to 3, so a result of 2 shows that they are not summed.
    EXPECT_EQ(fx.Hits({3, 1}), 2);
    EXPECT_FALSE(Moves(fx, 11)) << "a block's hit does not shake the field";

    Take(fx, {About(EffectKind::BlockBroken, 3)}, 12);
    // Breaking clears the count, so its cracks do not outlive the block.
    EXPECT_EQ(fx.Hits({3, 1}), 0);
    std::vector<FieldEffects::PiecePose> pieces;
    fx.Pieces(12.05, pieces);
    ASSERT_GE(pieces.size(), 5u);
    for (const auto& p : pieces) {
        EXPECT_NEAR(p.color.b, kPicture.b, 0.2f) << "debris in the colour of the block's picture";
        EXPECT_LT(p.size.x, 1.8f / 2) << "pieces, not copies";
    }
    EXPECT_TRUE(fx.Busy(12.05));
    // `Pieces` is expected to replace what the vector held, so the debris from 12.05 must be gone
    // from it as well.
    fx.Advance(13);
    fx.Pieces(13, pieces);
    EXPECT_TRUE(pieces.empty());
    EXPECT_FALSE(fx.Busy(13)) << "it settles: a still screen costs nothing again";
}

TEST(FieldEffects, BossHitsAndLostBallsShakeTheFieldOnlyWhenThePlayerLetsThem)
{
    for (const EffectKind kind : {EffectKind::BossHit, EffectKind::BallLost}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Both receive the same effect and differ only in the shake setting, so a difference
        // between them comes from that setting.
        FieldEffects on, off;
        Take(on, {About(kind, 1)}, 5);
        Take(off, {About(kind, 1)}, 5, false);
        EXPECT_TRUE(Moves(on, 5.05));
        const Vector2 d = on.ShakeOffset(5.05);
        EXPECT_LT(std::abs(d.x) + std::abs(d.y), 0.5f) << "a light shake";
        EXPECT_FALSE(Moves(off, 5.05));
        EXPECT_FALSE(Moves(on, 6)) << "and it is over soon";
    }
}

TEST(FieldEffects, ABeatenBossBreaksApartOverTheClearPanelsFirstSecond)
{
    FieldEffects fx;
    // Amount 1 asks for the long break; the part at the end of this test uses 0.
    Effect boss = About(EffectKind::BossBroken, 7, 1);
    boss.size = {2.8f, 1.4f, 1};
    // Calls `Take` directly because the helper would answer with the blue picture colour. Here the
    // lookup returns the effect's own red, which the hull pieces are checked for.
    fx.Take(std::vector<Effect>{boss}, 20, true, [](const Effect& e) { return e.color; });
    std::vector<FieldEffects::PiecePose> early, late;
    std::vector<FieldEffects::Glint> lit;
    fx.Pieces(20.1, early);
    fx.Pieces(20.7, late);
    EXPECT_GT(late.size(), early.size()) << "bursts go off one after another, then the hull flies apart";
    // A hull piece is wider than 0.4, has a red within 0.25 of the boss's 0.8 and a green under
    // 0.4, so one such piece among the sparks is enough.
    bool hullPiece = false;
    for (const auto& p : late)
        hullPiece |= p.size.x > 0.4f && std::abs(p.color.r - 0.8f) < 0.25f && p.color.g < 0.4f;
    EXPECT_TRUE(hullPiece) << "large pieces in the boss's own colour";
    fx.Glints(20.05, lit);
    EXPECT_FALSE(lit.empty());
    EXPECT_TRUE(fx.Busy(20 + FieldEffects::kBossBreakSeconds * 0.9));
    // The extra 0.3 seconds leave room for the last pieces to fade before the field must be idle.
    fx.Advance(20 + FieldEffects::kBossBreakSeconds + 0.3);
    EXPECT_FALSE(fx.Busy(20 + FieldEffects::kBossBreakSeconds + 0.3));

    FieldEffects part;
    Take(part, {About(EffectKind::BossBroken, 8, 0)}, 20);
    // One second in, the whole boss would still be breaking, but a part has finished. `late` still
    // holds the boss's pieces, so it must be emptied here.
    part.Pieces(21.0, late);
    EXPECT_TRUE(late.empty()) << "a part's end is a single burst";
}

TEST(FieldEffects, CoinsWonRiseAsANumberAndGo)
{
    FieldEffects fx;
    Take(fx, {About(EffectKind::Coins, 2, 10)}, 3);
    ASSERT_EQ(fx.pops().size(), 1u);
    EXPECT_EQ(fx.pops()[0].text, "+10");
    // `Advance` is what removes an expired number, so the list is read only after it.
    fx.Advance(3 + FieldEffects::kPopSeconds + 0.01);
    EXPECT_TRUE(fx.pops().empty());
}

} // namespace
