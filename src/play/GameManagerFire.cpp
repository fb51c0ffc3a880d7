// Enemy fire schedules and meteor showers of GameManager.
#include "play/GameManager.h"

#include "engine/Engine.h"
#include "vocab/Tags.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/RoutineNames.h"

#include <array>

namespace {

// Offsets of one volley, in spawn order.
constexpr std::array<Vector3, 2> kPair{{{0.5f, -3, 0}, {-0.5f, -3, 0}}};
constexpr std::array<Vector3, 4> kFour{{{0.5f, -4, 0}, {-0.5f, -4, 0}, {1.5f, -3.7f, 0}, {-1.5f, -3.7f, 0}}};
constexpr std::array<Vector3, 4> kFourLow{{{0.5f, -2.5f, 0}, {-0.5f, -2.5f, 0}, {1.5f, -2, 0}, {-1.5f, -2, 0}}};
constexpr std::array<Vector3, 1> kPart{{{0, -2, 0}}};
// The fifth part's gun sits off its centre.
constexpr std::array<Vector3, 1> kPart5{{{0.5f, -2, 0}}};
constexpr std::array<Vector3, 1> kBeam{{{0, -1, 0}}};

constexpr float kVolleySpacing = 0.2f;

/// An enemy can go without its own hit points running out (the parts of the
/// stage-40 boss go with the main body); its fire must not outlive it.
bool InPlay(const ObjectRef& enemy)
{
    // An empty reference counts as gone, and so does an enemy whose parent object is inactive.
    return enemy && enemy->activeInHierarchy();
}

} // namespace

// BOSS_BULLET runs for whichever boss is present. Level 4 adds one schedule for each of its five
// parts and level 5 one for each of its two subs, all under separate names so they can be stopped
// one by one.
void GameManager::StartFireSchedules()
{
    StartRoutine(RoutineNames::BOSS_BULLET, BOSS_BULLET());
    if (bossLevel == 4)
        for (int part = 1; part <= 5; ++part)
            StartRoutine(RoutineNames::PG_BULLET[part - 1], PG_BULLET(part));
    if (bossLevel == 5) {
        StartRoutine(RoutineNames::BossSub_BULLET[0], BossSub1_BULLET());
        StartRoutine(RoutineNames::BossSub_BULLET[1], BossSub2_BULLET());
    }
}

void GameManager::StartUfoBeams()
{
    StartRoutine("UFO_Beam_Count", UFO_Beam_Count());
}

void GameManager::StartMeteors()
{
    StartRoutine(RoutineNames::MeteoController, MeteoController());
}

// The wait comes first, so a period of 5 puts the first burst at 5 s and the hundredth at 500 s. A
// burst runs as its own routine, so its length does not delay the next one. The count is tested
// after the start, which means even a count of 0 gives one burst.
Routine GameManager::Schedule(float period, int bursts, std::string burst, std::function<Routine()> make)
{
    int count = 0;
    do {
        co_await Wait(period);
        StartRoutine(burst, make());
    } while (++count < bursts);
}

// Both functions are taken by value because they must live in the routine across its waits.
// Whatever they capture by reference has to outlive the routine as well.
Routine GameManager::Burst(int volleys, bool sound, std::function<bool()> inPlay, std::function<void()> volley)
{
    int count = 0;
    do {
        if (!inPlay())
            co_return;
        if (sound)
            SeManager::Instance()->SettingPlaySE_BossBullet();
        co_await Wait(kVolleySpacing);
        // Asked again because the enemy can go during the wait; without this a shot would appear
        // from an enemy that has just left.
        if (!inPlay())
            co_return;
        volley();
    } while (++count < volleys);
}

// From an enemy at (2, 5, 0), kPair puts shots at (2.5, 2, 0) and (1.5, 2, 0). There are four
// offset fields, so a longer pattern is cut at four, and a shorter one leaves the remaining fields
// as they were.
void GameManager::Volley(const ObjectRef& shot, const ObjectRef& from, std::span<const Vector3> pattern)
{
    Vector3* offsets[] = {&boss_offset1, &boss_offset2, &boss_offset3, &boss_offset4};
    for (size_t i = 0; i < pattern.size() && i < 4; ++i)
        *offsets[i] = pattern[i];
    if (!shot || !from)
        return;
    const Vector3 at = from->transform().position();
    for (size_t i = 0; i < pattern.size() && i < 4; ++i)
        engine().Instantiate(*shot, at + *offsets[i]);
}

// Not a coroutine itself: it picks the numbers at once and hands back Schedule's routine. Level 5
// gets 200 bursts 3 s apart (600 s), other levels 100 bursts 5 s apart (500 s).
Routine GameManager::BOSS_BULLET()
{
    const bool lastBoss = bossLevel == 5;
    return Schedule(lastBoss ? 3.0f : 5.0f, lastBoss ? 200 : 100, RoutineNames::BulletCount_BOSS,
                    [this] { return BulletCount_BOSS(); });
}

