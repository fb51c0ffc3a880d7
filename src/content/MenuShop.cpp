#include "content/MenuShop.h"

#include "content/MenuKit.h"
#include "content/SceneKit.h"
#include "content/TextTable.h"
#include "menu/BuyBtn.h"
#include "menu/ShopRowNote.h"
#include "menu/ShopTitle.h"
#include "menu/ShopToast.h"
#include "vocab/ItemKinds.h"

#include <array>
#include <string>

using namespace menukit;

namespace {

// Prices charged per item, in the item table's order. The four boostable rows agree with the labels the
// item shop writes (500, 500, 500, 1000); an extra ball and a life are worth more.
constexpr std::array<int, kItemKindCount> kItemPrices = {500, 500, 500, 1000, 1000, 1500};
constexpr int PriceOf(ItemKind kind)
{
    return kItemPrices[static_cast<size_t>(kind)];
}

/// The buy buttons' caption: "LEVEL UP" keeps to one line in the button in every language's face.
constexpr float kBuyCaptionSize = 34;

/// One row of the shop screen; returns its labels.
ShopRowLabels ShopRow(Engine& e, GameObject& screen, ItemKind kind, const ShopNoteTexts& notes)
{
    const ItemKindInfo& item = ItemKinds::Of(kind);
    // Six slots under the heading: a short safe area makes the rows lower, a narrow one narrower, and
    // the button keeps its size at the right end.
    RectTransform rowRect = Slot(static_cast<int>(kind), kItemKindCount, 140, 20, 206, 10);
    rowRect.offsetMin.x = 22;
    rowRect.offsetMax.x = -22;
    auto& row = kit::Panel(e, item.shopRow, screen, rowRect, kRowColor).gameObject();
    Icon(e, std::string(item.shopRow) + " Icon", row, FromSide(0, 18, 128, 110), item.pickupModel);
    // Text between the icon and the button: the name over a line of what it does, the row's note, and its
    // level and price.
    const float textLeft = 145, textRight = 215;
    const auto line = [&](float from, float to) {
        RectTransform r;
        r.anchorMin = {0, from};
        r.anchorMax = {1, to};
        r.offsetMin = {textLeft, 0};
        r.offsetMax = {-textRight, 0};
        return r;
    };
    // A name that outgrows a narrow row gets smaller, never a second line over the one under it.
    Tr(kit::Label(e, std::string(item.shopRow) + " Name", row, line(0.63f, 0.97f), "", 52, TextAlign::Left),
       item.nameText)
        .oneLine = true;
    Tr(kit::Label(e, std::string(item.shopRow) + " What", row, line(0.46f, 0.63f), "", 27, TextAlign::Left, kMuted),
       item.whatText);
    // Items owned in the shop, what the next level gives on the boost screen.
    auto& note = row.AddComponent<ShopRowNote>();
    note.kind = kind;
    note.label =
        &kit::Label(e, std::string(item.shopRow) + " Note", row, line(0.27f, 0.46f), "", 30, TextAlign::Left, kGold);
    note.texts = notes;
    const std::string prefix = item.shopLabels;
    ShopRowLabels labels;
    // The level at the left of the bottom line, the price at its right beside the button.
    RectTransform level = line(0.02f, 0.27f), price = level;
    level.anchorMax.x = price.anchorMin.x = 0.55f;
    level.offsetMax.x = -0.55f * (textLeft + textRight) + textLeft - 5;
    price.offsetMin.x = level.offsetMax.x + 10;
    labels.levelText = &kit::Label(e, prefix + "LevelText", row, level, "", 36, TextAlign::Left, kMuted);
    labels.levelText->numberApart = true; // the long-paddle row's LEVEL3 beside the others' LEVEL 3
    labels.coinText = &kit::Label(e, prefix + "CoinText", row, price, "", 44, TextAlign::Right, kGold);
    auto& button =
        kit::ButtonWithCaption(e, item.buyButton, row, FromSide(1, 16, 201, 132), "BUY", {0.2f, 0.62f, 0.35f, 1}, 44);
    labels.btn = &button;
    labels.btnText = button.gameObject().GetComponentInChildren<Text>();
    // "LEVEL UP" on one line in every language's face, clear of the button's edges.
    labels.btnText->fontSize = kBuyCaptionSize;
    if (auto* caption = labels.btnText->gameObject().GetComponent<RectTransform>()) {
        caption->offsetMin.x = 10;
        caption->offsetMax.x = -10;
    }
    return labels;
}

template <class B> B& Buyer(Button& button, Text* coinText, const ShopRowLabels& labels)
{
    auto& buyer = kit::OnClick<B>(button);
    buyer.buyButton = &button;
    buyer.coin_Text = coinText;
    buyer.price = PriceOf(buyer.row().kind);
    buyer.levelText = labels.levelText;
    buyer.priceText = labels.coinText;
    return buyer;
}

/// The note after a purchase, over the screen's heading; it takes no touch.
void BuildShopToast(Engine& e, GameObject& screen)
{
    Image& plate =
        kit::Panel(e, "ShopToast", screen, RectTransform::Across(0.955f, {900, 110}, 30), {0.13f, 0.45f, 0.27f, 1});
    plate.raycastTarget = false;
    plate.gameObject().AddComponent<Animator>();
    auto& toast = screen.AddComponent<ShopToast>();
    toast.plate = ObjectRef(plate.gameObject());
    Image& icon = kit::Panel(e, "ShopToast Icon", plate.gameObject(), FromTop(20, 15, 80, 80), {1, 1, 1, 1});
    icon.raycastTarget = false;
    toast.icon = &icon;
    RectTransform text;
    text.offsetMin = {120, 0};
    text.offsetMax = {-20, 0};
    toast.label = &kit::Label(e, "ShopToastText", plate.gameObject(), text, "", 46, TextAlign::Left);
    toast.bought = TextTable::Game().Get("shop.toast.bought");
    toast.levelled = TextTable::Game().Get("shop.toast.levelled");
    for (const ItemKindInfo& item : ItemKinds::All)
        toast.names[static_cast<size_t>(item.kind)] = TextTable::Game().Get(item.nameText);
    plate.gameObject().SetActive(false);
}

} // namespace

