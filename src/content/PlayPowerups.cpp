#include "content/PlayContent.h"
#include "content/SceneKit.h"

#include "play/GameManager.h"
#include "vocab/Tags.h"
#include "powerups/Bullet.h"
#include "powerups/ItemBlock.h"
#include "powerups/Item_Button.h"
#include "powerups/Pickup.h"
#include "powerups/UseButton.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cstddef>

namespace {

/// The look of each item kind, indexed by BlockKind.
struct ItemLook
{
    const char* templateName;
    const char* pickupModel;
    const char* blockTexture;
    Color color;
};
constexpr ItemLook kLooks[] = {
    {},
    {"Item_Ball", "pickup_ball", "item_ball", {0.95f, 0.95f, 1, 1}},
    {"Item_BallUP", "pickup_speedup", "item_speedup", {1, 0.45f, 0.3f, 1}},
    {"Item_BallDW", "pickup_speeddown", "item_speeddown", {0.35f, 0.6f, 1, 1}},
    {"Item_Long", "pickup_long", "item_long", {0.3f, 0.9f, 0.5f, 1}},
    {"Item_Bullet", "pickup_shots", "item_shots", {1, 0.85f, 0.25f, 1}},
    {"Item_Life", "pickup_life", "item_life", {1, 0.4f, 0.65f, 1}},
};

const ItemLook& LookOf(BlockKind kind)
{
    return kLooks[static_cast<size_t>(kind)];
}

template <class P> GameObject& PickupTemplate(PlaySceneRefs& refs, BlockKind kind)
{
    const ItemLook& look = LookOf(kind);
    auto& t = refs.engine.CreateTemplate(look.templateName);
    t.SetTag(Tags::Pickup);
    auto& rb = t.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.boxSize = {0.7f, 0.7f};
    rb.isTrigger = true;
    rb.category = Layer::Pickup;
    rb.mask = Layer::All & ~Layer::Pickup;
    auto& r = t.AddComponent<Renderer>(look.pickupModel, look.color);
    r.size = {0.7f, 0.7f, 0.7f}; // a coin facing the player
    t.AddComponent<P>();
    refs.pickupTemplates[static_cast<size_t>(kind)] = &t;
    return t;
}

GameObject& ShotTemplate(Engine& e)
{
    auto& t = e.CreateTemplate("Bullet");
    t.SetTag(Tags::PlayerShot);
    auto& rb = t.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.boxSize = {0.15f, 0.5f};
    rb.bullet = true; // 20 units a second would tunnel through thin blocks
    rb.category = Layer::PlayerShot;
    rb.mask = Layer::All & ~(Layer::PlayerShot | Layer::Ball);
    auto& r = t.AddComponent<Renderer>("player_shot", Color{1, 0.95f, 0.5f, 1});
    r.size = {0.15f, 0.5f, 0.15f};
    t.AddComponent<Bullet>();
    return t;
}

/// One row of the item panel: the kind's name, its quantity label and its use button.
template <class U>
U& UseRow(Engine& e, GameObject& panel, int row, const char* caption, const char* labelName, const char* buttonName,
          Text*& label, Button*& button)
{
    const float y = 0.8f - 0.115f * static_cast<float>(row);
    kit::Localize(kit::Label(e, std::string(buttonName) + " Name", panel, RectTransform::At({0.3f, y}, {460, 110}), "",
                             54, TextAlign::Left),
                  caption);
    // The count is a few digits; the use button gets the room a long verb needs (ru "ПРИМЕНИТЬ").
    label = &kit::Label(e, labelName, panel, RectTransform::At({0.585f, y}, {90, 110}), "0", 60);
    button = &kit::ButtonWithCaption(e, buttonName, panel, RectTransform::At({0.805f, y}, {290, 110}), "",
                                     {0.2f, 0.6f, 0.35f, 1}, 44);
    kit::Localize(kit::CaptionOf(*button), "play.use");
    auto& use = button->gameObject().AddComponent<U>();
    button->onClick = [&use] { use.OnClick(); };
    return use;
}

void BuildItemPanel(PlaySceneRefs& refs, Item_Button& ib)
{
    Engine& e = refs.engine;
    auto& panel = kit::Panel(e, "Item_Panel", *refs.hud, RectTransform::At({0.5f, 0.52f}, {920, 1240}),
                             {0.1f, 0.13f, 0.3f, 0.95f});
    GameObject& p = panel.gameObject();
    kit::Localize(kit::Label(e, "Item_Panel Title", p, RectTransform::At({0.5f, 0.92f}, {800, 120}), "", 80),
                  "play.items");

    auto& longUse = UseRow<Long_Btn>(e, p, 0, "play.item.long", "Long_Q", "Long_Btn", ib.Long_Q, ib.LongBtn);
    longUse.longBtn = ib.LongBtn;
    longUse.longQ = ib.Long_Q;
    auto& upUse = UseRow<SPUP_Btn>(e, p, 1, "play.item.speedup", "SpUP_Q", "SPUP_Btn", ib.SpUP_Q, ib.SpeedUPBtn);
    upUse.SpeedUP_Btn = ib.SpeedUPBtn;
    upUse.spUPQ = ib.SpUP_Q;
    auto& dwUse = UseRow<SPDW_Btn>(e, p, 2, "play.item.speeddown", "SpDW_Q", "SPDW_Btn", ib.SpDW_Q, ib.SpeedDWBtn);
    dwUse.SpeedDW_Btn = ib.SpeedDWBtn;
    dwUse.spDWQ = ib.SpDW_Q;
    auto& shotUse = UseRow<Bullet_Btn>(e, p, 3, "play.item.shots", "Bullet_Q", "Bullet_Btn", ib.Bullet_Q, ib.BulletBtn);
    shotUse.Bullet_btn = ib.BulletBtn;
    shotUse.bulletQ = ib.Bullet_Q;
    auto& ballUse =
        UseRow<AddBall_Btn>(e, p, 4, "play.item.extraball", "AddBall_Q", "AddBall_Btn", ib.AddBall_Q, ib.AddBallBtn);
    ballUse.AddBallBtn = ib.AddBallBtn;
    ballUse.addBallQ = ib.AddBall_Q;
    auto& hpUse = UseRow<HPBtn>(e, p, 5, "play.item.life", "HP_Q", "HPBtn", ib.HP_Q, ib.HPBtn);
    hpUse.hpBtn = ib.HPBtn;
    hpUse.hpQ = ib.HP_Q;

    auto& close = kit::ButtonWithCaption(e, "Item_Close", p, RectTransform::At({0.5f, 0.07f}, {440, 120}), "CLOSE",
                                         {0.3f, 0.35f, 0.5f, 1}, 54);
    kit::Localize(kit::CaptionOf(close), "play.close");
    close.onClick = [&ib] { ib.OnClick(); };

    if (kit::RightToLeft(e))
        kit::MirrorForRightToLeft(p); // its rows read from the right; the item button keeps its corner
    ib.Item_Panel = ObjectRef(p);
    p.SetActive(false);
}

} // namespace

