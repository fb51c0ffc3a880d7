#include "content/PlayContent.h"
#include "content/SceneKit.h"

#include "enemies/EnemyHP.h"
#include "enemies/EnemyMotion.h"
#include "enemies/PlayerHP.h"
#include "enemies/Projectiles.h"
#include "play/GameManager.h"
#include "play/LevelController.h"
#include "vocab/Tags.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <string>

namespace {

// Hit points per enemy, for a boss fight of one to three minutes (about two
// at the median) when the ball stays in play. A ball sent every way off the
// paddle hits a single boss 15-20 times a minute once its blocks thin out,
// the stage-40 main body 8-10 and each of its parts 5-8 while they shield
// it, each stage-50 sub-boss 8-12; the stage-50 main body, firing every 3 s,
// costs the most retries. The BossFight tests replay these fights.
constexpr int kBoss1HP = 30;
constexpr int kBoss2HP = 35;
constexpr int kBoss3HP = 30;
constexpr int kBoss5HP = 20;
constexpr int kPartHP = 10;
constexpr int kBoss4MainHP = 12;
constexpr int kBoss4SubHP = 10;

// Hazards pass through each other, the balls, the enemies that drop them and
// the pickups; they meet the paddle, the walls, the blocks and paddle shots.
constexpr uint16_t kHazardMask = Layer::All & ~(Layer::EnemyShot | Layer::Ball | Layer::Enemy | Layer::Pickup);

GameObject& Enemy(Engine& e, const std::string& name, const char* tag, Vector3 at, Vector2 size, const char* model,
                  Color color, GameObject* parent = nullptr)
{
    return kit::WorldBox(e, name, tag, at, size, model, color, Layer::Enemy, BodyType::Kinematic, parent);
}

void Patrol(GameObject& o, Vector3 reach, float period, float phase = 0)
{
    auto& m = o.AddComponent<EnemyMotion>();
    m.reach = reach;
    m.period = period;
    m.phase = phase;
}

/// A world-space bar just above its boss, on an object of its own so that it can be hidden alone.
Gauge& BossGauge(Engine& e, GameObject& boss)
{
    auto& o = e.CreateObject(boss.name + " HP", &boss);
    const float top = boss.GetComponent<RigidBody>()->boxSize.y / 2;
    o.transform().SetPosition(boss.transform().position() + Vector3{0, top + 0.35f, 0});
    auto& g = o.AddComponent<Gauge>();
    g.color = {0.95f, 0.3f, 0.25f, 1};
    return g;
}

template <class HP> HP& AddHitPoints(GameObject& enemy, int hp)
{
    auto& c = enemy.AddComponent<HP>();
    c.BOSS = ObjectRef(enemy);
    c.enemyHP = hp;
    return c;
}

EnemyHP& MainBody(Engine& e, GameObject& boss, int hp)
{
    auto& c = AddHitPoints<EnemyHP>(boss, hp);
    c.slider = &BossGauge(e, boss);
    c.BOSS_Object = ObjectRef(c.slider->gameObject());
    return c;
}

template <class Behaviour>
GameObject& Hazard(Engine& e, const char* name, const char* tag, ShapeType shape, Vector2 size, const char* model,
                   Color color)
{
    auto& t = e.CreateTemplate(name);
    t.SetTag(tag);
    auto& rb = t.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = shape;
    rb.boxSize = size;
    rb.radius = size.x / 2;
    rb.category = Layer::EnemyShot;
    rb.mask = kHazardMask;
    auto& r = t.AddComponent<Renderer>(model, color);
    r.size = {size.x, size.y, size.x};
    t.AddComponent<Behaviour>();
    return t;
}

void BuildTemplates(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    GameManager& gm = *refs.gameManager;
    const Vector2 shot{0.3f, 0.3f};
    gm.Bullet_BOSS1 = ObjectRef(Hazard<Bullet_BOSS1>(e, "Bullet_BOSS1", Tags::Bullet, ShapeType::Circle, shot,
                                                     "enemy_shot", {1, 0.6f, 0.15f, 1}));
    gm.Bullet_BOSS2 = ObjectRef(Hazard<Bullet_BOSS1>(e, "Bullet_BOSS2", Tags::Bullet, ShapeType::Circle, shot,
                                                     "enemy_shot", {0.9f, 0.25f, 0.9f, 1}));
    gm.Bullet_BOSS3 = ObjectRef(Hazard<Bullet_BOSS1>(e, "Bullet_BOSS3", Tags::Bullet, ShapeType::Circle, shot,
                                                     "enemy_shot", {1, 0.2f, 0.2f, 1}));
    gm.UFO_Beam1 = ObjectRef(
        Hazard<UFO_beam>(e, "UFO_Beam1", Tags::UfoBeam, ShapeType::Box, {0.2f, 0.7f}, "beam", {0.4f, 1, 0.6f, 1}));
    gm.Meteo = ObjectRef(
        Hazard<meteo>(e, "Meteo", Tags::Meteo, ShapeType::Circle, {0.7f, 0.7f}, "meteor", {0.6f, 0.45f, 0.35f, 1}));
}

// Every enemy keeps above y 4.5 (the blocks' rows on boss stages) and, with
// its widest shot pattern, inside x -5.5 … 5.5 at the ends of its patrol.
// Gaps between an enemy and a wall or another enemy are either too narrow
// for the ball (0.4 across) at all times or at least 0.6 wide: a gap that
// closes on the ball pins it there, bouncing a hit out of the enemy every frame.

void BuildBosses(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    GameManager& gm = *refs.gameManager;
    LevelController& lc = *refs.levelController;

    auto& boss1 = Enemy(e, "BOSS1", Tags::BOSS, {0, 7, 0}, {2.2f, 1.2f}, "boss1", {0.85f, 0.45f, 0.2f, 1});
    MainBody(e, boss1, kBoss1HP);
    Patrol(boss1, {3.4f, 0, 0}, 7);
    lc.BOSS1 = gm.boss1 = ObjectRef(boss1);

    auto& boss2 = Enemy(e, "BOSS2", Tags::BOSS, {0, 7, 0}, {2.4f, 1.3f}, "boss2", {0.6f, 0.3f, 0.85f, 1});
    MainBody(e, boss2, kBoss2HP);
    Patrol(boss2, {3.6f, 0, 0}, 5.5f);
    lc.BOSS2 = gm.boss2 = ObjectRef(boss2);

    auto& boss3 = Enemy(e, "BOSS3", Tags::BOSS, {0, 7.1f, 0}, {2.8f, 1.4f}, "boss3", {0.8f, 0.2f, 0.25f, 1});
    MainBody(e, boss3, kBoss3HP);
    Patrol(boss3, {3.2f, 0, 0}, 8);
    lc.BOSS3 = gm.boss3 = ObjectRef(boss3);

    // Stage 40: the main body with its five parts in an arc below and beside
    // it; the parts are its children, so they move with it and go with it.
    auto& boss5 = Enemy(e, "BOSS5", Tags::BOSS, {0, 7.3f, 0}, {2.4f, 1.2f}, "boss5", {0.3f, 0.55f, 0.8f, 1});
    MainBody(e, boss5, kBoss5HP);
    Patrol(boss5, {0.9f, 0, 0}, 9);
    lc.BOSS5 = gm.boss5 = ObjectRef(boss5);
    const Vector3 partAt[] = {{-3.3f, 6.6f, 0}, {-2.1f, 5.5f, 0}, {0, 5.2f, 0}, {2.1f, 5.5f, 0}, {3.3f, 6.6f, 0}};
    ObjectRef* partRefs[] = {&gm.pg1, &gm.pg2, &gm.pg3, &gm.pg4, &gm.pg5};
    for (int n = 1; n <= 5; ++n) {
        auto& part = Enemy(e, "PG" + std::to_string(n), Tags::BossSub, partAt[n - 1], {0.9f, 0.9f}, "pg",
                           {0.45f, 0.75f, 0.9f, 1}, &boss5);
        switch (n) {
        case 1:
            AddHitPoints<PG1HP>(part, kPartHP);
            break;
        case 2:
            AddHitPoints<PG2HP>(part, kPartHP);
            break;
        case 3:
            AddHitPoints<PG3HP>(part, kPartHP);
            break;
        case 4:
            AddHitPoints<PG4HP>(part, kPartHP);
            break;
        default:
            AddHitPoints<PG5HP>(part, kPartHP);
            break;
        }
        *partRefs[n - 1] = ObjectRef(part);
    }

    // Stage 50: the main body between two sub-bosses that bob on their own.
    auto& main = Enemy(e, "BOSS4_main", Tags::BOSS, {0, 7.3f, 0}, {3, 1.4f}, "boss4_main", {0.55f, 0.2f, 0.6f, 1});
    main.AddComponent<Animator>();
    auto& mainHP = AddHitPoints<Boss4HP>(main, kBoss4MainHP);
    mainHP.slider = &BossGauge(e, main);
    Patrol(main, {1.4f, 0, 0}, 10);
    lc.BOSS4_main = gm.boss4_main = ObjectRef(main);

    auto& sub1 =
        Enemy(e, "BOSS4_sub1", Tags::BossSub, {-4.2f, 6, 0}, {1.3f, 0.9f}, "boss4_sub", {0.7f, 0.35f, 0.7f, 1});
    AddHitPoints<Boss4Sub1HP>(sub1, kBoss4SubHP).slider = &BossGauge(e, sub1);
    Patrol(sub1, {0, 0.6f, 0}, 4);
    lc.BOSS4_sub1 = gm.boss4_sub1 = ObjectRef(sub1);

    auto& sub2 = Enemy(e, "BOSS4_sub2", Tags::BossSub, {4.2f, 6, 0}, {1.3f, 0.9f}, "boss4_sub", {0.7f, 0.35f, 0.7f, 1});
    AddHitPoints<Boss4Sub2HP>(sub2, kBoss4SubHP).slider = &BossGauge(e, sub2);
    Patrol(sub2, {0, 0.6f, 0}, 4, 0.5f);
    lc.BOSS4_sub2 = gm.boss4_sub2 = ObjectRef(sub2);

    for (GameObject* o : {&boss1, &boss2, &boss3, &boss5, &main, &sub1, &sub2})
        o->SetActive(false);
}

// The UFOs cruise between the top rows and the top wall; on the boss stages
// they sit too close above the bosses for the ball to pass between.
void BuildUfos(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    LevelController& lc = *refs.levelController;
    const struct
    {
        const char* name;
        ObjectRef* field;
        float reach, period, phase;
    } ufos[] = {
        {"UFO1", &lc.UFO1, 4.2f, 9, 0},
        {"UFO2", &lc.UFO2, 4.2f, 6, 0.5f},
        {"UFO3", &lc.UFO3, 4.2f, 7, 0.25f},
    };
    for (const auto& u : ufos) {
        auto& ufo = Enemy(e, u.name, Tags::UFO, {0, 8.4f, 0}, {1.4f, 0.5f}, "ufo", {0.6f, 0.85f, 0.6f, 1});
        Patrol(ufo, {u.reach, 0, 0}, u.period, u.phase);
        *u.field = ObjectRef(ufo);
        ufo.SetActive(false);
    }
    refs.gameManager->ufo3 = lc.UFO3;
}

void BuildPaddleHitPoints(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    // Just above the steering slider, where the thumb already is, left of
    // the item button, with a heart and "HP" saying what it counts.
    GameObject& hud = *refs.hud;
    // A left-handed layout puts the item button on the left: the gauge moves to the right.
    const bool mirrored = SaveStore::ReadInt(Keys::LeftHanded, 0) == 1;
    auto place = [mirrored](float x0, float y0, float x1, float y1) {
        return mirrored ? kit::Corner({1, 0}, {-x1, y0}, {-x0, y1}) : kit::Corner({0, 0}, {x0, y0}, {x1, y1});
    };
    kit::Panel(e, "HPGauge Icon", hud, place(44, 197, 104, 257), {1, 1, 1, 1}).sprite = "icon_heart";
    kit::Localize(kit::Label(e, "HPGauge Label", hud, place(108, 197, 190, 257), "", 44,
                             mirrored ? TextAlign::Right : TextAlign::Left, {1, 0.75f, 0.8f, 1}),
                  "play.hp");
    // The bar stretches with the HUD and always ends 40 short of the item
    // button (320 wide from the other side), however narrow the safe area leaves it.
    RectTransform barRect;
    barRect.anchorMax.y = 0;
    barRect.offsetMin = {mirrored ? 360.0f : 196.0f, 213};
    barRect.offsetMax = {mirrored ? -196.0f : -360.0f, 241};
    auto& bar = kit::UiObject(e, "HPGauge", hud, barRect);
    auto& gauge = bar.AddComponent<Gauge>();
    gauge.color = {0.3f, 0.9f, 0.4f, 1};

    auto& hp = refs.player->AddComponent<PlayerHP>();
    hp.slider = &gauge;
    hp.lifeText = refs.lifeText;
}

} // namespace

void BuildEnemies(PlaySceneRefs& refs)
{
    BuildTemplates(refs);
    BuildBosses(refs);
    BuildUfos(refs);
    BuildPaddleHitPoints(refs);
}