Routine GameManager::BossSub1_BULLET()
{
    return Schedule(5.0f, 100, RoutineNames::BulletCount_BossSub[0], [this] { return BulletCount_BossSub(1); });
}

Routine GameManager::BossSub2_BULLET()
{
    return Schedule(5.0f, 100, RoutineNames::BulletCount_BossSub[1], [this] { return BulletCount_BossSub(2); });
}

// part runs from 1 to 5 and the name table from 0, hence the minus one. The lambda copies part
// because it is called long after this method has returned.
Routine GameManager::PG_BULLET(int part)
{
    return Schedule(3.0f, 100, RoutineNames::BulletCount_PG[static_cast<size_t>(part - 1)],
                    [this, part] { return BulletCount_PG(part); });
}

Routine GameManager::UFO_Beam_Count()
{
    return Schedule(8.0f, 100, "UFO_Beam", [this] { return UFO_Beam(); });
}

// Called anew for every burst, so the level, and with it the shooter, shot and pattern, is chosen
// at the burst's start. An empty routine means this burst fires nothing.
Routine GameManager::BulletCount_BOSS()
{
    bossLevel = SaveStore::ReadInt(Keys::BossLevel, 1);
    switch (bossLevel) {
    case 1:
    case 2:
        // The per-frame refresh may change bossLevel between volleys; anything
        // but 2 keeps to the first boss, as a missing key does.
        return Burst(
            5, true, [this] { return InPlay(bossLevel == 2 ? boss2 : boss1); },
            [this] {
                const bool second = bossLevel == 2;
                Volley(second ? Bullet_BOSS2 : Bullet_BOSS1, second ? boss2 : boss1, kPair);
            });
    case 3:
        return Burst(
            5, true, [this] { return InPlay(boss3); }, [this] { Volley(Bullet_BOSS3, boss3, kFour); });
    case 4:
    case 5: {
        // The main body holds its fire while an object tagged BossSub is found. This is asked once
        // per burst, so losing the last sub takes effect at the next burst.
        tagObjects_BossSub = engine().FindGameObjectsWithTag(Tags::BossSub);
        if (!tagObjects_BossSub.empty())
            return {};
        // The numbers cross here: level 4 fires from boss5, and level 5 from boss4_main.
        if (bossLevel == 4)
            return Burst(
                10, true, [this] { return InPlay(boss5); }, [this] { Volley(Bullet_BOSS3, boss5, kFourLow); });
        return Burst(
            5, true, [this] { return InPlay(boss4_main); }, [this] { Volley(Bullet_BOSS3, boss4_main, kFour); });
    }
    default:
        return {};
    }
}

// from refers to a member rather than a local, so the lambdas can still use it after this method
// returns.
Routine GameManager::BulletCount_BossSub(int sub)
{
    ObjectRef& from = sub == 1 ? boss4_sub1 : boss4_sub2;
    return Burst(
        5, true, [&from] { return InPlay(from); }, [this, &from] { Volley(Bullet_BOSS3, from, kPair); });
}

// The parts array is gone once this returns, but from is bound to the member behind the pointer
// and pattern to a namespace constant, so both references stay good for the whole burst.
Routine GameManager::BulletCount_PG(int part)
{
    ObjectRef* parts[] = {&pg1, &pg2, &pg3, &pg4, &pg5};
    if (part < 1 || part > 5)
        return {};
    ObjectRef& from = *parts[part - 1];
    const auto& pattern = part == 5 ? kPart5 : kPart;
    return Burst(
        5, true, [&from] { return InPlay(from); }, [this, &from, &pattern] { Volley(Bullet_BOSS3, from, pattern); });
}

Routine GameManager::UFO_Beam()
{
    return Burst(
        4, false, [this] { return InPlay(ufo3); }, [this] { Volley(UFO_Beam1, ufo3, kBeam); });
}

// Draws 0, 1 or 2 every 3 s, so about one draw in three starts a shower. Writing 0 to the store
// does not end this loop, since CountDownTimer reads the flag just once, before starting it.
Routine GameManager::MeteoController()
{
    int count = 0;
    do {
        co_await Wait(3.0f);
        if (engine().random().Range(0, 3) == 2) {
            StartRoutine("MeteoCount", MeteoCount());
            SaveStore::WriteInt(Keys::Meteo, 0);
        }
    } while (++count < 100);
}

Routine GameManager::MeteoCount()
{
    int count = 0;
    do {
        co_await Wait(1.0f);
        // The upper bound is excluded, so x is a whole number from -4 to 3.
        const int x = engine().random().Range(-4, 4);
        if (Meteo)
            engine().Instantiate(*Meteo, {static_cast<float>(x), 8, 0});
    } while (++count < 3);
}
