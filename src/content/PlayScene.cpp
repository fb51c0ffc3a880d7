#include "content/PlayContent.h"
#include "content/BlockLooks.h"
#include "content/Overlays.h"
#include "content/SceneKit.h"
#include "content/TextTable.h"

#include "engine/Log.h"
#include "menu/PlayItemScene.h"
#include "menu/TitleBtn.h"
#include "play/Ball.h"
#include "play/Block.h"
#include "play/Con_Button.h"
#include "play/GameClear.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "play/LevelController.h"
#include "play/PanelManager.h"
#include "play/PauseMenu.h"
#include "play/Player.h"
#include "vocab/Tags.h"
#include "play/WallPost.h"
#include "play/DragHint.h"
#include "play/EndPanelLook.h"
#include "services/SafeAreaCanvas.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "title/LocalizeText.h"

#include <algorithm>
#include <optional>

namespace {

constexpr Color kWallColor{0.35f, 0.38f, 0.5f, 1};

/// Spreads the shown buttons of a row evenly about its middle, so that a
/// button shown without its neighbour stands in the middle, not in its slot.
/// It sits on an object that is always active and is made after everything
/// that can end the stage, so it rearranges in the frame the buttons appear.
class ShownButtonsCentred final : public Behaviour
{
public:
    void Update() override
    {
        int count = 0;
        for (const ObjectRef& b : buttons)
            count += Shown(b) != nullptr;
        float x = 0.5f - spacing * static_cast<float>(count - 1) / 2;
        for (const ObjectRef& b : buttons)
            if (RectTransform* rect = Shown(b)) {
                rect->anchorMin.x = x - width / 2;
                rect->anchorMax.x = x + width / 2;
                rect->offsetMin.x = rect->offsetMax.x = 0;
                x += spacing;
            }
    }
    std::vector<ObjectRef> buttons; ///< left to right
    float spacing = 0;              ///< between the middles of neighbours, as a fraction of the row
    float width = 0;                ///< of each button, a fraction of the row (its own maxSize caps it)

private:
    static RectTransform* Shown(const ObjectRef& button)
    {
        GameObject* o = button.get();
        return o && o->activeSelf() ? o->GetComponent<RectTransform>() : nullptr;
    }
};

/// The layouts are read once per process: reloading the Play scene must stay cheap.
/// A stage whose file cannot be used is left out (no blocks, no clear watch):
/// an empty layout would count as cleared the moment it starts.
const std::vector<std::optional<StageLayout>>& Layouts()
{
    static const std::vector<std::optional<StageLayout>> layouts = [] {
        std::vector<std::optional<StageLayout>> out;
        const auto dir = DefaultAssetsDir() / "stages";
        for (int n = 1; n <= kStageCount; ++n) {
            try {
                out.emplace_back(LoadStageLayout(dir, n));
            } catch (const LayoutError& err) {
                Log::Error(std::string(err.what()) + "; the stage cannot be played");
                out.emplace_back(std::nullopt);
            }
        }
        return out;
    }();
    return layouts;
}

void BuildWalls(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    kit::WorldBox(e, "Wall Left", Tags::Wall, {-5.75f, 1.5f, 0}, {0.5f, 17}, "wall", kWallColor, Layer::Wall);
    kit::WorldBox(e, "Wall Right", Tags::Wall, {5.75f, 1.5f, 0}, {0.5f, 17}, "wall", kWallColor, Layer::Wall);
    kit::WorldBox(e, "Wall Top", Tags::Wall, {0, 9.75f, 0}, {12, 0.5f}, "wall", kWallColor, Layer::Wall);
    auto& bottom = kit::WorldBox(e, ObjectNames::WallBottom, Tags::Wall, {0, -6.75f, 0}, {12, 0.5f}, "wall", kWallColor,
                                 Layer::Wall);
    refs.wallBottom = &bottom;

    // The slider stops the paddle's left end at x = -5 while the wall's face is
    // at -5.5: a ball running down the wall would pass beside the paddle with
    // nothing the player could do. A post in the wall just above the paddle's
    // line turns such a ball back into the field.
    auto& post = e.CreateObject("Wall Post");
    post.SetTag(Tags::Wall);
    post.transform().SetPosition({-5.5f, -4.75f, 0});
    auto& rb = post.AddComponent<RigidBody>();
    rb.shape = ShapeType::Circle;
    rb.radius = 0.35f;
    rb.restitution = 1;
    rb.category = Layer::Wall;
    // Drawn as a lit bumper set into the wall, flashing at each strike.
    auto& r = post.AddComponent<Renderer>("bumper", Color{1, 0.72f, 0.3f, 1});
    r.size = {0.7f, 0.7f, 0.6f};
    post.AddComponent<Animator>();
    post.AddComponent<WallPost>();
}

void BuildPaddle(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    auto& paddle = e.CreateObject("Player");
    paddle.SetTag(Tags::Player);
    paddle.transform().SetPosition({0, Player::kY, 0});
    paddle.transform().SetScale({2, 0.5f, 0});
    auto& rb = paddle.AddComponent<RigidBody>();
    rb.type = BodyType::Kinematic;
    rb.boxSize = {1, 1};
    rb.restitution = 1;
    rb.category = Layer::Paddle;
    auto& r = paddle.AddComponent<Renderer>("paddle", Color{0.3f, 0.85f, 0.95f, 1});
    r.size = {1, 1, 0.6f};
    paddle.AddComponent<Animator>();
    auto& player = paddle.AddComponent<Player>();
    player.mySlider = refs.slider;
    refs.player = &paddle;
}

void BuildHud(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    refs.canvas = &kit::Canvas(e);
    refs.hud = &kit::UiObject(e, "SafeArea", *refs.canvas, RectTransform{});
    refs.hud->AddComponent<SafeAreaCanvas>();
    GameObject& hud = *refs.hud;

    // Across the safe area, not the canvas: a side cut-out never hides an end of the track.
    RectTransform track = kit::Corner({0, 0}, {40, 24}, {-40, 156});
    track.anchorMax.x = 1;
    auto& sliderObj = kit::UiObject(e, "Slider", hud, track);
    auto& slider = sliderObj.AddComponent<Slider>();
    slider.SetRange(Player::kNormalMin, Player::kNormalMax);
    slider.SetValue(0);
    refs.slider = &slider;
}

void BuildLayouts(PlaySceneRefs& refs, GameObject* itemButton)
{
    Engine& e = refs.engine;
    const auto& layouts = Layouts();
    for (int n = 1; n <= kStageCount; ++n) {
        auto& layout = e.CreateObject(LayoutObjectName(n));
        refs.layouts[n - 1] = &layout;
        layout.SetActive(false);
        if (!layouts[n - 1])
            continue;
        auto& watcher = layout.AddComponent<GameClear>();
        watcher.Item_Ball = ObjectRef(itemButton);
        for (const BlockSpec& cell : layouts[n - 1]->blocks) {
            int hp = cell.hp;
            Color color = hp >= 1 && hp <= 5 ? kHitPointLooks[static_cast<size_t>(hp - 1)].tint : kSturdyLook.tint;
            auto& block = kit::WorldBox(e, "Block", Tags::Block, {cell.x, cell.y, 0}, {kBlockWidth, kBlockHeight},
                                        "block", color, Layer::Block, BodyType::Static, &layout);
            if (cell.kind != BlockKind::Plain) {
                MakeItemBlock(refs, block, cell.kind, hp);
                continue;
            }
            auto& b = block.AddComponent<Block>();
            b.HP = static_cast<int8_t>(hp);
            b.image0 = {"block_hp1"};
            b.image1 = {"block_hp2"};
            b.image2 = {"block_hp3"};
            b.image3 = {"block_hp4"};
            b.image4 = {"block_hp5"};
            if (hp > 5)
                block.GetComponent<Renderer>()->mainTexture = {"block_sturdy"};
        }
    }
}

void BuildEndPanel(PlaySceneRefs& refs, Text& lifeText)
{
    Engine& e = refs.engine;
    GameObject& hud = *refs.hud;
    auto& pm = e.CreateObject(ObjectNames::PanelScript).AddComponent<PanelManager>();
    refs.panelManager = &pm;

    // Opaque: blocks behind a game over must not read through the message.
    auto& panel = kit::Panel(e, "GOPanel", hud, RectTransform::Across(0.5f, {940, 1180}, 30), {0.55f, 0.1f, 0.15f, 1});
    GameObject& p = panel.gameObject();
    pm.GOPanel = ObjectRef(p);
    // Framed, with the tally's lines in a well of their own.
    panel.framed = true;
    panel.wellBottom = 0.36f;
    panel.wellTop = 0.745f;
    p.AddComponent<Animator>();

    auto& message = kit::Label(e, "GameClearMessage", p, RectTransform::Across(0.875f, {900, 200}, 20), "", 120);
    message.gameObject().AddComponent<Animator>();
    message.capitals = true; // like every other line of the panel
    pm.gameClearMessage = &message;

    pm.scoreText = &kit::Label(e, "scoreText", p, RectTransform::Across(0.68f, {780, 110}, 60), "", 68);
    pm.stageBonusText = &kit::Label(e, "stageBonusText", p, RectTransform::Across(0.595f, {780, 110}, 60), "", 68);
    pm.coinText = &kit::Label(e, "coinText", p, RectTransform::Across(0.43f, {700, 120}, 60), "", 84, TextAlign::Center,
                              {1, 0.9f, 0.3f, 1});
    // The big number is the new balance: a caption with the HUD's coin says
    // so from the moment the number appears.
    auto& caption = kit::UiObject(e, "coinCaption", p, RectTransform::At({0.5f, 0.505f}, {380, 64}));
    kit::Panel(e, "coinCaption Icon", caption, kit::Corner({0, 0.5f}, {0, -30}, {60, 30}), {1, 1, 1, 1}).sprite =
        "icon_coin";
    auto& captionText = kit::Label(e, "coinCaption Text", caption, kit::Corner({0, 0}, {72, 0}, {380, 64}),
                                   "NEW BALANCE", 38, TextAlign::Left, {1, 0.9f, 0.55f, 1});
    captionText.gameObject().AddComponent<LocalizeText>().SetTexts(TextTable::Game().Get("play.newbalance"));
    auto& follow = pm.coinText->gameObject().AddComponent<kit::ShownWithText>();
    follow.text = pm.coinText;
    follow.shown = ObjectRef(caption);
    caption.SetActive(false);
    for (Text* t : {pm.scoreText, pm.stageBonusText})
        t->gameObject().SetActive(false);

    auto& con = kit::ButtonWithCaption(e, "Con_Button", p, RectTransform::Across(0.26f, {640, 150}, 40), "CONTINUE",
                                       {0.2f, 0.65f, 0.3f, 1}, 64);
    // The stage-clear tally writes "NEXT STAGE" here: the scene's caption is set once, not on start.
    kit::TranslateOnce(e, kit::CaptionOf(con), "play.continue");
    auto& conBehaviour = kit::OnClick<Con_Button>(con);
    conBehaviour.lifeText = &lifeText;
    pm.Con_Button = ObjectRef(con.gameObject());

    // Each 400 wide where the panel has room; a narrow one shares its width out (the row below spreads them).
    const auto lower = [](float middle) {
        RectTransform r = RectTransform::At({middle, 0.1f}, {0, 132});
        r.anchorMin.x = middle - 0.21f;
        r.anchorMax.x = middle + 0.21f;
        r.maxSize.x = 400;
        return r;
    };
    auto& title = kit::ButtonWithCaption(e, "Title_Button", p, lower(0.27f), "TITLE", {0.3f, 0.35f, 0.5f, 1}, 52);
    kit::Localize(kit::CaptionOf(title), "play.totitle");
    kit::OnClick<TitleBtn>(title);
    pm.Title_Button = ObjectRef(title.gameObject());
    auto& shop = kit::ButtonWithCaption(e, "ITemBuyBtn", p, lower(0.73f), "ITEM SHOP", {0.75f, 0.5f, 0.15f, 1}, 52);
    kit::Localize(kit::CaptionOf(shop), "play.shop");
    kit::OnClick<PlayItemScene>(shop);
    pm.ITemBuyBtn = ObjectRef(shop.gameObject());
    for (GameObject* o : {&con.gameObject(), &title.gameObject(), &shop.gameObject()})
        o->SetActive(false);
    // A game over shows TITLE without ITEM SHOP.
    auto& row = pm.gameObject().AddComponent<ShownButtonsCentred>();
    row.buttons = {ObjectRef(title.gameObject()), ObjectRef(shop.gameObject())};
    row.spacing = 0.46f;
    row.width = 0.42f; // as made above

    auto& look = pm.gameObject().AddComponent<EndPanelLook>();
    look.GOPanel = ObjectRef(p);
    // A game over holds its message and two buttons: a shorter panel, evenly filled.
    look.overPlaces = {{ObjectRef(p), 0.5f, 780},
                       {ObjectRef(message.gameObject()), 0.75f, 200},
                       {ObjectRef(con.gameObject()), 0.42f, 150},
                       {ObjectRef(title.gameObject()), 0.17f, 132}};
    // Only the five boss stages build the line naming their boss.
    const int stage = SaveStore::ReadInt(Keys::StageLevel, 0);
    if (stage >= 10 && stage <= kStageCount && stage % 10 == 0) {
        auto& line = kit::Label(e, "BossBeaten", p, RectTransform::Across(0.775f, {860, 70}, 40), "", 46,
                                TextAlign::Center, {1, 0.9f, 0.55f, 1});
        const std::string id = "play.boss." + std::to_string(stage / 10);
        kit::Localize(line, id);
        line.gameObject().SetActive(false);
        look.bossLine = ObjectRef(line.gameObject());
    }
    // The panel reads from the right in a right-to-left language; the field and the controls stay as they are.
    if (kit::RightToLeft(e)) {
        kit::MirrorForRightToLeft(p);
        std::reverse(row.buttons.begin(), row.buttons.end());
    }

    // The banner that the stage-clear tally animates.
    auto& banner =
        kit::Panel(e, ObjectNames::GameOver, hud, RectTransform::At({0.5f, 0.5f}, {1080, 16}), {1, 1, 1, 0.0f});
    banner.sprite = "clear_burst";
    banner.gameObject().AddComponent<Animator>();
}

} // namespace

