/*
 * Turns the state of the field into the next frame's input: button presses or a slider position.
 * In full play, queued item presses come first, then closing an open panel, then a look at the
 * item stocks, and only then steering. Steering runs at two rates: Plan picks target_ every few
 * frames, while finger_ moves towards it by a bounded step on each steering frame. Within Plan the
 * ball, the pickups and the hazards are weighed in that order, and a later stage may replace
 * target_. Random draws are taken in call order, so adding or removing one shifts the choices
 * after it.
 */
#include "sim/lib/Autoplay.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"
#include "vocab/Tags.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/ItemKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kContactY = -5.05f; ///< ball centre when it meets the paddle's top (-5.5 + 0.25 + 0.2)
constexpr float kPaddleTop = -5.25f;
constexpr float kWallX = 5.3f; ///< side walls' inner faces (5.5) less the ball's radius
// Turns dragSpeed into a step per call, which counts on Decide running 60 times per second of
// play.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr const char* kClosePanel = ""; ///< queued close: pressed only if the panel is really open

/// Where a straight flight from x with slope dx/dt meets the paddle after t, folded off the side walls.
float FoldIntoField(float x)
{
    // Reflection off two walls repeats every two field widths: the first width is the way out, the
    // second the way back. For x = 7, u is 12.3, past the width of 10.6, so it folds to 21.2 -
    // 12.3 = 8.9 and returns 3.6, as far inside the wall at 5.3 as 7 was beyond it.
    const float width = 2 * kWallX;
    float u = std::fmod(x + kWallX, 2 * width);
    // fmod keeps the sign of its first argument, so a flight past the left wall needs one period
    // added.
    if (u < 0)
        u += 2 * width;
    if (u > width)
        u = 2 * width - u;
    return u - kWallX;
}

Slider* ActiveSlider(Engine& engine, SceneObjects& names)
{
    GameObject* o = names.Active(engine, "Slider");
    return o ? o->GetComponent<Slider>() : nullptr;
}

// Asks a layout built afresh on each call; PlanItems' half-second wait keeps that work rare.
bool Pressable(Engine& engine, SceneObjects& names, std::string_view name)
{
    GameObject* o = names.Active(engine, name);
    if (!o)
        return false;
    UiLayout layout;
    layout.Build(engine);
    return layout.CanPress(*o);
}

bool PanelOpen(Engine& engine, SceneObjects& names)
{
    return names.Active(engine, "Item_Panel") != nullptr;
}

struct Faller
{
    float x, y, vy, radius;
};

std::vector<Faller> Falling(Engine& engine, const char* tag)
{
    std::vector<Faller> out;
    for (GameObject* o : engine.FindGameObjectsWithTag(tag)) {
        auto* rb = o->GetComponent<RigidBody>();
        if (!rb || o->destroyed())
            continue;
        Vector3 p = rb->position();
        Vector3 v = rb->velocity();
        // A box counts as a circle of half its width, since the callers care mostly about sideways
        // reach.
        float radius = rb->shape == ShapeType::Circle ? rb->radius : rb->boxSize.x / 2;
        radius *= std::abs(o->transform().scale().x);
        // The speed bound leaves out rising and nearly still objects, so callers can divide by
        // -vy. Anything more than 0.3 below the paddle's top is past meeting.
        if (v.y < -0.05f && p.y > kPaddleTop - 0.3f)
            out.push_back({p.x, p.y, v.y, radius});
    }
    return out;
}

} // namespace

BallChaser::BallChaser(uint64_t seed, float spread) : spread_(spread), rng_(seed * 0x9E3779B97F4A7C15ull + 0xC4A5E) {}

