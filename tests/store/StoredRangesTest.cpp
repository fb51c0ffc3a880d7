// Every stored key set to just outside its range and to the 32-bit extremes,
// then a stage clear, a game over, the menu and the title played on it. The
// sanitised build turns any overflow on the way into a failure.
#include "harness/GameHarness.h"

#include "play/GameOver.h"
#include "store/Keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>

namespace {

// For a range of 0 to 1 this gives INT_MIN, -1, 2 and INT_MAX. The two guards keep the step past a
// bound from overflowing, and the set drops duplicates when a bound lies right next to an extreme.
std::vector<int> OutOfRangeValues(const Keys::ValueRange& r)
{
    std::set<int> values{INT_MIN, INT_MAX};
    if (r.lo > INT_MIN)
        values.insert(r.lo - 1);
    if (r.hi < INT_MAX)
        values.insert(r.hi + 1);
    return {values.begin(), values.end()};
}

/// A shown label with a negative number in it ("LIFE: -3", "-2,147,483,648").
std::string NegativeLabel(GameHarness& game)
{
    // The minus counts only at the start or after something other than a letter or digit, so "1-1"
    // is not taken for a negative number while "LIFE: -3" is.
    static const std::regex negative("(^|[^0-9A-Za-z])-[0-9]");
    for (GameObject* object : game.engine().objects()) {
        // Hidden objects are skipped, because their texts are not on screen.
        if (!object->activeInHierarchy())
            continue;
        if (auto* text = object->GetComponent<Text>(); text && std::regex_search(text->text, negative))
            return object->name + ": " + text->text;
    }
    return "";
}

/// Destroys the blocks and bosses of the stage shown, as the last hit would.
void ClearStage(GameHarness& game)
{
    // Only the children of an active block container are destroyed; the container itself stays, as
    // it would when the last block is hit.
    for (GameObject* object : game.engine().objects())
        if (object->name.starts_with("Blocks_level") && object->activeInHierarchy())
            for (GameObject* block : object->children())
                game.engine().Destroy(*block);
    for (const char* tag : {"BOSS", "BossSub"})
        for (GameObject* boss : game.WithTag(tag))
            game.engine().Destroy(*boss);
}

struct Setting
{
    std::string key;
    int value;
};

// The parameter is the name of one stored key. Each test loops over that key's bad values and
// builds a new harness for each, so no state carries over.
class OutOfRangeKey : public ::testing::TestWithParam<std::string>
{
protected:
    std::vector<Setting> Settings() const
    {
        // The result is dereferenced unchecked, so a parameter must be a key that has a range; the
        // names come from Keys::AllKeys.
        const Keys::ValueRange* range = Keys::RangeOf(GetParam());
        std::vector<Setting> out;
        for (int v : OutOfRangeValues(*range))
            out.push_back({GetParam(), v});
        return out;
    }
    /// Stage 4 with one life unless the key under test says otherwise.
    static HarnessOptions Options(const Setting& s, const std::string& scene)
    {
        HarnessOptions o{.scene = scene};
        // The defaults are left out for the key under test, so the store list holds one entry for
        // it and the bad value has no rival. For StageLevel the list is PlayerLife 1 followed by
        // the bad stage.
        if (s.key != Keys::StageLevel)
            o.store.push_back({Keys::StageLevel, 4});
        if (s.key != Keys::PlayerLife)
            o.store.push_back({Keys::PlayerLife, 1});
        o.store.push_back({s.key, s.value});
        return o;
    }
};

TEST_P(OutOfRangeKey, StageClearPaysNoNegativeCoins)
{
    // Some values may keep the stage from being cleared, and those runs skip the coin check. The
    // count makes sure that at least one value per key reached it.
    int clears = 0;
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.key + " = " + std::to_string(s.value));
        GameHarness game{Options(s, "Play")};
        game.RunFor(4.0);
        // Keys the stage rewrites as it runs are put back right before the clear.
        game.Write(s.key, s.value);
        // Read back after the write, so when Coin itself is under test the baseline is the clamped
        // value and not the raw one.
        const int coinsBefore = game.Read(Keys::Coin);
        ClearStage(game);
        game.RunFrames(3);
        if (game.Read(Keys::IsGameClear) == 1) {
            ++clears;
            game.RunFor(6.5);
            // Equal is allowed, since a balance already at the top of its range has no room to
            // grow.
            EXPECT_GE(game.Read(Keys::Coin), coinsBefore);
        }
        EXPECT_EQ(NegativeLabel(game), "");
    }
    EXPECT_GT(clears, 0) << "no value of the key let the stage be cleared";
}

