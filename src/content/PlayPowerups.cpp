#include "content/PlayContent.h"
#include "content/SceneKit.h"

#include "play/GameManager.h"
#include "vocab/Tags.h"
#include "powerups/Bullet.h"
#include "powerups/ItemBlock.h"
#include "powerups/ItemShopLink.h"
#include "powerups/Item_Button.h"
#include "powerups/Pickup.h"
#include "powerups/UseButton.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <cstddef>

namespace {

template <class P> GameObject& PickupTemplate(PlaySceneRefs& refs, ItemKind kind)
{
    const ItemKindInfo& item = ItemKinds::Of(kind);
    auto& t = refs.engine.CreateTemplate(item.pickupName);
    t.SetTag(Tags::Pickup);
    auto& rb = t.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.boxSize = {0.7f, 0.7f};
    rb.isTrigger = true;
    rb.category = Layer::Pickup;
    rb.mask = Layer::All & ~Layer::Pickup;
    auto& r = t.AddComponent<Renderer>(item.pickupModel, item.tint);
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
    // Enemy shots stay in the mask, so a shot can meet a falling hazard; the ball's own mask
    // leaves out player shots in turn.
    rb.mask = Layer::All & ~(Layer::PlayerShot | Layer::Ball);
    auto& r = t.AddComponent<Renderer>("player_shot", Color{1, 0.95f, 0.5f, 1});
    r.size = {0.15f, 0.5f, 0.15f};
    t.AddComponent<Bullet>();
    return t;
}

/// One row of the item panel, in the table's order: the kind's picture as the shop shows it, its name, its
/// quantity label and its use button.
template <class U> void UseRow(Engine& e, GameObject& panel, Item_Button& ib, ItemKind kind)
{
    const ItemKindInfo& item = ItemKinds::Of(kind);
    const float y = 0.8f - 0.115f * static_cast<float>(kind);
    // Shares of the panel's width, which a narrow safe area narrows: the name, its count (a few digits) and
    // the use button with the room a long verb needs (ru "ПРИМЕНИТЬ").
    const auto column = [y](float from, float to, float height) {
        RectTransform r = RectTransform::At({0, y}, {0, height});
        r.anchorMin.x = from;
        r.anchorMax.x = to;
        return r;
    };
    // The kind's picture at the start of its name's share.
    RectTransform iconRect = column(0.03f, 0.03f, 84);
    iconRect.offsetMax.x = 84;
    Image& icon = kit::Panel(e, std::string(item.useButton) + " Icon", panel, iconRect, {1, 1, 1, 1});
    icon.sprite = item.pickupModel;
    icon.gameObject().lookOnly = true;
    // The name on one line, as wide as the longest (pt "RAQUETE LONGA") needs on a full-width panel; a
    // narrower one shrinks it.
    RectTransform nameRect = column(0.03f, 0.567f, 110);
    nameRect.offsetMin.x = 100;
    Text& name = kit::Label(e, std::string(item.useButton) + " Name", panel, nameRect, "", 46, TextAlign::Left);
    name.oneLine = true;
    kit::Localize(name, item.panelText);
    Item_Button::KindFields fields = ib.Fields(kind);
    fields.quantity = &kit::Label(e, item.useLabel, panel, column(0.572f, 0.642f, 110), "0", 56);
    fields.quantity->oneLine = true;
    fields.button =
        &kit::ButtonWithCaption(e, item.useButton, panel, column(0.645f, 0.965f, 132), "", {0.2f, 0.6f, 0.35f, 1}, 44);
    kit::Localize(kit::CaptionOf(*fields.button), "play.use");
    kit::OnClick<U>(*fields.button).Bind(fields.button, fields.quantity);
}

void BuildItemPanel(PlaySceneRefs& refs, Item_Button& ib)
{
    Engine& e = refs.engine;
    auto& panel = kit::Panel(e, "Item_Panel", *refs.hud, RectTransform::Across(0.52f, {920, 1240}, 20),
                             {0.1f, 0.13f, 0.3f, 0.95f});
    GameObject& p = panel.gameObject();
    kit::Localize(kit::Label(e, "Item_Panel Title", p, RectTransform::Across(0.92f, {800, 120}, 40), "", 80),
                  "play.items");

    UseRow<Long_Btn>(e, p, ib, ItemKind::Long);
    UseRow<SPUP_Btn>(e, p, ib, ItemKind::SpeedUP);
    UseRow<SPDW_Btn>(e, p, ib, ItemKind::SpeedDW);
    UseRow<Bullet_Btn>(e, p, ib, ItemKind::Bullet);
    UseRow<AddBall_Btn>(e, p, ib, ItemKind::AddBall);
    UseRow<HPBtn>(e, p, ib, ItemKind::HP);

    auto& close = kit::ButtonWithCaption(e, "Item_Close", p, RectTransform::At({0.5f, 0.07f}, {440, 132}), "CLOSE",
                                         {0.3f, 0.35f, 0.5f, 1}, 54);
    kit::Localize(kit::CaptionOf(close), "play.close");
    kit::OnClick(close, ib);

    // With nothing owned, a way to the shop beside CLOSE, and what going there costs. The two share the
    // panel's width, which a narrow safe area narrows.
    RectTransform shopRect = RectTransform::At({0, 0.07f}, {0, 132});
    shopRect.anchorMin.x = 0.515f;
    shopRect.anchorMax.x = 0.97f;
    auto& shop = kit::ButtonWithCaption(e, "Item_Shop", p, shopRect, "SHOP", {0.85f, 0.52f, 0.15f, 1}, 50);
    kit::Localize(kit::CaptionOf(shop), "play.toshop");
    auto& note = kit::Label(e, "Item_ShopNote", p, RectTransform::Across(0.148f, {860, 56}, 30), "", 30,
                            TextAlign::Center, {0.8f, 0.84f, 0.95f, 1});
    note.capitals = true; // as every other text of the panel
    kit::Localize(note, "play.toshop.note");
    auto& link = ib.gameObject().AddComponent<ItemShopLink>();
    link.Item_Panel = ObjectRef(p);
    link.shopBtn = ObjectRef(shop.gameObject());
    link.note = ObjectRef(note.gameObject());
    link.closeRect = close.gameObject().GetComponent<RectTransform>();
    kit::OnClick(shop, link);
    // Drawn additions, apart from the stage's state: recorded runs replay to the same hashes.
    shop.gameObject().lookOnly = note.gameObject().lookOnly = true;
    shop.gameObject().SetActive(false);
    note.gameObject().SetActive(false);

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

    gm.Item_Ball = ObjectRef(PickupTemplate<Item_ball>(refs, ItemKind::AddBall));
    gm.Item_BallUP = ObjectRef(PickupTemplate<Item_BallUP>(refs, ItemKind::SpeedUP));
    gm.Item_BallDW = ObjectRef(PickupTemplate<Item_speedDW>(refs, ItemKind::SpeedDW));
    gm.Item_Long = ObjectRef(PickupTemplate<Item_Long>(refs, ItemKind::Long));
    gm.Item_Bullet = ObjectRef(PickupTemplate<Item_Bullet>(refs, ItemKind::Bullet));
    PickupTemplate<ItemLife>(refs, ItemKind::HP); // only item blocks drop lives
    gm.Bullet = ObjectRef(ShotTemplate(e));

    // Bottom right, between the steering slider (24 to 156 from the bottom)
    // and the field's frame (from 294 up), beside the hit-point gauge; mirrored
    // to the left for a left thumb.
    RectTransform rect = SaveStore::ReadInt(Keys::LeftHanded, 0) == 1 ? kit::Corner({0, 0}, {48, 160}, {320, 292})
                                                                      : kit::Corner({1, 0}, {-320, 160}, {-48, 292});
    auto& button = kit::ButtonWithCaption(e, "Item_Button", *refs.hud, rect, "ITEM", {0.85f, 0.5f, 0.15f, 1}, 60);
    kit::Localize(kit::CaptionOf(button), "play.item");
    GameObject& b = button.gameObject();
    b.SetTag(Tags::Item); // the clear hides it
    auto& ib = b.AddComponent<Item_Button>();
    ib.ItemButton = &button;
    kit::OnClick(button, ib);
    BuildItemPanel(refs, ib);

    gm.Item_Button = ObjectRef(b);
    gm.Item_Panel = ib.Item_Panel;
}

namespace {
ItemBlock& AddItemBlock(GameObject& block, ItemKind kind)
{
    switch (kind) {
    case ItemKind::Long:
        return block.AddComponent<ItemPlayerLongTag>();
    case ItemKind::SpeedUP:
        return block.AddComponent<ItemBallSpeedUPTag>();
    case ItemKind::SpeedDW:
        return block.AddComponent<ItemSpeedDWTag>();
    case ItemKind::Bullet:
        return block.AddComponent<ItemBulletTag>();
    case ItemKind::AddBall:
        return block.AddComponent<ItemBallTag>();
    case ItemKind::HP:
        break;
    }
    return block.AddComponent<ItemLifeTag>();
}
} // namespace

void MakeItemBlock(PlaySceneRefs& refs, GameObject& block, BlockKind kind, int hp)
{
    if (kind == BlockKind::Plain)
        return;
    const ItemKindInfo& item = ItemKinds::Of(ItemOf(kind));
    block.SetTag(item.blockTag);
    auto& ib = AddItemBlock(block, item.kind);
    ib.HP = static_cast<int8_t>(hp);
    ib.SetPickupTemplate(ObjectRef(refs.pickupTemplates[static_cast<size_t>(item.kind)]));
    if (auto* r = block.GetComponent<Renderer>())
        r->mainTexture = {item.blockPicture};
}