double BallChaser::Uniform()
{
    // The top 53 bits times 2 to the power -53 give an evenly spaced value from 0 up to, but not
    // including, 1.
    return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

GameObject* BallChaser::Lowest(Engine& engine)
{
    GameObject* lowest = nullptr;
    for (GameObject* b : engine.FindGameObjectsWithTag(Tags::Ball))
        if (!b->destroyed() && (!lowest || b->transform().position().y < lowest->transform().position().y))
            lowest = b;
    return lowest;
}

FrameInput BallChaser::Decide(Engine& engine)
{
    FrameInput input;
    GameObject* slider = engine.Find("Slider");
    GameObject* ball = Lowest(engine);
    if (!slider || !slider->GetComponent<Slider>() || !ball)
        return input;
    const auto* rb = ball->GetComponent<RigidBody>();
    const bool falling = rb && rb->velocity().y < 0;
    // Drawn only on the frame a descent begins, so the meeting point holds still until the ball
    // has stopped falling. With a spread of 0 nothing is drawn and landAt_ stays 0.
    if (falling && !wasFalling_ && spread_ > 0)
        landAt_ = static_cast<float>(Uniform() * 2 - 1) * spread_;
    wasFalling_ = falling;
    input.slider = ball->transform().position().x - landAt_;
    return input;
}

// drift_ keeps its default spread of 0, so drifting draws no random numbers and aims straight
// under the ball.
Autoplayer::Autoplayer(uint64_t seed, AutoplayOptions options)
    : options_(options), rng_(seed * 0x9E3779B97F4A7C15ull + 0x5EED)
{
}

double Autoplayer::Uniform()
{
    return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

double Autoplayer::Normal()
{
    // Box-Muller, written out so the draws do not depend on the library's distributions.
    double u1 = std::max(Uniform(), 1e-12);
    double u2 = Uniform();
    return std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

FrameInput Autoplayer::Chase(Engine& engine) const
{
    FrameInput input;
    GameObject* target = nullptr;
    float best = 1e9f;
    for (GameObject* ball : engine.FindGameObjectsWithTag(Tags::Ball)) {
        float y = ball->transform().position().y;
        // The 20 units are a ranking penalty, not a position: a falling ball is preferred, yet
        // when all balls rise the lowest is still followed.
        if (const auto* body = ball->GetComponent<RigidBody>(); body && body->velocity().y > 0)
            y += 20; // rising balls can wait
        if (y < best) {
            best = y;
            target = ball;
        }
    }
    if (!target)
        return input;
    const float sweep = 0.45f * std::sin(static_cast<float>(engine.clock().unscaledTime) * 0.9f);
    input.slider = target->transform().position().x + sweep;
    return input;
}

FrameInput Autoplayer::Decide(Engine& engine, SceneObjects& names)
{
    FrameInput input;
    Slider* slider = ActiveSlider(engine, names);
    if (!slider)
        return input;
    // The finger starts where the slider already stands, so the first steering frame does not make
    // it jump.
    if (!fingerKnown_) {
        finger_ = target_ = slider->value();
        fingerKnown_ = true;
    }
    if (options_.chaseOnly)
        return Chase(engine);

    if (!itemPresses_.empty()) {
        // A count of 0 presses at once; the 4 set after each press lets four calls pass, so
        // presses come five calls apart. No steering happens while the queue holds anything.
        if (framesToPress_-- > 0)
            return input;
        std::string name = itemPresses_.front();
        itemPresses_.erase(itemPresses_.begin());
        framesToPress_ = 4;
        if (name == kClosePanel) {
            // Item_Button both opens and closes the panel, so a close with no open panel is
            // dropped; pressing it would open the panel instead. Item buttons are likewise dropped
            // when the panel is not open.
            if (PanelOpen(engine, names))
                input.presses.push_back("Item_Button");
        } else if (name == "Item_Button" || PanelOpen(engine, names)) {
            input.presses.push_back(name);
        }
        return input;
    }
    if (PanelOpen(engine, names)) {
        // Never leave the game frozen.
        input.presses.push_back("Item_Button");
        return input;
    }
    if (options_.useItems && PlanItems(engine, names)) {
        framesToPress_ = 0;
        // PlanItems returns true only after filling the queue, so this second call ends in the
        // queue branch and goes no deeper.
        return Decide(engine, names);
    }

    float halfWidth = 1;
    if (GameObject* paddle = engine.FindWithTag(Tags::Player))
        halfWidth = std::abs(paddle->transform().scale().x) * 0.5f;
    if (--framesToPlan_ <= 0)
        Plan(engine, names, halfWidth);

    // Stored after planning, so SafePlace searches the limits of the previous steering frame, and
    // the initial -4 to 4 on the first.
    sliderMin_ = slider->minValue();
    sliderMax_ = slider->maxValue();
    // At the default 20 units per second the finger moves at most a third of a unit per frame.
    float step = options_.dragSpeed * kFrame;
    finger_ += std::clamp(target_ - finger_, -step, step);
    finger_ = std::clamp(finger_, slider->minValue(), slider->maxValue());
    // Whole 1/128ths: plenty for steering, and short in a recording.
    float wanted = std::round(finger_ * 128) / 128;
    if (wanted != slider->value())
        input.slider = wanted;
    return input;
}

void Autoplayer::Plan(Engine& engine, SceneObjects& names, float halfWidth)
{
    // The wait varies by 30 percent either way: the default 0.12 s is 7.2 frames, giving 5 to 9.
    // At least 1 keeps the countdown valid for tiny reaction times.
    framesToPlan_ = std::max(1, static_cast<int>(std::lround(options_.reactionSeconds * 60 * (0.7 + 0.6 * Uniform()))));

    std::vector<Ball> balls;
    for (GameObject* o : engine.FindGameObjectsWithTag(Tags::Ball)) {
        auto* rb = o->GetComponent<RigidBody>();
        if (!rb || o->destroyed())
            continue;
        Vector3 p = rb->position();
        Vector3 v = rb->velocity();
        balls.push_back({o->handle(), p.x, p.y, v.x, v.y});
    }

    // The ball that reaches the paddle first is the one to meet.
    const Ball* urgent = nullptr;
    float arrival = kNever;
    for (const Ball& b : balls) {
        // Skips balls that rise or barely move, which also keeps the division below from zero, and
        // those already well under the contact height.
        if (b.vy >= -0.05f || b.y < kContactY - 0.3f)
            continue;
        // A ball at y = 0.95 falling at 6 units per second has 6 units to go and arrives in 1 s.
        // One slightly below contact height counts as arriving now.
        float t = std::max(0.0f, (b.y - kContactY) / -b.vy);
        if (t < arrival) {
            arrival = t;
            urgent = &b;
        }
    }
    float landing = 0;
    if (urgent) {
        landing = FoldIntoField(urgent->x + urgent->vx * arrival);
        bool right = urgent->vx > 0;
        // Error and aim are kept for the whole approach, so the target does not jitter from plan
        // to plan. Another ball, a turn in sideways direction (a wall bounce) or a landing point
        // moved by over 0.8 draws them anew.
        if (!(urgent->handle == approachBall_) || right != approachRight_ ||
            std::abs(landing - approachLanding_) > 0.8f)
            NewApproach(engine, names, *urgent, halfWidth);
        approachBall_ = urgent->handle;
        approachRight_ = right;
        approachLanding_ = landing;
        target_ = landing + error_ + aimOffset_;
    } else if (!balls.empty()) {
        // Nothing coming down: drift towards the chase point under the lowest ball.
        if (const FrameInput chase = drift_.Decide(engine); chase.slider)
            target_ = 0.3f * finger_ + 0.7f * *chase.slider;
    }

    if (options_.catchPickups) {
        float best = kNever;
        for (const Faller& p : Falling(engine, Tags::Pickup)) {
            float t = (p.y - (kPaddleTop + 0.1f)) / -p.vy;
            if (t <= 0 || t >= best)
                continue;
            float there = std::abs(p.x - finger_) / options_.dragSpeed;
            float back = urgent ? std::abs(landing - p.x) / options_.dragSpeed : 0;
            // The finger must reach the pickup in time and get back to the landing point with 0.45
            // s to spare. With a pickup at -2 due in 0.5 s and a landing at 3, the way back takes
            // 0.25 s, so the ball must be over 1.2 s away. With no ball coming down, arrival is
            // infinite and only reaching it matters.
            if (there <= t + 0.05f && t + back + 0.45f < arrival) {
                best = t;
                target_ = p.x;
            }
        }
    }

    if (options_.dodgeHazards) {
        std::vector<Hazard> hazards;
        for (auto [tag, cost] : {std::pair{Tags::Bullet, 1.0f}, std::pair{Tags::Meteo, 5.0f}})
            for (const Faller& h : Falling(engine, tag)) {
                // Timed by the lower edge, which touches first. Shots more than 1.2 s away are
                // left for a later plan.
                float t = (h.y - h.radius - kPaddleTop) / -h.vy;
                if (t >= 0 && t < 1.2f)
                    hazards.push_back({h.x, h.radius, t, cost});
            }
        if (!hazards.empty()) {
            // Losing the last ball costs a life: as much as 25 shots (2 of the paddle's 50 hit points each).
            float ballCost = engine.CountWithTag(Tags::Ball) > 1 ? 3.0f : 25.0f;
            // With a ball coming down, the wanted place is the ball's, so a pickup chosen above is
            // given up while hazards are near. Otherwise the current target stands, and a ball
            // cost of 0 switches off the catch test.
            target_ = SafePlace(hazards, halfWidth, urgent ? landing + error_ + aimOffset_ : target_, arrival,
                                urgent ? ballCost : 0);
        }
    }
}

float Autoplayer::SafePlace(const std::vector<Hazard>& hazards, float halfWidth, float wanted, float arrival,
                            float ballCost) const
{
    // Every place the slider can take, a tenth of a unit apart: the cost of
    // the shots that would meet the paddle on its way there and while it
    // waits, of a ball it could then no longer reach, and a little for
    // straying from where it wanted to be.
    float best = wanted, bestCost = kNever;
    const float step = options_.dragSpeed;
    // The small allowance lets the right end be tried even when the repeated additions have
    // rounded slightly past it.
    for (float p = sliderMin_; p <= sliderMax_ + 1e-4f; p += 0.1f) {
        float cost = 0.05f * std::abs(p - wanted);
        for (const Hazard& h : hazards) {
            // Where the paddle will be when the shot lands: on its way to p, or already waiting
            // there. A shot can therefore cost something even if p itself is clear of it.
            float at = finger_ + std::clamp(p - finger_, -step * h.time, step * h.time);
            if (std::abs(at - h.x) < halfWidth + h.radius + 0.12f)
                cost += h.cost;
        }
        if (ballCost > 0) {
            bool catchesFromHere = std::abs(p - wanted) <= 0.6f * halfWidth;
            // Time to go to p and then on to the wanted place. From 0 to 3 and back to -1 is 7
            // units, or 0.35 s at the default speed, plus 0.05 s of slack.
            bool backInTime = (std::abs(p - finger_) + std::abs(wanted - p)) / step + 0.05f <= arrival;
            if (!catchesFromHere && !backInTime)
                cost += ballCost;
        }
        // On equal cost the place tried first, the one further left, is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = p;
        }
    }
    return best;
}

void Autoplayer::NewApproach(Engine& engine, SceneObjects& names, const Ball& ball, float halfWidth)
{
    error_ = static_cast<float>(Normal()) * options_.aimError;
    if (Uniform() < options_.slipChance)
        error_ *= 5;

    // Send the rebound at something still standing: the paddle's offset from
    // the landing point sets the direction the ball leaves in.
    // Aiming with the paddle's very edge risks the ball: keep to its middle part.
    float limit = std::min(0.7f, 0.6f * halfWidth);
    // Targets are taken in order of preference: bosses, then objects tagged BossSub, then standing
    // blocks. A later group is looked up only when the earlier ones are empty.
    std::vector<GameObject*> targets = engine.FindGameObjectsWithTag(Tags::BOSS);
    if (targets.empty())
        targets = engine.FindGameObjectsWithTag(Tags::BossSub);
    if (targets.empty()) {
        // The blocks still standing are the shown layout's children.
        const std::string layout = "Blocks_level" + std::to_string(SaveStore::ReadInt(Keys::StageLevel, 0));
        if (GameObject* blocks = names.Active(engine, layout))
            for (GameObject* b : blocks->children())
                if (!b->destroyed())
                    targets.push_back(b);
    }
    // One approach in four ignores the targets and takes a random offset of up to half the limit,
    // as does one with nothing to aim at.
    if (targets.empty() || Uniform() < 0.25) {
        aimOffset_ = static_cast<float>(Uniform() - 0.5) * limit;
        return;
    }
    // Capped at the last index in case the multiplication rounds up to the size.
    size_t pick = std::min(targets.size() - 1, static_cast<size_t>(Uniform() * static_cast<double>(targets.size())));
    Vector3 t = targets[pick]->transform().position();
    // Worked out again from the ball, because Plan stores approachLanding_ only after this call.
    float landing = FoldIntoField(ball.x + ball.vx * std::max(0.0f, (ball.y - kContactY) / -ball.vy));
    // The floor of 0.5 stops a target level with or below the paddle from causing a division by
    // zero or a reversed aim.
    float dy = std::max(0.5f, t.y - kContactY);
    // The paddle moves away from the target's side, so the ball meets the half nearer the target.
    // A target 4 units right and 6 up gives -0.45 * 4 / 6 = -0.3.
    aimOffset_ = std::clamp(-0.45f * (t.x - landing) / dy, -limit, limit);
}

bool Autoplayer::PlanItems(Engine& engine, SceneObjects& names)
{
    double now = engine.clock().unscaledTime;
    if (now < nextItemLook_)
        return false;
    // Set before the button check, so a button that cannot be pressed is also asked about only
    // every half second.
    nextItemLook_ = now + 0.5;
    if (!Pressable(engine, names, "Item_Button"))
        return false;

    auto stock = [](const char* key) { return SaveStore::ReadInt(key, 0) > 0; };
    auto idle = [](const char* flag) { return SaveStore::ReadInt(flag, 0) != 1; };
    int balls = engine.CountWithTag(Tags::Ball);
    std::vector<std::string> wanted;
    auto running = [&](ItemKind kind) { return !idle(ItemKinds::Of(kind).runningFlag); };
    // An item needs stock and must not already be running; the life item below tests its stock
    // alone.
    auto ready = [&](ItemKind kind) { return stock(ItemKinds::Of(kind).stockKey) && !running(kind); };
    auto use = [&](ItemKind kind) { wanted.push_back(ItemKinds::Of(kind).useButton); };
    if (ready(ItemKind::AddBall) && balls <= 1)
        use(ItemKind::AddBall);
    if (ready(ItemKind::Long))
        use(ItemKind::Long);
    if (ready(ItemKind::Bullet))
        use(ItemKind::Bullet);
    if (ready(ItemKind::SpeedDW) && !running(ItemKind::SpeedUP))
        use(ItemKind::SpeedDW);
    // The life item refills the paddle's hit points: worth it once they run low.
    if (stock(ItemKinds::Of(ItemKind::HP).stockKey) && now - lastLifeItem_ > 2)
        if (GameObject* g = names.Active(engine, "HPGauge"))
            if (auto* gauge = g->GetComponent<Gauge>(); gauge && gauge->Fraction() < 0.4f) {
                use(ItemKind::HP);
                lastLifeItem_ = now;
            }
    if (ready(ItemKind::SpeedUP) && !running(ItemKind::SpeedDW) && engine.CountWithTag(Tags::BOSS) == 0 &&
        engine.CountWithTag(Tags::Block) <= 6)
        use(ItemKind::SpeedUP);
    if (wanted.empty())
        return false;

    // The queue opens the panel, uses the items and closes it again. With two items that is four
    // presses, the last 15 calls after the first.
    itemPresses_.push_back("Item_Button");
    itemPresses_.insert(itemPresses_.end(), wanted.begin(), wanted.end());
    itemPresses_.push_back(kClosePanel);
    // Replaces the half-second wait: the next look comes 3 s after this one, leaving time for the
    // presses to be played out.
    nextItemLook_ = now + 3;
    return true;
}
