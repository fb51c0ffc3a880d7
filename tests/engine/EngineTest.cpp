/*
 * Drives a bare engine through fixed 1/60 s frames and checks what has changed afterwards:
 * routines, time scale, physics, cloning, destruction, scene loads, start order and button
 * presses. Most of these tests attach a Probe, whose counters show how often the engine called it
 * and how far its routines got. Expected numbers follow from frame counts, so 30 frames are half a
 * second at time scale 1. The remaining tests call random ranges, number formatting, shown text
 * and the slider directly, with no engine.
 */
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Sixty calls make one second of unscaled time, which is how the tests below turn waits into frame
// counts.
void RunFrames(Engine& e, int n)
{
    for (int i = 0; i < n; ++i)
        e.Frame(kDt);
}

/// Counts its frames and the steps of a few routines.
class Probe final : public Cloneable<Probe, Behaviour>
{
public:
    int updates = 0;
    int ticks = 0;
    int starts = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }

    // Has no end of its own: it runs until it is stopped by name or its object goes. It touches a
    // member after each wait, so it must not outlive the probe.
    Routine Ticker(float period)
    {
        for (;;) {
            co_await Wait(period);
            ++ticks;
        }
    }
    // The routine keeps a reference, not a copy, so the caller's int has to live until the routine
    // has ended or been stopped.
    Routine Once(int& flag)
    {
        co_await Wait(1.0f);
        flag = 1;
    }
};

// GoogleTest builds a new fixture for each test, so objects, scenes and clock changes do not carry
// over from one to the next.
struct Fixture : ::testing::Test
{
    Engine engine;
    GameObject& Make(const std::string& name) { return engine.CreateObject(name); }
};

using Routines = Fixture;

TEST_F(Routines, StoppingANameEndsEveryInstanceAndAnUnknownNameIsIgnored)
{
    auto& probe = Make("p").AddComponent<Probe>();
    // One frame first, so that the probe has already started when its routines begin.
    RunFrames(engine, 1);
    probe.StartRoutine("tick", probe.Ticker(0.5f));
    probe.StartRoutine("tick", probe.Ticker(0.5f));
    probe.StartRoutine("other", probe.Ticker(0.5f));
    EXPECT_EQ(probe.RunningRoutines("tick"), 2);
    probe.StopRoutine("not running");
    // Half a second, exactly one period: each of the three routines ticks once, 0 + 3 = 3.
    RunFrames(engine, 30);
    EXPECT_EQ(probe.ticks, 3); // two "tick" and one "other"
    probe.StopRoutine("tick");
    EXPECT_EQ(probe.RunningRoutines("tick"), 0);
    RunFrames(engine, 30);
    EXPECT_EQ(probe.ticks, 4); // only "other" went on
}

TEST_F(Routines, EndWithTheirObject)
{
    auto& obj = Make("p");
    auto& probe = obj.AddComponent<Probe>();
    RunFrames(engine, 1);
    int done = 0;
    probe.StartRoutine("once", probe.Once(done));
    RunFrames(engine, 10);
    engine.Destroy(obj);
    // Well past the one second the routine waits for, so a surviving routine would have set the
    // flag by now.
    RunFrames(engine, 120);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(engine.RunningRoutineNames().empty());
}

TEST_F(Routines, WaitCountsScaledTimeAndStandsStillAtTimeScaleZero)
{
    auto& probe = Make("p").AddComponent<Probe>();
    RunFrames(engine, 1);
    int done = 0;
    probe.StartRoutine("once", probe.Once(done));
    // Uses up 30 of the 60 frames that the one-second wait needs. The frames at scale zero add
    // nothing, so 29 more leave it one short and the next completes it.
    RunFrames(engine, 30);
    engine.clock().timeScale = 0;
    int updatesBefore = probe.updates;
    RunFrames(engine, 600);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(probe.updates - updatesBefore, 600); // per-frame work goes on
    engine.clock().timeScale = 1;
    RunFrames(engine, 29);
    EXPECT_EQ(done, 0);
    RunFrames(engine, 1);
    EXPECT_EQ(done, 1); // the remaining half second, not a fresh second
}