TEST_P(OutOfRangeKey, LosingTheLastBallShowsNoNegativeLives)
{
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.key + " = " + std::to_string(s.value));
        GameHarness game{Options(s, "Play")};
        // The bad value is written only once a ball is in play, so that what the stage stores
        // while starting up does not replace it.
        game.RunUntil([&] { return game.Count("ball") >= 1; }, 6);
        game.RunFrames(1);
        game.Write(s.key, s.value);
        // Calls the collision handler directly instead of waiting for the ball to fall. If no ball
        // turned up, the labels are still checked.
        if (auto balls = game.WithTag("ball"); !balls.empty())
            game.Component<GameOver>("Wall Bottom").OnCollisionEnter(Collision{*balls[0]});
        game.RunFor(1.5);
        EXPECT_EQ(NegativeLabel(game), "");
    }
}

TEST_P(OutOfRangeKey, MenuAndTitleOpenWithStageOneUnlocked)
{
    for (const Setting& s : Settings()) {
        for (const char* scene : {"menu", "title"}) {
            SCOPED_TRACE(s.key + " = " + std::to_string(s.value) + " in " + scene);
            GameHarness game{Options(s, scene)};
            game.RunFor(0.5);
            // After a clear the stage list stays hidden; stage 1 is unlocked all the same.
            if (std::string(scene) == "menu" && game.FindAny("Stage1")) {
                // The check is limited to the menu and to runs in which the button exists.
                EXPECT_TRUE(game.Component<Button>("Stage1").interactable);
            }
            EXPECT_EQ(NegativeLabel(game), "");
        }
    }
}

std::vector<std::string> KeyNames()
{
    std::vector<std::string> names;
    for (const Keys::KnownKey& k : Keys::AllKeys())
        names.push_back(k.name);
    return names;
}

// The key name becomes part of the test name, so a new key may use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Store, OutOfRangeKey, ::testing::ValuesIn(KeyNames()),
                         [](const auto& info) { return info.param; });

// Clamping happens on reading and only for known keys: CLEAR -1 reads as 0, LongLevel 11 as 10 and
// an unlock of 5 as 1, while an unknown key returns INT_MIN as written.
TEST(StoredRanges, ReadsClampButTheFileKeepsTheValue)
{
    auto store = SaveStore::InMemory();
    store->Write(Keys::CLEAR, -1);
    store->Write(Keys::Coin, INT_MIN);
    store->Write(Keys::LongLevel, 11);
    store->Write(Keys::Unlock(7), 5);
    store->Write("NotAStoredKey", INT_MIN);
    EXPECT_EQ(store->Read(Keys::CLEAR, 0), 0);
    EXPECT_EQ(store->Read(Keys::Coin, 0), 0);
    EXPECT_EQ(store->Read(Keys::LongLevel, 1), 10);
    EXPECT_EQ(store->Read(Keys::Unlock(7), 0), 1);
    EXPECT_EQ(store->Read("NotAStoredKey", 0), INT_MIN);
    EXPECT_EQ(store->Read(Keys::StageLevel, 0), 0) << "a key never written reads its fallback, unclamped";
    store->Write(Keys::Lan, 8);
    EXPECT_EQ(store->Read(Keys::Lan, 0), 8) << "the texts have their own answer to a bad index";
    // Entries shows the raw 5 that Read turned into 1. This key was written fourth yet comes
    // first, as it does in key order, where a digit sorts before letters.
    EXPECT_EQ(store->Entries()[0], (std::pair<std::string, int>{"7_Unlock", 5}));
}

// The name has to match exactly: a leading zero, a sign, a missing number or different letter case
// makes it an unknown key, which is then read without clamping.
TEST(StoredRanges, UnlockKeysAreKnownOnlyForStagesOneToFifty)
{
    for (const char* key : {"1_Unlock", "50_Unlock"})
        EXPECT_NE(Keys::RangeOf(key), nullptr) << key;
    for (const char* key : {"0_Unlock", "51_Unlock", "07_Unlock", "-1_Unlock", "_Unlock", "1_unlock", "coin"})
        EXPECT_EQ(Keys::RangeOf(key), nullptr) << key;
}

// INT_MIN * -1 is 2147483648, one too many for an int, and -1 * LLONG_MIN does not even fit in 64
// bits. 214748364 * 10 is 2147483640, just 7 below the limit, and must pass unchanged.
TEST(StoredRanges, SaturatingMulClampsToInt32)
{
    struct Case
    {
        int a;
        long long b;
        int product;
    };
    const Case cases[] = {
        {37, 10, 370},           {INT_MAX, 10, INT_MAX},   {INT_MIN, 10, INT_MIN},
        {-5, 100, -500},         {INT_MIN, -1, INT_MAX},   {0, LLONG_MAX, 0},
        {1, LLONG_MIN, INT_MIN}, {-1, LLONG_MIN, INT_MAX}, {214748364, 10, 2147483640},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

} // namespace
