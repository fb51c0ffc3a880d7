#include "app/FieldEffects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFire[] = {{1, 0.78f, 0.32f, 1}, {1, 0.48f, 0.16f, 1}, {1, 0.95f, 0.72f, 1}};

Color WithAlpha(Color c, float a)
{
    c.a = a;
    return c;
}

Color Shade(Color c, float k)
{
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

float EaseOut(float u)
{
    return 1 - (1 - u) * (1 - u);
}

} // namespace

float FieldEffects::Random(float lo, float hi)
{
    // xorshift32: the picture's own numbers, so the game's stay as they are.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void FieldEffects::TakeOne(const Effect& e, double now, bool shake, Color picture)
{
    const float width = std::max(e.size.x, 0.3f);
    switch (e.kind) {
    case EffectKind::BlockHit: {
        Mark& m = marks_[Key(e.object)];
        m.handle = e.object;
        m.flashStart = now;
        m.flashSeconds = kFlashSeconds;
        ++m.hits;
        glints_.push_back({e.position, width * 0.35f, width * 0.75f, WithAlpha(kWhite, 0.3f), now, 0.16f});
        break;
    }
    case EffectKind::BlockBroken:
        marks_.erase(Key(e.object));
        glints_.push_back({e.position, width * 0.3f, width * 1.1f, WithAlpha(Shade(picture, 1.3f), 0.75f), now, 0.26f});
        Burst(e.position, e.size, picture, 7, 3.6f, now, 0.62f, 1 / 3.2f);
        break;
    case EffectKind::BossHit: {
        Mark& m = marks_[Key(e.object)];
        m.handle = e.object;
        m.flashStart = now;
        m.flashSeconds = kBossFlashSeconds;
        glints_.push_back({e.position, 0.3f, width * 0.7f, WithAlpha(kFire[2], 0.45f), now, 0.2f});
        if (shake)
            shakes_.push_back({now, 0.1f, 0.2f});
        break;
    }
    case EffectKind::BossBroken:
        marks_.erase(Key(e.object));
        if (e.amount == 1) {
            BossBreaks(e, now, shake);
        } else {
            glints_.push_back({e.position, 0.3f, width * 1.3f, WithAlpha(kFire[0], 0.8f), now, 0.32f});
            Burst(e.position, e.size, e.color, 10, 3.2f, now, 0.7f, 1 / 3.5f);
            if (shake)
                shakes_.push_back({now, 0.18f, 0.3f});
        }
        break;
    case EffectKind::BallLost:
        glints_.push_back({e.position, 0.4f, 2.4f, {1, 0.3f, 0.25f, 0.7f}, now, 0.45f});
        if (shake)
            shakes_.push_back({now, 0.24f, 0.4f});
        break;
    case EffectKind::Coins:
        pops_.push_back({e.position, "+" + std::to_string(e.amount), now});
        break;
    }
}

void FieldEffects::Burst(const Vector3& at, const Vector3& size, Color color, int count, float speed, double born,
                         float life, float pieceScale)
{
    const float w = std::max(size.x, 0.3f), h = std::max(size.y, 0.2f);
    for (int i = 0; i < count; ++i) {
        // Spread around the whole turn, each piece from its own part of the object.
        const float angle = (static_cast<float>(i) + Random(0.1f, 0.9f)) / static_cast<float>(count) * 6.2832f;
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float v = speed * Random(0.55f, 1.15f);
        const float s = Random(0.7f, 1.2f);
        Piece p;
        p.from = {at.x + dx * w * 0.3f, at.y + dy * h * 0.3f, at.z};
        p.velocity = {dx * v, dy * v * 0.8f + speed * 0.45f, Random(0.5f, 2.5f)};
        p.size = {w * pieceScale * s, h * pieceScale * 1.6f * s, std::max(size.z, 0.2f) * pieceScale * 1.6f};
        p.spin = {Random(-9, 9), Random(-9, 9), Random(-12, 12)};
        p.color = Shade(color, Random(0.85f, 1.15f));
        p.born = born;
        p.life = life * Random(0.8f, 1.1f);
        p.gravity = -16;
        pieces_.push_back(p);
    }
}

void FieldEffects::BossBreaks(const Effect& e, double now, bool shake)
{
    const float w = std::max(e.size.x, 1.0f), h = std::max(e.size.y, 0.6f);
    glints_.push_back({e.position, 0.5f, w * 1.5f, WithAlpha(kWhite, 0.95f), now, 0.32f});
    // Bursts go off across the hull one after another, then it flies apart.
    for (int k = 0; k < 6; ++k) {
        const double at = now + 0.12 * k;
        const Vector3 p{e.position.x + Random(-0.45f, 0.45f) * w, e.position.y + Random(-0.45f, 0.45f) * h,
                        e.position.z + 0.3f};
        const Color fire = kFire[static_cast<size_t>(k) % 3];
        glints_.push_back({p, 0.2f, Random(0.9f, 1.5f), WithAlpha(fire, 0.85f), at, 0.36f});
        Burst(p, {w * 0.4f, h * 0.5f, 0.5f}, k % 2 == 0 ? fire : e.color, 5, 3.2f, at, 0.6f, 1 / 3.0f);
    }
    for (int i = 0; i < 9; ++i) {
        const float angle = (static_cast<float>(i) + Random(0.2f, 0.8f)) / 9 * 6.2832f;
        const float v = Random(1.4f, 3.4f);
        Piece p;
        p.from = {e.position.x + std::cos(angle) * w * 0.25f, e.position.y + std::sin(angle) * h * 0.25f, e.position.z};
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v + 1.6f, Random(0.3f, 1.5f)};
        p.size = {w * Random(0.18f, 0.3f), h * Random(0.22f, 0.36f), std::max(e.size.z, 0.4f) * Random(0.25f, 0.4f)};
        p.spin = {Random(-5, 5), Random(-5, 5), Random(-6, 6)};
        p.color = Shade(e.color, Random(0.75f, 1.1f));
        p.born = now + 0.3;
        p.life = kBossBreakSeconds - 0.3f + Random(0, 0.15f);
        p.gravity = -7;
        pieces_.push_back(p);
    }
    glints_.push_back({e.position, 0.6f, 5.5f, WithAlpha(kFire[2], 0.6f), now + 0.3, 0.5f});
    if (shake) {
        shakes_.push_back({now, 0.34f, 0.55f});
        shakes_.push_back({now + 0.3, 0.26f, 0.45f});
    }
}

