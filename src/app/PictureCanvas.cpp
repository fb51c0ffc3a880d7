#include "app/PictureCanvas.h"

namespace picture {

void Canvas::Stamp(const Coverage& cov, float cx, float cy, Rgb fill, Rgb outline, int outlineRadius)
{
    const int x0 = static_cast<int>(std::lround(cx - cov.width / 2.0f));
    const int y0 = static_cast<int>(std::lround(cy - cov.height / 2.0f));
    auto at = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= cov.width || y >= cov.height)
            return 0.0f;
        return cov.alpha[static_cast<size_t>(y) * cov.width + x] / 255.0f;
    };
    if (outlineRadius > 0)
        StampOutline(cov, x0, y0, outline, outlineRadius);
    for (int y = 0; y < cov.height; ++y)
        for (int x = 0; x < cov.width; ++x)
            Blend(x0 + x, y0 + y, fill, at(x, y));
}

/// The coverage grown by a disc of `r` pixels: per pixel the most of the
/// coverage within the disc, taken row by row from running maxima over each
/// row's span of the disc (the same values as testing every pixel of it).
void Canvas::StampOutline(const Coverage& cov, int x0, int y0, Rgb outline, int r)
{
    const int w = cov.width + 2 * r, h = cov.height + 2 * r;
    std::vector<int> span(static_cast<size_t>(r) + 1); // the disc's half-width at each row offset
    for (int dy = 0; dy <= r; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= r * r)
            ++half;
        span[static_cast<size_t>(dy)] = half;
    }
    // rowMax[(half * h + y) * w + x]: the most of padded row y over x-half..x+half.
    std::vector<uint8_t> rowMax(static_cast<size_t>(r + 1) * h * w, 0);
    auto padded = [&](int x, int y) -> uint8_t {
        x -= r;
        y -= r;
        if (x < 0 || y < 0 || x >= cov.width || y >= cov.height)
            return 0;
        return cov.alpha[static_cast<size_t>(y) * cov.width + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rowMax[static_cast<size_t>(y) * w + x] = padded(x, y);
    for (int half = 1; half <= r; ++half)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t at = (static_cast<size_t>(half) * h + y) * w + x;
                rowMax[at] =
                    std::max({rowMax[at - static_cast<size_t>(h) * w], padded(x - half, y), padded(x + half, y)});
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const int row = y + dy;
                if (row < 0 || row >= h)
                    continue;
                const int half = span[static_cast<size_t>(dy < 0 ? -dy : dy)];
                m = std::max(m, rowMax[(static_cast<size_t>(half) * h + row) * w + x]);
            }
            Blend(x0 - r + x, y0 - r + y, outline, m / 255.0f);
        }
}

std::vector<uint8_t> Canvas::Bytes() const
{
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
    return out;
}

void Bevelled(Canvas& c, Rgb face, float radius)
{
    const float W = Canvas::W, H = Canvas::H;
    c.Shape([&](float x, float y) { return RoundedBox(x, y, W / 2, H / 2, W / 2, H / 2, radius); },
            [&](float, float y) { return Scale(face, 0.55f + 0.1f * (1 - y / H)); });
    c.Shape([&](float x, float y) { return RoundedBox(x, y, W / 2, H / 2, W / 2 - 9, H / 2 - 9, radius * 0.7f); },
            [&](float, float y) {
                float t = y / H;
                return Mix(Scale(face, 1.18f), Scale(face, 0.82f), t);
            });
    // A soft highlight along the top makes the face read as glossy plastic.
    c.Shape([&](float x, float y) { return RoundedBox(x, y, W / 2, 24, W / 2 - 20, 8, 8); },
            [&](float, float) {
                return Rgb{1, 1, 1};
            });
}

} // namespace picture