void BuildPowerups(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    GameManager& gm = *refs.gameManager;

    gm.Item_Ball = ObjectRef(PickupTemplate<Item_ball>(refs, BlockKind::ItemBall));
    gm.Item_BallUP = ObjectRef(PickupTemplate<Item_BallUP>(refs, BlockKind::ItemSpeedUP));
    gm.Item_BallDW = ObjectRef(PickupTemplate<Item_speedDW>(refs, BlockKind::ItemSpeedDW));
    gm.Item_Long = ObjectRef(PickupTemplate<Item_Long>(refs, BlockKind::ItemLong));
    gm.Item_Bullet = ObjectRef(PickupTemplate<Item_Bullet>(refs, BlockKind::ItemBullet));
    PickupTemplate<ItemLife>(refs, BlockKind::ItemLife); // only item blocks drop lives
    gm.Bullet = ObjectRef(ShotTemplate(e));

    // Bottom right, between the steering slider (24 to 154 from the bottom)
    // and the field's frame (from 300 up), beside the hit-point gauge; mirrored
    // to the left for a left thumb.
    RectTransform rect = SaveStore::ReadInt(Keys::LeftHanded, 0) == 1 ? kit::Corner({0, 0}, {48, 164}, {320, 274})
                                                                      : kit::Corner({1, 0}, {-320, 164}, {-48, 274});
    auto& button = kit::ButtonWithCaption(e, "Item_Button", *refs.hud, rect, "ITEM", {0.85f, 0.5f, 0.15f, 1}, 60);
    kit::Localize(kit::CaptionOf(button), "play.item");
    GameObject& b = button.gameObject();
    b.SetTag(Tags::Item); // the clear hides it
    auto& ib = b.AddComponent<Item_Button>();
    ib.ItemButton = &button;
    button.onClick = [&ib] { ib.OnClick(); };
    BuildItemPanel(refs, ib);

    gm.Item_Button = ObjectRef(b);
    gm.Item_Panel = ib.Item_Panel;
}

namespace {
template <class B> void AddItemBlock(GameObject& block, int hp, ObjectRef B::*field, GameObject* pickup)
{
    auto& ib = block.AddComponent<B>();
    ib.HP = static_cast<int8_t>(hp);
    ib.*field = ObjectRef(pickup);
}
} // namespace

void MakeItemBlock(PlaySceneRefs& refs, GameObject& block, BlockKind kind, int hp)
{
    GameObject* pickup = refs.pickupTemplates[static_cast<size_t>(kind)];
    switch (kind) {
    case BlockKind::ItemBall:
        block.SetTag(Tags::Item_Ball);
        AddItemBlock(block, hp, &ItemBallTag::Item_Ball, pickup);
        break;
    case BlockKind::ItemSpeedUP:
        block.SetTag(Tags::Item_SpeedUP);
        AddItemBlock(block, hp, &ItemBallSpeedUPTag::Item_BallUP, pickup);
        break;
    case BlockKind::ItemSpeedDW:
        block.SetTag(Tags::Item_SpeedDW);
        AddItemBlock(block, hp, &ItemSpeedDWTag::Item_BallDW, pickup);
        break;
    case BlockKind::ItemLong:
        block.SetTag(Tags::Item_Long);
        AddItemBlock(block, hp, &ItemPlayerLongTag::Item_Long, pickup);
        break;
    case BlockKind::ItemBullet:
        block.SetTag(Tags::Item_Bullet);
        AddItemBlock(block, hp, &ItemBulletTag::Item_Bullet, pickup);
        break;
    case BlockKind::ItemLife:
        block.SetTag(Tags::Item_Life);
        AddItemBlock(block, hp, &ItemLifeTag::Item_Life, pickup);
        break;
    case BlockKind::Plain:
        return;
    }
    if (auto* r = block.GetComponent<Renderer>())
        r->mainTexture = {LookOf(kind).blockTexture};
}
