#include "content/HowToPictures.h"

#include "content/SceneKit.h"
#include "vocab/ItemKinds.h"

#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr Color kGold{1, 0.86f, 0.3f, 1};

/// A rectangle inside a how-to picture, from its bottom-left corner (canvas units).
RectTransform InPicture(float x, float y, float width, float height)
{
    return kit::Corner({0, 0}, {x, y}, {x + width, y + height});
}

/// A picture's paddle, as the field draws it: cyan, rounded (see-through for a ghost of where it was).
void PicturePaddle(Engine& e, const std::string& name, GameObject& picture, float x, float y, float alpha = 1)
{
    kit::Panel(e, name, picture, InPicture(x, y, 120, 24), {0.3f, 0.85f, 0.95f, alpha}).raycastTarget = false;
}

void PictureSprite(Engine& e, const std::string& name, GameObject& picture, const RectTransform& rect,
                   const char* sprite, Color color = {1, 1, 1, 1})
{
    Image& image = kit::Panel(e, name, picture, rect, color);
    image.sprite = sprite;
    image.raycastTarget = false;
}

/// A button as the game draws it, for looking at only: a panel with its caption (no press to take).
void PictureButton(Engine& e, const std::string& name, GameObject& picture, const RectTransform& rect, Color color,
                   std::string_view captionId, float size)
{
    Image& face = kit::Panel(e, name, picture, rect, color);
    face.raycastTarget = false;
    kit::Localize(kit::Label(e, name + " Text", face.gameObject(), RectTransform{}, "", size), captionId);
}

} // namespace

void SteerPicture(Engine& e, GameObject& p)
{
    for (int i = 0; i < 4; ++i)
        PictureSprite(e, "HowToBlock" + std::to_string(i), p, InPicture(24 + 76.0f * i, 196, 68, 34),
                      i % 2 ? "block_hp2" : "block_hp1");
    PictureSprite(e, "HowToBall", p, InPicture(196, 128, 30, 30), "icon_ball");
    PicturePaddle(e, "HowToPaddleWas", p, 40, 84, 0.22f);
    PicturePaddle(e, "HowToPaddleWas2", p, 80, 84, 0.45f);
    PicturePaddle(e, "HowToPaddle", p, 130, 84);
    kit::Panel(e, "HowToStrip", p, InPicture(24, 20, 292, 22), {0.14f, 0.17f, 0.3f, 1}).raycastTarget = false;
    PictureSprite(e, "HowToKnob", p, InPicture(172, 12, 38, 38), "icon_ball", {0.35f, 0.75f, 1, 1});
    PictureSprite(e, "HowToHand", p, InPicture(176, -16, 74, 74), "icon_hand");
}

void PickupsPicture(Engine& e, GameObject& p)
{
    PictureSprite(e, "HowToItemBlock", p, InPicture(30, 190, 92, 46), ItemKinds::All[0].blockPicture);
    const float falling[][2] = {{70, 130}, {150, 168}, {215, 100}};
    for (size_t i = 0; i < std::size(falling); ++i)
        PictureSprite(e, "HowToPickup" + std::to_string(i), p, InPicture(falling[i][0], falling[i][1], 56, 56),
                      ItemKinds::All[i + 1].pickupModel);
    PicturePaddle(e, "HowToCatcher", p, 180, 30);
    PictureSprite(e, "HowToCoin", p, InPicture(250, 62, 34, 34), "icon_coin");
    kit::Label(e, "HowToCoins", p, InPicture(280, 58, 60, 42), "+10", 30, TextAlign::Left, kGold);
}

void ItemsPicture(Engine& e, GameObject& p)
{
    PictureButton(e, "HowToItemButton", p, InPicture(14, 24, 108, 64), {0.85f, 0.52f, 0.15f, 1}, "play.item", 24);
    Image& panel = kit::Panel(e, "HowToItemPanel", p, InPicture(136, 14, 190, 222), {0.16f, 0.2f, 0.42f, 1});
    panel.raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        const float y = 160 - 70.0f * i;
        PictureSprite(e, "HowToOwned" + std::to_string(i), panel.gameObject(), InPicture(10, y, 50, 50),
                      ItemKinds::All[static_cast<size_t>(i * 2)].pickupModel);
        PictureButton(e, "HowToUse" + std::to_string(i), panel.gameObject(), InPicture(64, y + 5, 120, 42),
                      {0.2f, 0.62f, 0.35f, 1}, "play.use", 18);
    }
}

void FirePicture(Engine& e, GameObject& p)
{
    PictureSprite(e, "HowToBoss", p, InPicture(128, 160, 84, 84), "icon_boss");
    const float shots[][2] = {{158, 126}, {166, 98}, {174, 70}};
    for (size_t i = 0; i < std::size(shots); ++i)
        PictureSprite(e, "HowToShot" + std::to_string(i), p, InPicture(shots[i][0], shots[i][1], 22, 22), "icon_ball",
                      {1, 0.6f, 0.15f, 1});
    PicturePaddle(e, "HowToHitPaddle", p, 120, 44);
    PictureSprite(e, "HowToHeart", p, InPicture(16, 6, 30, 30), "icon_heart");
    auto& gauge = kit::UiObject(e, "HowToHP", p, InPicture(54, 10, 270, 22)).AddComponent<Gauge>();
    gauge.maxValue = 50;
    gauge.value = 18;
    gauge.color = {0.3f, 0.9f, 0.4f, 1};
}
