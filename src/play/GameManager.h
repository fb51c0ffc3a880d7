#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

/// Runs one stage: preparation, the start countdown, the stage timer, the
/// labels, and the named routines that signals and bosses start. Other
/// objects stop its routines by name through the object "GameManager".
class GameManager final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    void Coin();
    /// Reads the shot boost level and sets the volley count of a series.
    void BulletLevel();
    /// One boss-stage pickup drop, chosen by the number of balls in play.
    void ItemSerect();

    // Templates
    ObjectRef Ball;
    ObjectRef Item_Ball, Item_BallUP, Item_BallDW, Item_Long, Item_Bullet;
    ObjectRef Bullet;
    ObjectRef Bullet_BOSS1, Bullet_BOSS2, Bullet_BOSS3, UFO_Beam1, Meteo;

    ObjectRef Item_Button; ///< the item button's object
    ObjectRef Item_Panel;
    Text* timerText = nullptr;
    Text* timer = nullptr;
    Text* lifeText = nullptr;
    Text* coin = nullptr;

    // Spawn points: the objects whose current positions are read at every volley
    ObjectRef boss1, boss2, boss3, boss4_sub1, boss4_sub2, boss4_main, boss5, pg1, pg2, pg3, pg4, pg5, ufo3, player;
    Vector3 offset1, offset2, offset3, offset4;
    Vector3 boss_offset1, boss_offset2, boss_offset3, boss_offset4;

    std::vector<GameObject*> tagObjects_boss, tagObjects_BossSub, tagObjects_ball;
    int ball_Activ = 0;
    int bullet_Activ = 0;
    int countUP = 0;
    int life = 0;
    bool item_random = false;
    int gameOver = 0, retry = 0, clear = 0;
    float second = 0;
    int timeput = 0;
    bool timerStart = false;
    int bulletLevel = 0;
    int validTime = 0;
    int bossLevel = 0;
    int meteo = 0;

private:
    Routine CountDownTimer();
    Routine BallCount();

    // Paddle shots and boss-stage drops
    Routine BulletCount();
    Routine ItemController();

    // Enemy fire: schedules start bursts by name
    Routine BOSS_BULLET();
    Routine BossSub1_BULLET();
    Routine BossSub2_BULLET();
    Routine PG_BULLET(int part);
    Routine UFO_Beam_Count();
    Routine BulletCount_BOSS();
    Routine BulletCount_BossSub(int sub);
    Routine BulletCount_PG(int part);
    Routine UFO_Beam();

    // Meteors
    Routine MeteoController();
    Routine MeteoCount();

    void StartFireSchedules();
    void StartUfoBeams();
    void StartMeteors();

    /// Every `period` seconds starts the burst `burst`, `bursts` times; ends right after the last.
    Routine Schedule(float period, int bursts, std::string burst, std::function<Routine()> make);
    /// `volleys` volleys 0.2 s apart, each after the enemy-shot sound when `sound` is set; ends
    /// silently as soon as `inPlay` (the firing enemy is still there) fails.
    Routine Burst(int volleys, bool sound, std::function<bool()> inPlay, std::function<void()> volley);
    /// Writes the pattern into the boss offsets, then clones `shot` at each from `from`'s current position.
    void Volley(const ObjectRef& shot, const ObjectRef& from, std::span<const Vector3> pattern);
};