TEST_F(Routines, PhysicsDoesNotStepAtTimeScaleZero)
{
    auto& ball = Make("ball");
    auto& rb = ball.AddComponent<RigidBody>();
    rb.type = BodyType::Dynamic;
    rb.shape = ShapeType::Circle;
    rb.radius = 0.2f;
    rb.SetVelocity({3, 0, 0});
    // The position is read only after the ball is already moving, so the later checks measure from
    // a settled start: 60 frames at 3 units a second add 3.
    RunFrames(engine, 2);
    float x = ball.transform().position().x;
    engine.clock().timeScale = 0;
    RunFrames(engine, 60);
    EXPECT_FLOAT_EQ(ball.transform().position().x, x);
    engine.clock().timeScale = 1;
    RunFrames(engine, 60);
    EXPECT_NEAR(ball.transform().position().x, x + 3.0f, 0.01f);
}

// The template is switched on only around the second Instantiate. Switching it off again does not
// reach the clone already made, so that one gets both frames' updates while the first clone gets
// none.
TEST_F(Fixture, CloneCopiesTheTemplatesActiveStateAtTheMomentOfCloning)
{
    GameObject& tmpl = engine.CreateTemplate("Ball");
    tmpl.SetTag("ball");
    tmpl.AddComponent<Probe>();
    tmpl.SetActive(false);
    GameObject* inactive = engine.Instantiate(tmpl, {1, 2, 0});
    tmpl.SetActive(true);
    GameObject* active = engine.Instantiate(tmpl, {3, 4, 0});
    tmpl.SetActive(false);
    RunFrames(engine, 2);
    EXPECT_FALSE(inactive->activeSelf());
    EXPECT_TRUE(active->activeSelf());
    EXPECT_EQ(active->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(active->GetComponent<Probe>()->updates, 2);
    EXPECT_EQ(inactive->GetComponent<Probe>()->updates, 0);
    // The template itself is never in play or found.
    EXPECT_EQ(tmpl.GetComponent<Probe>()->updates, 0);
    // Three objects carry the tag, but only the active clone counts: the inactive clone and the
    // template are left out.
    EXPECT_EQ(engine.CountWithTag("ball"), 1);
}

TEST_F(Fixture, ADestroyedObjectIsFoundUntilTheEndOfItsFrame)
{
    GameObject& layout = Make("Blocks_level1");
    GameObject& block = engine.CreateObject("block", &layout);
    block.SetTag("Block");
    engine.CreateObject("block2", &layout);

    struct Destroyer final : Behaviour
    {
        GameObject* victim;
        // Starts at -1 so that an Update that never ran can't be mistaken for a count of zero.
        int foundAfterDestroy = -1;
        void Update() override
        {
            if (!victim)
                return;
            // Counting straight after the call, inside the same Update, catches the moment when
            // the object is marked for destruction but still found. Clearing the pointer
            // afterwards keeps a later frame from using a dead object.
            engine().Destroy(*victim);
            foundAfterDestroy = engine().CountWithTag("Block");
            victim = nullptr;
        }
    };
    auto& d = Make("d").AddComponent<Destroyer>();
    d.victim = &block;
    ObjectRef ref{block};
    RunFrames(engine, 1);
    EXPECT_EQ(d.foundAfterDestroy, 1);
    EXPECT_EQ(engine.CountWithTag("Block"), 0);
    // The untagged second block stays, so destroying one child leaves its sibling and their parent
    // alone.
    EXPECT_EQ(layout.childCount(), 1);
    EXPECT_FALSE(ref);
}

TEST_F(Fixture, ASceneLoadRequestedInAHandlerTakesEffectAfterIt)
{
    int writtenInScene = 0;
    std::string sceneOfWrite;
    auto* keep = &Make("kept");
    engine.DontDestroyOnLoad(*keep);
    ObjectRef keptRef{keep};

    engine.RegisterScene("A", [&](Engine& e) {
        auto& btn = e.CreateObject("Con_Button").AddComponent<Button>();
        btn.onClick = [&] {
            // LoadScene only records the request: the lines after it still run in scene A, and the
            // switch comes with the next frame. LoadSceneNow, used below to enter A, switches at
            // once.
            e.LoadScene("B");
            sceneOfWrite = e.activeScene();
            writtenInScene = 1;
        };
        auto& p = e.CreateObject("probe").AddComponent<Probe>();
        (void)p;
    });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("inB"); });
    engine.LoadSceneNow("A");
    RunFrames(engine, 1);
    auto* probe = engine.Find("probe")->GetComponent<Probe>();
    // A routine left running in scene A, to show that the scene change ends it along with its
    // object.
    probe->StartRoutine("tick", probe->Ticker(0.1f));
    // Calls the handler itself rather than Press, since only the timing of the load matters here.
    engine.Find("Con_Button")->GetComponent<Button>()->onClick();
    EXPECT_EQ(sceneOfWrite, "A");
    EXPECT_EQ(writtenInScene, 1);
    EXPECT_NE(engine.Find("probe"), nullptr);
    RunFrames(engine, 1);
    EXPECT_EQ(engine.activeScene(), "B");
    EXPECT_EQ(engine.Find("probe"), nullptr);
    EXPECT_NE(engine.Find("inB"), nullptr);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(engine.RunningRoutineNames().empty());
}