GameObject& BuildBallTemplate(Engine& e)
{
    auto& ball = e.CreateTemplate("Ball");
    ball.SetTag(Tags::Ball);
    auto& rb = ball.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.bullet = true;
    rb.restitution = 1;
    rb.category = Layer::Ball;
    // Balls pass through each other, the shots and the falling hazards.
    rb.mask = Layer::All & ~(Layer::Ball | Layer::PlayerShot | Layer::EnemyShot | Layer::Pickup);
    auto& r = ball.AddComponent<Renderer>("ball", Color{0.95f, 0.95f, 1, 1});
    r.size = {0.4f, 0.4f, 0.4f};
    ball.AddComponent<Ball>();
    return ball;
}

namespace {

/// Over the open field below the blocks, under the start countdown: a hand sweeping as a finger drags, and its words.
void BuildDragHint(PlaySceneRefs& refs)
{
    Engine& e = refs.engine;
    auto& hint = kit::UiObject(e, "DragHint", *refs.hud, RectTransform::Across(0.27f, {1000, 400}, 30));
    kit::Localize(kit::Label(e, "DragHint Text", hint, RectTransform::Across(0.8f, {1000, 150}, 10), "", 44,
                             TextAlign::Center, {1, 0.95f, 0.75f, 1}),
                  "play.hint.drag");
    auto& hand = kit::Panel(e, "DragHint Hand", hint, RectTransform::At({0.5f, 0.35f}, {180, 180}), {1, 1, 1, 0.95f});
    hand.sprite = "icon_hand";
    hand.raycastTarget = false; // the finger it invites lands on the field, not on the hand
    // Apart from the hint, so that it still runs while the hint is put away.
    auto& behaviour = e.CreateObject("DragHintWatch").AddComponent<DragHint>();
    behaviour.slider = refs.slider;
    behaviour.Hint = ObjectRef(hint);
    behaviour.Hand = ObjectRef(hand.gameObject());
    refs.dragHintWatch = &behaviour;
}

} // namespace

