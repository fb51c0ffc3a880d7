/*
 * Builds item blocks with the scene's own builder and hits them by calling their collision handler
 * directly, so the number of hits is exact and no ball has to arrive. A frame runs before the
 * first hit, in which the block hides its pickup template, and again after each hit or pair of
 * hits, before the results are read.
 */
#include "powerups/PowerupsFixture.h"

#include "powerups/ItemBlock.h"

namespace {
using namespace powerups;

struct BlockCase
{
    BlockKind kind;
    const char* tag; ///< the tag the block bears
    bool releases;
};

TEST(ItemBlock, ReleasesItsPickupOnTheSecondHitOnlyWhenItBearsItsKindsTag)
{
    // The last two rows give a block the tag of another kind: it must still break on the second
    // hit but leave no pickup.
    const BlockCase cases[] = {
        {BlockKind::ItemBall, Tags::Item_Ball, true},       {BlockKind::ItemSpeedUP, Tags::Item_SpeedUP, true},
        {BlockKind::ItemSpeedDW, Tags::Item_SpeedDW, true}, {BlockKind::ItemLong, Tags::Item_Long, true},
        {BlockKind::ItemBullet, Tags::Item_Bullet, true},   {BlockKind::ItemLife, Tags::Item_Life, true},
        {BlockKind::ItemBall, Tags::Item_Long, false},      {BlockKind::ItemLife, Tags::Item_Ball, false},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(std::string(TemplateName(c.kind)) + " tagged " + c.tag);
        GameHarness game{{.stage = 1}};
        HideLayout(game);
        GameObject& block = ItemBlockAt(game, c.kind, {4, 8, 0});
        block.SetTag(c.tag);
        game.RunFrames(1);
        EXPECT_FALSE(Template(game, TemplateName(c.kind)).activeSelf()) << "the block hides its template at its start";

        auto* item = block.GetComponent<ItemBlock>();
        ASSERT_TRUE(item);
        item->OnCollisionEnter(Collision{Paddle(game)});
        game.RunFrames(1);
        EXPECT_FALSE(block.destroyed());
        EXPECT_EQ(game.Count(Tags::Pickup), 0);

        const int sounds = static_cast<int>(game.Sounds().size());
        // The block may be gone after the next frame, so from here it is looked at only through
        // this reference, which turns false.
        ObjectRef ref(block);
        item->OnCollisionEnter(Collision{Paddle(game)});
        game.RunFrames(1);
        EXPECT_FALSE(ref) << "the block breaks on its second hit";
        EXPECT_EQ(static_cast<int>(game.Sounds().size()), sounds) << "an item block is silent";
        auto pickups = game.WithTag(Tags::Pickup);
        ASSERT_EQ(pickups.size(), c.releases ? 1u : 0u);
        if (c.releases) {
            EXPECT_EQ(pickups[0]->name, std::string(TemplateName(c.kind)) + "(Clone)");
        }
    }
}

TEST(ItemBlock, TwoPickupsReleasedTogetherEnterAtIndependentColumnsAtHeightThree)
{
    GameHarness game{{.stage = 1}};
    HideLayout(game);
    // With one hit point each, both blocks break between the same two frames, each serving as the
    // object that hits the other.
    GameObject& left = ItemBlockAt(game, BlockKind::ItemLong, {-3, 7, 0}, 1);
    GameObject& right = ItemBlockAt(game, BlockKind::ItemLong, {3, 7, 0}, 1);
    game.RunFrames(1);
    left.GetComponent<ItemBlock>()->OnCollisionEnter(Collision{right});
    right.GetComponent<ItemBlock>()->OnCollisionEnter(Collision{left});
    game.RunFrames(1);

    auto pickups = game.WithTag(Tags::Pickup);
    ASSERT_EQ(pickups.size(), 2u);
    for (GameObject* p : pickups) {
        Vector3 at = p->transform().position();
        EXPECT_GE(at.x, -4.5f);
        EXPECT_LE(at.x, 4.5f);
        EXPECT_FLOAT_EQ(at.y, 3.0f) << "not at the block's height 7";
    }
    // Equal columns would mean that the two releases shared one draw.
    EXPECT_NE(pickups[0]->transform().position().x, pickups[1]->transform().position().x);
}

} // namespace