TEST_F(Fixture, StartRunsBeforeTheFirstUpdateAndObjectsActivatedLaterStartThen)
{
    auto& obj = Make("late");
    auto& probe = obj.AddComponent<Probe>();
    // Hidden before its first frame, so Start is still owed. Once shown, the object gets Start and
    // Update in the same frame.
    obj.SetActive(false);
    RunFrames(engine, 3);
    EXPECT_EQ(probe.starts, 0);
    obj.SetActive(true);
    RunFrames(engine, 1);
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.updates, 1);
}

// The integer range leaves out its upper bound, while the float range may return it. Equal integer
// bounds give that bound back instead of failing.
TEST(Random, RangesHonourTheirBounds)
{
    Random r(7);
    bool sawLo = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-4, 4);
        ASSERT_GE(v, -4);
        ASSERT_LT(v, 4);
        // With eight possible values and 2000 draws, the lower bound is practically certain to
        // turn up, and the fixed seed makes the run repeatable.
        sawLo |= v == -4;
        float f = r.Range(0.0f, 90.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 90.0f);
    }
    EXPECT_TRUE(sawLo);
    EXPECT_EQ(r.Range(3, 3), 3);
}

TEST(Format, GroupsThousandsWithTheActiveSeparator)
{
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1670, "1,670"},
        {2147483647, "2,147,483,647"},
        {-1234567, "-1,234,567"},
    };
    for (auto [v, s] : cases)
        EXPECT_EQ(FormatN0(v), s);
    SetGroupSeparator(" ");
    EXPECT_EQ(FormatN0(12345), "12 345");
    // The separator is shared by the whole process, so it is put back for whichever test runs
    // next.
    SetGroupSeparator(",");
    EXPECT_EQ(FormatF0(12345), "12345");
}

// Up to 80 characters of output are shown whole; anything longer is cut to leave room for the
// three dots, so 100000 letters become 77 + 3 = 80. Valid multi-byte text passes unchanged.
TEST(Format, AnEchoedValueIsCutAndItsInvalidBytesEscaped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"stage 12", "stage 12"},
        {"日本語 ok", "日本語 ok"},
        {"a\xFF\xC3(b\n", "a\\xFF\\xC3(b\\x0A"},
        {"\xE0\x80\xAF \xED\xA0\x80", "\\xE0\\x80\\xAF \\xED\\xA0\\x80"}, // overlong, a UTF-16 half
        {std::string(80, 'x'), std::string(80, 'x')},
        {std::string(100000, 'x'), std::string(77, 'x') + "..."},
        {std::string(100, '\xFF'),
         [] {
             // Each bad byte takes four characters and an escape is not split: 19 of them make 76,
             // or 79 with the dots, and a twentieth would reach 83.
             std::string s;
             for (int i = 0; i < 19; ++i)
                 s += "\\xFF";
             return s + "...";
         }()},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(Echoed(value), shown) << value.substr(0, 100);
}