void BuildShop(Engine& e, GameObject& canvas, Text* coinText, MenuObjects& objects, ShopRows& rows)
{
    GameObject& screen = Screen(e, "BuyItemScreen", canvas, "");
    // The shop and the boosts share the screen: its heading says which it is.
    auto& heading = screen.AddComponent<ShopTitle>();
    heading.label = screen.FindChild("BuyItemScreen Title")->GetComponent<Text>();
    heading.items = TextTable::Game().Get("menu.shop.title");
    heading.boosts = TextTable::Game().Get("menu.boost");
    const TextTable& table = TextTable::Game();
    const ShopNoteTexts notes{table.Get("shop.owned"), table.Get("boost.next.seconds"), table.Get("boost.next.shots"),
                              table.Get("boost.top.seconds"), table.Get("boost.top.shots")};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = ShopRow(e, screen, ItemKinds::All[i].kind, notes);
    ShopRowLabels ball = ShopRow(e, screen, ItemKind::AddBall, notes), life = ShopRow(e, screen, ItemKind::HP, notes);
    // Rows that sell no level: a fixed price and no level.
    ball.coinText->SetText(std::to_string(PriceOf(ItemKind::AddBall)));
    life.coinText->SetText(std::to_string(PriceOf(ItemKind::HP)));

    Buyer<LongBuyBtn>(*rows[0].btn, coinText, rows[0]);
    Buyer<SPUPBuyBtn>(*rows[1].btn, coinText, rows[1]);
    Buyer<SPDWBuyBtn>(*rows[2].btn, coinText, rows[2]);
    Buyer<BulletBuyBtn>(*rows[3].btn, coinText, rows[3]);
    Buyer<AddBallBuyBtn>(*ball.btn, coinText, {});
    Buyer<HPBuyBtn>(*life.btn, coinText, {});

    BuildShopToast(e, screen);
    objects.buyItemScreen = ObjectRef(screen);
    objects.AddBall = ObjectRef(e.FindAny(ItemKinds::Of(ItemKind::AddBall).shopRow));
    objects.HP = ObjectRef(e.FindAny(ItemKinds::Of(ItemKind::HP).shopRow));
}
