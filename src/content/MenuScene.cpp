#include "content/MenuScene.h"

#include "content/HowToPictures.h"
#include "content/MenuKit.h"
#include "content/MenuShop.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/TextTable.h"
#include "engine/UiLayout.h"
#include "menu/AdBtn.h"
#include "menu/BoostBtn.h"
#include "menu/BuyItemBtn.h"
#include "menu/CoinArrival.h"
#include "menu/ColumnPack.h"
#include "menu/IteminpoBtn.h"
#include "menu/ItemInfoBtn.h"
#include "menu/ItemScene.h"
#include "menu/MenuBackdrop.h"
#include "menu/MenuManager.h"
#include "menu/PlayGameBtn.h"
#include "menu/SelectStage.h"
#include "menu/SerectLevel.h"
#include "menu/ShopOnArrival.h"
#include "menu/StageListPlace.h"
#include "menu/StageTile.h"
#include "menu/TitleBtn.h"
#include "services/SafeAreaCanvas.h"
#include "services/SceneMusic.h"
#include "title/NoBtn.h"
#include "title/LocalizeText.h"
#include "title/PrivacyBtn.h"
#include "title/ReviewButton.h"
#include "vocab/ItemKinds.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <iterator>
#include <string>
#include <string_view>

using namespace menukit;

