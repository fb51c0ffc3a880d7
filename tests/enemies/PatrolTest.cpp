#include "harness/GameHarness.h"

#include "enemies/EnemyMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Every enemy that patrols stays between the side walls (inner faces at
// x = ±5.5) for the whole of its swing, so nothing it drops falls outside
// the field.
TEST(Patrol, EveryEnemyStaysBetweenTheWalls)
{
    for (int stage : {10, 20, 30, 34, 37, 40, 50}) {
        GameHarness game{{.stage = stage, .lives = 99}};
        struct Track
        {
            GameObject* enemy;
            float halfWidth;
            float lo = 1e9f, hi = -1e9f;
        };
        std::vector<Track> tracks;
        game.RunFrames(1);
        for (GameObject* o : game.engine().objects())
            if (o->GetComponent<EnemyMotion>() && o->activeInHierarchy())
                tracks.push_back({o, std::abs(o->transform().scale().x) * o->GetComponent<RigidBody>()->boxSize.x / 2});
        ASSERT_FALSE(tracks.empty()) << "stage " << stage;
        for (int frame = 0; frame < 60 * 11; ++frame) {
            game.RunFrames(1);
            for (Track& t : tracks) {
                float x = t.enemy->transform().position().x;
                t.lo = std::min(t.lo, x - t.halfWidth);
                t.hi = std::max(t.hi, x + t.halfWidth);
            }
        }
        for (const Track& t : tracks) {
            EXPECT_GE(t.lo, -5.5f) << t.enemy->name << " on stage " << stage;
            EXPECT_LE(t.hi, 5.5f) << t.enemy->name << " on stage " << stage;
        }
    }
}

} // namespace