void FieldEffects::Advance(double now)
{
    std::erase_if(pieces_, [now](const Piece& p) { return now - p.born > p.life; });
    std::erase_if(glints_, [now](const Glint& g) { return now - g.born > g.life; });
    std::erase_if(pops_, [now](const Pop& p) { return PopAge(p, now) > 1; });
    std::erase_if(shakes_, [now](const Shake& s) { return now - s.born > s.seconds; });
}

void FieldEffects::Reset()
{
    pieces_.clear();
    glints_.clear();
    pops_.clear();
    shakes_.clear();
    marks_.clear();
}

float FieldEffects::Flash(ObjectHandle h, double now) const
{
    auto it = marks_.find(Key(h));
    if (it == marks_.end())
        return 0;
    const float t = static_cast<float>(now - it->second.flashStart) / it->second.flashSeconds;
    return t < 0 || t >= 1 ? 0.0f : (1 - t) * (1 - t);
}

int FieldEffects::Hits(ObjectHandle h) const
{
    auto it = marks_.find(Key(h));
    return it == marks_.end() ? 0 : it->second.hits;
}

Vector2 FieldEffects::ShakeOffset(double now) const
{
    Vector2 d{0, 0};
    for (const Shake& s : shakes_) {
        const auto t = static_cast<float>(now - s.born);
        if (t < 0 || t >= s.seconds)
            continue;
        const float k = s.amplitude * (1 - t / s.seconds) * (1 - t / s.seconds);
        // Two unrelated rates: a jolt, not a circle.
        d.x += k * std::sin(t * 71.0f + static_cast<float>(s.born));
        d.y += k * std::cos(t * 53.0f + static_cast<float>(s.born) * 1.7f);
    }
    return d;
}

bool FieldEffects::Busy(double now) const
{
    for (const auto& [key, m] : marks_)
        if (now - m.flashStart < m.flashSeconds)
            return true;
    auto ahead = [now](double born, float life) { return now - born <= life; };
    return std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return ahead(p.born, p.life); }) ||
           std::any_of(glints_.begin(), glints_.end(), [&](const Glint& g) { return ahead(g.born, g.life); }) ||
           std::any_of(pops_.begin(), pops_.end(), [&](const Pop& p) { return PopAge(p, now) <= 1; }) ||
           std::any_of(shakes_.begin(), shakes_.end(), [&](const Shake& s) { return ahead(s.born, s.seconds); });
}

void FieldEffects::Pieces(double now, std::vector<PiecePose>& out) const
{
    out.clear();
    for (const Piece& p : pieces_) {
        const auto t = static_cast<float>(now - p.born);
        if (t < 0 || t > p.life)
            continue;
        // The last third of its life it shrinks away rather than vanish.
        const float k = std::clamp((p.life - t) / (p.life * 0.35f), 0.0f, 1.0f);
        PiecePose pose;
        pose.position = {p.from.x + p.velocity.x * t, p.from.y + p.velocity.y * t + 0.5f * p.gravity * t * t,
                         p.from.z + p.velocity.z * t};
        pose.size = {p.size.x * k, p.size.y * k, p.size.z * k};
        pose.rotation = {p.spin.x * t, p.spin.y * t, p.spin.z * t};
        pose.color = p.color;
        out.push_back(pose);
    }
}

void FieldEffects::Glints(double now, std::vector<Glint>& out) const
{
    out.clear();
    for (const Glint& g : glints_) {
        const auto t = static_cast<float>(now - g.born);
        if (t < 0 || t > g.life)
            continue;
        const float u = t / g.life;
        Glint lit = g;
        lit.fromRadius = lit.toRadius = g.fromRadius + (g.toRadius - g.fromRadius) * EaseOut(u);
        lit.color.a = g.color.a * (1 - u) * (1 - u);
        out.push_back(lit);
    }
}