namespace {

constexpr Color kOpenTile{0.24f, 0.42f, 0.8f, 1};
constexpr Color kBossTile{0.78f, 0.17f, 0.22f, 1};

/// Where the header ends, as a fraction of the canvas height.
constexpr float kHeaderBottom = 0.92f;
constexpr Color kHeaderColor{0.05f, 0.06f, 0.14f, 1};
/// The height of the name's and the balance's boxes, and the balance's left edge from the header's middle, where
/// its coin stands.
constexpr float kHeaderLine = 96, kBalanceLeft = 110;
/// The "+N" plate: how far its top reaches up into the header (short of the balance's box unless cut-outs take
/// over a seventh of the screen's height), its height and its text's size.
constexpr float kGainTuck = 18, kGainHeight = 68, kGainSize = 48;
constexpr int kStageColumns = 4;
constexpr float kStageGap = 34, kStageButtonH = 190, kStagePitchY = 214, kStageListTop = 130;

/// A menu button: an icon at its left and its caption.
Button& MenuButton(Engine& e, const std::string& name, GameObject& canvas, float y, std::string_view captionId,
                   const char* sprite, Color color)
{
    auto& b =
        Tr(kit::ButtonWithCaption(e, name, canvas, RectTransform::Across(y, {780, 132}, 40), "", color, 58), captionId);
    Icon(e, name + " Icon", b.gameObject(), FromSide(0, 28, 128, 100), sprite);
    // The caption keeps to the right of the icon, however long its language makes it.
    if (auto* rect = b.gameObject().GetComponentInChildren<Text>()->gameObject().GetComponent<RectTransform>()) {
        rect->offsetMin.x = 130;
        rect->offsetMax.x = -30;
    }
    return b;
}

// What the builders pass on to each other. The canvas must be set before the first of them runs,
// since they dereference it. The two text pointers stay null until BuildHeader and BuildMenuScene
// fill them, so a step that hands one on has to come after that.
struct MenuParts
{
    MenuObjects objects;
    Text* coinText = nullptr;
    Text* toggleCaption = nullptr;
    GameObject* canvas = nullptr;
};

void BuildHeader(Engine& e, MenuParts& m)
{
    GameObject& canvas = *m.canvas;
    RectTransform bar;
    bar.anchorMin = {0, kHeaderBottom};
    bar.anchorMax = {1, 1};
    auto& header = kit::Panel(e, "Header", canvas, bar, kHeaderColor).gameObject();
    // The name in the left half, the balance after its coin in the right: a narrow safe area narrows both.
    RectTransform name = FromSide(0, 30, 0, kHeaderLine);
    name.anchorMax.x = 0.5f;
    name.offsetMin.x = 30;
    name.offsetMax.x = -40;
    kit::Label(e, "HeaderTitle", header, name, "BRICKFIELD", 64, TextAlign::Left);
    RectTransform coin = FromSide(0, 0, 90, 90);
    coin.anchorMin.x = coin.anchorMax.x = 0.5f;
    Icon(e, "CoinIcon", header, coin, "icon_coin");
    RectTransform balance = FromSide(1, 30, 0, kHeaderLine);
    balance.anchorMin.x = 0.5f;
    balance.offsetMin.x = kBalanceLeft;
    balance.offsetMax.x = -30;
    m.coinText = &kit::Label(e, "CoinText", header, balance, "0", 64, TextAlign::Left, kGold);
}

/// One stage tile: the button (its caption the stage's "LEVEL" label), the ring
/// that marks the next stage to play behind it and, on a boss stage, the badge
/// over it (siblings, so a locked tile's dimming leaves them bright).
void StageTileAt(Engine& e, GameObject& content, SelectStage& select, int n)
{
    const int row = (n - 1) / kStageColumns, col = (n - 1) % kStageColumns;
    const float y = kStageListTop + kStagePitchY * static_cast<float>(row);
    const bool boss = n % 10 == 0;
    const std::string name = "Stage" + std::to_string(n);
    // Columns share the list's width, which the safe area may narrow: each its column less a gap.
    RectTransform cell = FromTop(kStageGap / 2, y, 0, kStageButtonH);
    cell.anchorMin.x = static_cast<float>(col) / kStageColumns;
    cell.anchorMax.x = static_cast<float>(col + 1) / kStageColumns;
    cell.offsetMax.x = -kStageGap / 2;
    RectTransform around = cell;
    around.offsetMin = {cell.offsetMin.x - 9, cell.offsetMin.y - 9};
    around.offsetMax = {cell.offsetMax.x + 9, cell.offsetMax.y + 9};
    Image& ring = kit::Panel(e, name + " Ring", content, around, kGold);
    ring.raycastTarget = false;

    auto& b = kit::ButtonWithCaption(e, name, content, cell, "", boss ? kBossTile : kOpenTile, 46);
    auto& level = kit::OnClick<SerectLevel>(b);
    level.Level = n;
    level.text = b.gameObject().GetComponentInChildren<Text>();
    // The label keeps to the tile's upper part; the lower strip says how the stage stands.
    if (auto* caption = level.text->gameObject().GetComponent<RectTransform>())
        caption->offsetMin.y = 40;
    auto& lock = kit::UiObject(e, name + " Lock", b.gameObject(), RectTransform::At({0.5f, 0.14f}, {50, 50}));
    lock.AddComponent<Image>().sprite = "icon_lock";
    auto& check =
        kit::UiObject(e, name + " Check", b.gameObject(), kit::Corner({0, 0}, {12, 8}, {58, 54})).AddComponent<Image>();
    check.sprite = "icon_check";
    RectTransform timeRect = kit::Corner({0, 0}, {52, 6}, {-10, 56});
    timeRect.anchorMax.x = 1;
    Text& time = kit::Label(e, name + " Time", b.gameObject(), timeRect, "", 36, TextAlign::Center, kGold);

    auto& tile = b.gameObject().AddComponent<StageTile>();
    tile.level = n;
    tile.boss = boss;
    tile.button = &b;
    tile.checkMark = ObjectRef(check.gameObject());
    tile.timeText = &time;
    tile.ring = ObjectRef(ring.gameObject());
    tile.parts = {ObjectRef(ring.gameObject()), ObjectRef(b.gameObject())};
    if (boss) {
        // Horns over the tile's top corner: a boss stage reads as one even while locked.
        Image& badge = kit::Panel(e, name + " Boss", content, FromTop(0, y - 16, 72, 72), {1, 1, 1, 1});
        badge.sprite = "icon_boss";
        badge.raycastTarget = false;
        RectTransform& at = *badge.gameObject().GetComponent<RectTransform>();
        at.anchorMin.x = at.anchorMax.x = static_cast<float>(col + 1) / kStageColumns;
        at.offsetMin.x = -kStageGap / 2 - 58; // over the tile's corner, inside its column
        at.offsetMax.x = -kStageGap / 2 + 14;
        tile.parts.push_back(ObjectRef(badge.gameObject()));
    }
    select.stageButtons.emplace_back(b.gameObject());
    select.lockMarks.emplace_back(lock);
}

/// The daily bonus arriving as "+N" under the balance it counts into; it takes no touch.
void BuildCoinGain(Engine& e, MenuParts& m)
{
    // Tucked under the header's right half, below the coin and the balance, the plate keeps clear of the game's
    // name whatever the amount, and its foot stays above the heading of the list or screen under the header.
    RectTransform plate;
    plate.anchorMin = {0.5f, kHeaderBottom};
    plate.anchorMax = {1, kHeaderBottom};
    plate.offsetMin = {0, kGainTuck - kGainHeight};
    plate.offsetMax = {-30, kGainTuck};
    Image& gain = kit::Panel(e, "CoinGain", *m.canvas, plate, {kHeaderColor.r, kHeaderColor.g, kHeaderColor.b, 0.92f});
    gain.raycastTarget = false;
    gain.gameObject().AddComponent<Animator>();
    auto& arrival = e.CreateObject("CoinArrival").AddComponent<CoinArrival>();
    arrival.coinText = m.coinText;
    arrival.gain = ObjectRef(gain.gameObject());
    // The "+" a sign's width before the balance's first digit, the digits under the balance's.
    RectTransform text;
    text.offsetMin = {kBalanceLeft - kGainSize * 0.6f, 0};
    text.offsetMax = {-14, 0};
    arrival.gainText = &kit::Label(e, "CoinGainText", gain.gameObject(), text, "", kGainSize, TextAlign::Left, kGold);
    gain.gameObject().SetActive(false);
}

void BuildStageList(Engine& e, MenuParts& m)
{
    RectTransform rect;
    rect.anchorMin = {0.03f, kListBottom};
    rect.anchorMax = {0.97f, kListTop};
    auto& list = kit::Panel(e, "ScrollView", *m.canvas, rect, {0.09f, 0.12f, 0.26f, 1}).gameObject();
    auto& scroll = list.AddComponent<ScrollRect>();
    const int rows = (kStageCount + kStageColumns - 1) / kStageColumns;
    scroll.contentHeight = kStageListTop + rows * kStagePitchY + 30;
    RectTransform contentRect;
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.offsetMin = {0, -scroll.contentHeight};
    auto& content = kit::UiObject(e, "ScrollContent", list, contentRect);
    RectTransform titleRect = FromTop(0, 20, 0, 100);
    titleRect.anchorMax.x = 1; // as wide as the list, which the safe area may narrow
    Tr(kit::Label(e, "StageListTitle", content, titleRect, "", 68), "menu.stages");

    auto& select = list.AddComponent<SelectStage>();
    for (int n = 1; n <= kStageCount; ++n)
        StageTileAt(e, content, select, n);
    // The list opens where the player last was: kept in memory across scenes, from the save after a restart.
    if (!StageListPlace::Live())
        e.CreateObject("StageListPlace").AddComponent<StageListPlace>();
    auto& memory = list.AddComponent<StageListMemory>();
    memory.scroll = &scroll;
    memory.viewHeight = (kListTop - kListBottom) * UiLayout::kCanvasHeight;
    memory.rowPitch = kStagePitchY;
    memory.firstRowTop = kStageListTop;
    memory.columns = kStageColumns;
    m.objects.scrollView = ObjectRef(list);
}

void BuildMenuButtons(Engine& e, MenuParts& m)
{
    GameObject& canvas = *m.canvas;
    MenuObjects& o = m.objects;
    o.playGameBtn =
        MenuButton(e, "PlayGameBtn", canvas, 0.81f, "menu.next", "icon_next", {0.2f, 0.66f, 0.32f, 1}).gameObject();
    o.buyItemBtn =
        MenuButton(e, "BuyItemBtn", canvas, 0.69f, "menu.shop", "icon_shop", {0.85f, 0.52f, 0.15f, 1}).gameObject();
    o.boostBtn =
        MenuButton(e, "BoostBtn", canvas, 0.605f, "menu.boost", "icon_boost", {0.7f, 0.3f, 0.8f, 1}).gameObject();
    o.itemPosBtn =
        MenuButton(e, "ItemPosBtn", canvas, 0.52f, "menu.items", "icon_bag", {0.25f, 0.5f, 0.85f, 1}).gameObject();
    o.adBtn = MenuButton(e, "AdBtn", canvas, 0.435f, "menu.video", "icon_video", {0.85f, 0.3f, 0.4f, 1}).gameObject();
    o.adText = Tr(kit::Label(e, "AdText", canvas, RectTransform::Across(0.378f, {900, 70}, 30), "", 40,
                             TextAlign::Center, kGold),
                  "menu.video.caption")
                   .gameObject();
    o.gameInfoBtn =
        MenuButton(e, "GameInfoBtn", canvas, 0.3f, "menu.info", "icon_info", {0.2f, 0.55f, 0.6f, 1}).gameObject();
    o.titleBtn =
        MenuButton(e, "TitleBtn", canvas, 0.215f, "menu.title", "icon_home", {0.3f, 0.35f, 0.5f, 1}).gameObject();
    // What the switching hides leaves no hole: the rest close up under the first shown.
    auto& pack = e.CreateObject("MenuColumn").AddComponent<ColumnPack>();
    for (const ObjectRef* entry :
         {&o.playGameBtn, &o.buyItemBtn, &o.boostBtn, &o.itemPosBtn, &o.adBtn, &o.adText, &o.gameInfoBtn, &o.titleBtn})
        pack.Add(*entry->get());
}

IteminpoBtn& BuildOwnedItems(Engine& e, MenuParts& m)
{
    GameObject& panel = Screen(e, "ItemPoss", *m.canvas, "menu.items");
    Text* quantities[kItemKindCount];
    for (size_t i = 0; i < kItemKindCount; ++i) {
        const ItemKindInfo& item = ItemKinds::All[i];
        const std::string label = item.ownedLabel;
        // As the shop's rows: slots that close up on a short screen and narrow with a narrow one.
        RectTransform rect = Slot(static_cast<int>(i), kItemKindCount, 150, 20, 190, 20);
        rect.offsetMin.x = 40;
        rect.offsetMax.x = -40;
        rect.maxSize.x = 895;
        auto& row = kit::Panel(e, label + " Row", panel, rect, kRowColor).gameObject();
        Icon(e, label + " Icon", row, FromSide(0, 24, 144, 120), item.pickupModel);
        // The name has the room between the icon and the count: on one line at its size in every language.
        RectTransform name = FromSide(0, 160, 0, 80);
        name.anchorMax.x = 1;
        name.offsetMin.x = 160;
        name.offsetMax.x = -200;
        Tr(kit::Label(e, label + " Name", row, name, "", 54, TextAlign::Left), item.nameText).oneLine = true;
        quantities[i] = &kit::Label(e, label, row, FromSide(1, 35, 190, 110), "0", 76, TextAlign::Right, kGold);
    }
    m.objects.itemPoss = ObjectRef(panel);
    auto& own = m.objects.itemPosBtn->AddComponent<IteminpoBtn>();
    for (const ItemKindInfo& item : ItemKinds::All)
        own.Fields(item.kind).label = quantities[static_cast<size_t>(item.kind)];
    return own;
}

void BuildDescription(Engine& e, MenuParts& m, const WebAddresses& addresses)
{
    GameObject& panel = Screen(e, "GameDes", *m.canvas, "menu.info");
    // A picture and its caption per row, top down from under the heading to above the privacy button.
    const struct
    {
        void (*draw)(Engine&, GameObject&);
        const char* caption;
    } rows[] = {{SteerPicture, "howto.steer"},
                {PickupsPicture, "howto.pickups"},
                {ItemsPicture, "howto.items"},
                {FirePicture, "howto.hp"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const float top = 150 + 282 * static_cast<float>(i);
        const std::string name = "HowTo" + std::to_string(i + 1);
        Image& picture = kit::Panel(e, name, panel, FromTop(24, top, 340, 256), {0.06f, 0.08f, 0.18f, 1});
        picture.raycastTarget = false;
        rows[i].draw(e, picture.gameObject());
        // The caption takes the rest of the row, which the safe area may narrow.
        RectTransform text = FromTop(388, top, 0, 256);
        text.anchorMax.x = 1;
        text.offsetMax.x = -24;
        Tr(kit::Label(e, name + " Text", panel, text, "", 34, TextAlign::Left), rows[i].caption);
    }
    auto& privacy = Tr(kit::ButtonWithCaption(e, "PrivacyBtn", *m.canvas, RectTransform::Across(0.2f, {620, 132}, 40),
                                              "", {0.3f, 0.35f, 0.5f, 1}, 48),
                       "menu.privacy");
    auto& p = privacy.gameObject().AddComponent<PrivacyBtn>();
    p.privacyUrl = addresses.privacy.empty() ? kShippedPrivacyPage : addresses.privacy;
    kit::OnClick(privacy, p, &PrivacyBtn::onClick);
    m.objects.gameDes = ObjectRef(panel);
    m.objects.poricyBtn = ObjectRef(privacy.gameObject());
}

void BuildReviewPrompt(Engine& e, MenuParts& m, const WebAddresses& addresses)
{
    auto& backdrop = kit::Panel(e, "ReviewBackdrop", *m.canvas, RectTransform{}, {0, 0, 0, 0.62f}).gameObject();
    auto& prompt =
        kit::Panel(e, "ReviewPanel", *m.canvas, RectTransform::Across(0.52f, {900, 760}, 30), {0.16f, 0.2f, 0.42f, 1})
            .gameObject();
    Tr(kit::Label(e, "ReviewTitle", prompt, RectTransform::Across(0.84f, {820, 110}, 30), "", 62), "menu.review.title");
    Tr(kit::Label(e, "ReviewText", prompt, RectTransform::Across(0.6f, {800, 220}, 40), "", 44, TextAlign::Center,
                  kMuted),
       "menu.review.text");
    auto& yes = Tr(kit::ButtonWithCaption(e, "ReviewButton", prompt, RectTransform::Across(0.34f, {600, 132}, 40), "",
                                          {0.2f, 0.62f, 0.35f, 1}, 52),
                   "menu.review.yes");
    auto& review = yes.gameObject().AddComponent<ReviewButton>();
    review.reviewPanel = ObjectRef(prompt);
    review.panel = ObjectRef(backdrop);
    review.storeUrl = addresses.store;
    kit::OnClick(yes, review, &ReviewButton::onClick);
    auto& no = Tr(kit::ButtonWithCaption(e, "NoBtn", prompt, RectTransform::Across(0.14f, {600, 132}, 40), "",
                                         {0.3f, 0.35f, 0.5f, 1}, 48),
                  "menu.review.no");
    kit::OnClick<NoBtn>(no);
    m.objects.reviewPanel = ObjectRef(prompt);
    m.objects.panel = ObjectRef(backdrop);
}

void SetToggleTexts(ItemScene& toggle)
{
    const NineTexts& back = TextTable::Game().Get("menu.toggle.back");
    const NineTexts& menu = TextTable::Game().Get("menu.toggle.menu");
    // The copy goes by index, so this list and the next must follow the column order of NineTexts.
    // A swapped pair would show one language's text in another.
    std::string* backTexts[9] = {&toggle.text_JpM, &toggle.text_EnM, &toggle.text_RuM,
                                 &toggle.text_CnM, &toggle.text_KoM, &toggle.text_SpM,
                                 &toggle.text_ArM, &toggle.text_PoM, &toggle.text_OtherM};
    std::string* menuTexts[9] = {&toggle.text_JpI, &toggle.text_EnI, &toggle.text_RuI,
                                 &toggle.text_CnI, &toggle.text_KoI, &toggle.text_SpI,
                                 &toggle.text_ArI, &toggle.text_PoI, &toggle.text_OtherI};
    for (size_t i = 0; i < 9; ++i) {
        *backTexts[i] = back[i];
        *menuTexts[i] = menu[i];
    }
}

/// Behind the panels, the field's starry night with dim blocks floating at several depths.
void MenuDepth(Engine& e)
{
    auto& depth = e.CreateObject("MenuBackdrop");
    auto& drift = depth.AddComponent<MenuBackdrop>();
    // A fixed scatter, the same at every visit: x, y, depth, and a hue from the blocks' own colours.
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const Color hues[] = {{0.98f, 0.45f, 0.3f, 1},
                          {0.98f, 0.8f, 0.3f, 1},
                          {0.3f, 0.8f, 0.98f, 1},
                          {0.55f, 0.45f, 0.98f, 1},
                          {0.3f, 0.9f, 0.5f, 1}};
    for (int i = 0; i < 26; ++i) {
        const float z = -2 - 22 * next();
        const float reach = (28 - z) / 28; // how much wider the view is at that depth
        auto& block = e.CreateObject("DepthBlock", &depth);
        block.transform().SetPosition(
            {(next() * 2 - 1) * 7.5f * reach, drift.bottom + (drift.top - drift.bottom) * next(), z});
        // Far blocks fade into the night: dimmer the deeper they float.
        const float light = 0.55f / reach;
        const Color hue = hues[static_cast<size_t>(i) % std::size(hues)];
        auto& r = block.AddComponent<Renderer>("block", Color{hue.r * light, hue.g * light, hue.b * light, 1});
        r.size = {1.3f, 0.65f, 0.5f};
        drift.Add(block);
    }
}

} // namespace

void BuildMenuScene(Engine& e, const WebAddresses& addresses)
{
    kit::EnsureServices(e);
    e.CreateObject("Music").AddComponent<SceneMusic>(SceneMusic::Piece::Title, true);
    MenuParts m;
    GameObject& canvas = kit::Canvas(e);
    MenuDepth(e);
    // Everything but the backdrop keeps clear of the screen's cut-outs.
    m.canvas = &kit::UiObject(e, "SafeArea", canvas, RectTransform{});
    m.canvas->AddComponent<SafeAreaCanvas>();
    BuildHeader(e, m);
    BuildStageList(e, m);
    BuildMenuButtons(e, m);
    ShopRows rows;
    BuildShop(e, *m.canvas, m.coinText, m.objects, rows);
    IteminpoBtn& own = BuildOwnedItems(e, m);
    BuildDescription(e, m, addresses);

    auto& toggleButton =
        kit::ButtonWithCaption(e, "MenuToggle", *m.canvas, RectTransform::Across(0.056f, {640, 140}, 40), "MENU",
                               {0.85f, 0.52f, 0.15f, 1}, 64);
    m.toggleCaption = toggleButton.gameObject().GetComponentInChildren<Text>();
    BuildCoinGain(e, m);
    BuildReviewPrompt(e, m, addresses);

    const MenuObjects& objects = m.objects;
    auto& manager = e.CreateObject("MenuManager").AddComponent<MenuManager>();
    manager.menu = objects;
    manager.button_Text = m.toggleCaption;
    manager.coinText = m.coinText;
    manager.storePage = !addresses.store.empty();

    auto& toggle = kit::OnClick<ItemScene>(toggleButton);
    toggle.menu = objects;
    toggle.button_Text = m.toggleCaption;
    toggle.coinText = m.coinText;
    SetToggleTexts(toggle);

    auto& shop = objects.buyItemBtn->AddComponent<BuyItemBtn>();
    shop.menu = objects;
    shop.rows = rows;
    kit::OnClick(*objects.buyItemBtn->GetComponent<Button>(), shop);

    auto& boost = objects.boostBtn->AddComponent<BoostBtn>();
    boost.menu = objects;
    boost.rows = rows;
    kit::OnClick(*objects.boostBtn->GetComponent<Button>(), boost);

    own.menu = objects;
    kit::OnClick(*objects.itemPosBtn->GetComponent<Button>(), own);

    auto& info = objects.gameInfoBtn->AddComponent<ItemInfoBtn>();
    info.menu = objects;
    kit::OnClick(*objects.gameInfoBtn->GetComponent<Button>(), info);

    auto& title = objects.titleBtn->AddComponent<TitleBtn>();
    kit::OnClick(*objects.titleBtn->GetComponent<Button>(), title);

    // The item panel's way to the shop lands on the shop screen.
    auto& arrival = e.CreateObject("ShopOnArrival").AddComponent<ShopOnArrival>();
    arrival.toggle = &toggleButton;
    arrival.shop = objects.buyItemBtn->GetComponent<Button>();

    auto& next = objects.playGameBtn->AddComponent<PlayGameBtn>();
    kit::OnClick(*objects.playGameBtn->GetComponent<Button>(), next);

    auto& ad = objects.adBtn->AddComponent<AdBtn>();
    ad.menu = objects;
    ad.coinText = m.coinText;
    ad.adText = objects.adText->GetComponent<Text>();
    kit::OnClick(*objects.adBtn->GetComponent<Button>(), ad);
    // It waits for its video to load: a press on the frame the menu opens must find it shut too.
    objects.adBtn->GetComponent<Button>()->interactable = false;

    // On load only the stage list, the toggle and the coin label are on view.
    for (const ObjectRef* hidden :
         {&objects.buyItemBtn, &objects.boostBtn, &objects.itemPosBtn, &objects.adBtn, &objects.adText,
          &objects.playGameBtn, &objects.gameInfoBtn, &objects.titleBtn, &objects.buyItemScreen, &objects.itemPoss,
          &objects.gameDes, &objects.poricyBtn, &objects.reviewPanel, &objects.panel})
        hidden->SetActive(false);
    // A right-to-left reader gets the whole menu mirrored: rows, icon before label, the stage list from the right.
    if (kit::RightToLeft(e))
        kit::MirrorForRightToLeft(*m.canvas);
}