void BuildPlayScene(Engine& e, bool firstPlayHint)
{
    kit::EnsureServices(e);
    PlaySceneRefs refs{e};
    BuildHud(refs);
    GameObject& hud = *refs.hud;

    // Two rows above the field, kept 48 in from the sides and 40 down from the top. The level and the lives
    // take the left of the safe area, the balance with its coin and the time under it the right, up to the
    // pause control; each text keeps to one line and shrinks to its share, so a narrow safe area or a
    // balance in the billions never runs one into the next.
    constexpr float kLeftShare = 0.38f;
    const auto share = [](float from, float to, Vector2 offsetMin, Vector2 offsetMax) {
        RectTransform r = kit::Corner({from, 1}, offsetMin, offsetMax);
        r.anchorMax.x = to;
        return r;
    };
    Text& levelText =
        kit::Label(e, "levelText", hud, share(0, kLeftShare, {48, -120}, {0, -40}), "", 52, TextAlign::Left);
    // The balance ends at its coin, left of the pause control, so the number grows to the left.
    Text& coin = kit::Label(e, "coin", hud, share(kLeftShare, 1, {12, -120}, {-270, -40}), "", 52, TextAlign::Right,
                            {1, 0.88f, 0.3f, 1});
    kit::Panel(e, "CoinIcon", hud, kit::Corner({1, 1}, {-260, -115}, {-190, -45}), {1, 1, 1, 1}).sprite = "icon_coin";
    Text& lifeText =
        kit::Label(e, "lifeText", hud, share(0, kLeftShare, {48, -200}, {0, -130}), "", 44, TextAlign::Left);
    // Under the balance, ending with its coin: the pause control reaches down beside this row.
    Text& timer =
        kit::Label(e, "timer", hud, share(kLeftShare, 1, {12, -200}, {-190, -130}), "TIME: 0", 44, TextAlign::Right);
    for (Text* t : {&levelText, &coin, &lifeText, &timer})
        t->oneLine = true;
    Text& timerText = kit::Label(e, "timerText", hud, RectTransform::Across(0.52f, {900, 300}, 30), "", 200);
    refs.lifeText = &lifeText;
    refs.timerText = &timerText;

    BuildWalls(refs);
    refs.ballTemplate = &BuildBallTemplate(e);
    BuildPaddle(refs);

    auto& gmObject = e.CreateObject(ObjectNames::GameManager);
    auto& gm = gmObject.AddComponent<GameManager>();
    refs.gameManager = &gm;
    gm.Ball = ObjectRef(refs.ballTemplate);
    gm.timer = &timer;
    gm.timerText = &timerText;
    gm.lifeText = &lifeText;
    gm.coin = &coin;
    gm.player = ObjectRef(refs.player);
    auto& over = refs.wallBottom->AddComponent<GameOver>();
    over.timerText = &timerText;
    over.lifeText = &lifeText;
    over.Ball = ObjectRef(refs.ballTemplate);

    auto& lc = e.CreateObject("LevelController").AddComponent<LevelController>();
    lc.levelText = &levelText;
    refs.levelController = &lc;

    BuildPowerups(refs); // the item button exists after this
    BuildEnemies(refs);

    // A clear hides the item button: nothing is left to use an item on.
    BuildLayouts(refs, gm.Item_Button.get());
    for (int n = 0; n < kStageCount; ++n)
        lc.Blocks_level[n] = ObjectRef(refs.layouts[n]);

    if (firstPlayHint)
        BuildDragHint(refs);
    BuildEndPanel(refs, lifeText);
    PauseMenu& pause = BuildPauseOverlay(refs);
    if (refs.dragHintWatch)
        refs.dragHintWatch->Covers = {gm.Item_Panel, refs.panelManager->GOPanel, pause.PausePanel};
}
