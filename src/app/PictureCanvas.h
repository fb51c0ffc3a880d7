#pragma once
// The float canvas the interface's pictures are painted on, and the signed
// distances of the shapes they are made of. The distances are inline: they run
// for every pixel of every picture, at every start.

#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace picture {

struct Rgb
{
    float r, g, b;
};

inline Rgb Scale(Rgb c, float s)
{
    return {c.r * s, c.g * s, c.b * s};
}

inline Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r)
{
    float qx = std::fabs(x - cx) - hw + r;
    float qy = std::fabs(y - cy) - hh + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float Circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

/// A heart about 2.2 r tall centred at (cx, cy), y growing downwards (after Inigo Quilez).
inline float Heart(float x, float y, float cx, float cy, float r)
{
    float px = std::fabs(x - cx) / (r * 1.9f);
    float py = (cy - y) / (r * 1.9f) + 0.52f;
    auto dot2 = [](float a, float b) { return a * a + b * b; };
    float d;
    if (py + px > 1.0f) {
        d = std::sqrt(dot2(px - 0.25f, py - 0.75f)) - std::sqrt(2.0f) / 4.0f;
    } else {
        float m = 0.5f * std::max(px + py, 0.0f);
        d = std::sqrt(std::min(dot2(px, py - 1.0f), dot2(px - m, py - m))) * (px - py > 0 ? 1.0f : -1.0f);
    }
    return d * r * 1.9f;
}

/// Distance to the segment from (ax, ay) to (bx, by), less the stroke's half width.
inline float Stroke(float x, float y, float ax, float ay, float bx, float by, float halfWidth)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - halfWidth;
}

/// Signed distance (exact inside, close enough outside) of a convex polygon with corners in clockwise order on screen.
inline float Convex(float x, float y, std::initializer_list<std::pair<float, float>> corners)
{
    float d = -1e9f;
    const auto* p = corners.begin();
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        auto [ax, ay] = p[i];
        auto [bx, by] = p[(i + 1) % n];
        const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        // Outward normal of an edge of a polygon wound clockwise with y growing down.
        d = std::max(d, ((x - ax) * -ey + (y - ay) * ex) / len * -1.0f);
    }
    return d;
}

/// A float canvas the pictures are painted on; row 0 is the top.
struct Canvas
{
    static constexpr int W = TextureLibrary::kWidth;
    static constexpr int H = TextureLibrary::kHeight;
    std::vector<float> px = std::vector<float>(W * H * 4, 0.0f);

    void Blend(int x, int y, Rgb c, float a)
    {
        if (x < 0 || y < 0 || x >= W || y >= H || a <= 0)
            return;
        float* p = &px[(static_cast<size_t>(y) * W + x) * 4];
        a = std::min(a, 1.0f);
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
        p[3] = p[3] + (1 - p[3]) * a;
    }

    /// Fills by a signed distance (negative inside), anti-aliased over a pixel.
    /// (A template, so the two calls per pixel inline: the pictures are painted at every start.)
    template <class Sdf, class Color> void Shape(const Sdf& sdf, const Color& color)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float d = sdf(x + 0.5f, y + 0.5f);
                float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (a > 0)
                    Blend(x, y, color(x + 0.5f, y + 0.5f), a);
            }
    }

    /// Paints `cov` centred at (cx, cy) in `fill`, ringed `outlineRadius` pixels wide in `outline`.
    void Stamp(const Coverage& cov, float cx, float cy, Rgb fill, Rgb outline, int outlineRadius);
    /// The coverage grown by a disc of `r` pixels, in `outline`, with its top-left at (x0, y0).
    void StampOutline(const Coverage& cov, int x0, int y0, Rgb outline, int r);
    /// The canvas as 8-bit RGBA.
    std::vector<uint8_t> Bytes() const;
};

/// A bevelled block face of `face`, its corners rounded by `radius`.
void Bevelled(Canvas& c, Rgb face, float radius);

} // namespace picture