// Letters without a single capital, such as ß, and scripts without case stay as they are. The
// division sign sits among the small Latin letters in Unicode, so a plain shift of that range
// would spoil it.
TEST(Text, CapitalsChangeOnlyWhatIsShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Stage Clear", "STAGE CLEAR"},
        {"¡Nivel completado! ção", "¡NIVEL COMPLETADO! ÇÃO"},
        {"Игра окончена, ёж", "ИГРА ОКОНЧЕНА, ЁЖ"},
        {"ステージクリア 2,150", "ステージクリア 2,150"},
        {"انتهت اللعبة", "انتهت اللعبة"},
        {"straße ÿ ÷", "STRAßE Ÿ ÷"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(ToCapitals(in), out) << in;
    Text t{"Game Over"};
    EXPECT_EQ(t.Shown(), "Game Over");
    t.capitals = true;
    EXPECT_EQ(t.Shown(), "GAME OVER");
    EXPECT_EQ(t.text, "Game Over");
}

// The space goes in only where a number directly follows a word, so a text that starts with its
// number gets none.
TEST(Text, ANumberSetApartWeighsLikeTheWordsBesideIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"LEVEL3", "LEVEL 3"},    // the long-paddle row's form
        {"LEVEL 10", "LEVEL 10"}, // already apart
        {"LEVEL: 4", "LEVEL: 4"}, // after a bought level
        {"LEVEL10", "LEVEL 10"},  // one space before the whole number
        {"1000", "1000"},
    };
    for (auto [in, out] : cases) {
        Text t{in};
        t.numberApart = true;
        EXPECT_EQ(t.Shown(), out) << in;
        EXPECT_EQ(t.text, in) << "the text keeps its form";
    }
}

TEST_F(Fixture, AButtonAnswersOnePressAFrameHeldFramesIncluded)
{
    auto& button = Make("Btn").AddComponent<Button>();
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    EXPECT_TRUE(button.Press());
    EXPECT_FALSE(button.Press()) << "a second finger in the same frame";
    EXPECT_EQ(clicks, 1);
    RunFrames(engine, 1);
    EXPECT_TRUE(button.Press());
    // Frames of a held game (a pause) are frames too.
    engine.Hold([](float) {});
    RunFrames(engine, 1);
    EXPECT_TRUE(button.Press());
    RunFrames(engine, 1);
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(clicks, 4);
    button.interactable = false;
    // A new frame, so the refusal that follows comes from the button being disabled and not from
    // an earlier press.
    RunFrames(engine, 1);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 4);
    // The other button of the same frame still answers.
    auto& other = Make("Other").AddComponent<Button>();
    other.onClick = [&] { ++clicks; };
    button.interactable = true;
    // Still the frame of the refused press: a refusal does not use up the frame's one answer.
    EXPECT_TRUE(button.Press());
    EXPECT_TRUE(other.Press());
    EXPECT_EQ(clicks, 6);
}

// Narrowing the range pulls the value in from 4.3 to 3.2, and a later value of -10 stops at the
// new lower end, -2.6.
TEST(Slider, ChangingTheRangeClampsTheValue)
{
    Slider s;
    s.SetRange(-4, 4.3f);
    s.SetValue(4.3f);
    s.SetRange(-2.6f, 3.2f);
    EXPECT_FLOAT_EQ(s.value(), 3.2f);
    s.SetValue(-10);
    EXPECT_FLOAT_EQ(s.value(), -2.6f);
}

} // namespace
