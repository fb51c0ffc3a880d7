#include "app/TextureLibrary.h"

#include "app/PictureCanvas.h"
#include "app/TextRenderer.h"
#include "content/BlockLooks.h"
#include "vocab/ItemKinds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace picture;

TextureLibrary::~TextureLibrary()
{
    if (texture_)
        glDeleteTextures(1, &texture_);
}

/// Each picture's painter and its canvas once painted; a canvas is dropped once uploaded.
struct TextureLibrary::Pictures
{
    struct Picture
    {
        std::function<void(Canvas&)> paint;
        std::unique_ptr<Canvas> canvas; ///< painted, not yet uploaded
        bool painted = false;
    };
    std::vector<Picture> list;
    size_t next = 0; ///< the first that may still wait for painting

    /// Paints the picture and returns the colour it mostly shows.
    static Color Paint(Picture& p)
    {
        p.canvas = std::make_unique<Canvas>();
        p.paint(*p.canvas);
        p.paint = nullptr;
        p.painted = true;
        const std::vector<float>& px = p.canvas->px;
        float r = 0, g = 0, b = 0, a = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            r += px[i] * px[i + 3];
            g += px[i + 1] * px[i + 3];
            b += px[i + 2] * px[i + 3];
            a += px[i + 3];
        }
        return a > 0 ? Color{r / a, g / a, b / a, 1} : Color{1, 1, 1, 1};
    }
};

Color TextureLibrary::AverageColor(int layer) const
{
    return layer >= 0 && layer < static_cast<int>(average_.size()) ? average_[static_cast<size_t>(layer)]
                                                                   : Color{1, 1, 1, 1};
}

void TextureLibrary::Paint(int layer)
{
    Pictures::Picture& p = pictures_->list[static_cast<size_t>(layer)];
    if (p.painted)
        return;
    average_[static_cast<size_t>(layer)] = Pictures::Paint(p);
    unsent_ = true;
}

void TextureLibrary::PaintCracks()
{
    for (int level = 0; level < kCrackLevels; ++level)
        Paint(crackLayer_ + level);
}

TextureLibrary::TextureLibrary() : pictures_(std::make_unique<Pictures>()) {}

int TextureLibrary::Layer(std::string_view name)
{
    auto it = layers_.find(std::string(name));
    if (it == layers_.end())
        return 0;
    Paint(it->second);
    return it->second;
}

void TextureLibrary::Upload()
{
    if (!unsent_)
        return;
    unsent_ = false;
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t i = 0; i < pictures_->list.size(); ++i) {
        Pictures::Picture& p = pictures_->list[i];
        if (!p.canvas)
            continue;
        std::vector<uint8_t> bytes = p.canvas->Bytes();
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), kWidth, kHeight, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, bytes.data());
        p.canvas.reset();
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

bool TextureLibrary::PaintAhead()
{
    auto& list = pictures_->list;
    while (pictures_->next < list.size() && list[pictures_->next].painted)
        ++pictures_->next;
    if (pictures_->next == list.size())
        return false;
    Paint(static_cast<int>(pictures_->next));
    return true;
}

void TextureLibrary::Build(TextRenderer& text)
{
    // Each picture is painted when first drawn or by PaintAhead, whichever
    // comes first: the title needs few of them and shows without waiting for the rest.
    auto add = [&](const std::string& name, bool square, std::function<void(Canvas&)> paint) {
        layers_[name] = static_cast<int>(pictures_->list.size());
        square_.push_back(square);
        pictures_->list.push_back({std::move(paint), nullptr, false});
    };
    constexpr float W = Canvas::W, H = Canvas::H;
    add("", false, [](Canvas& white) {
        white.Shape([](float, float) { return -1.0f; }, [](float, float) { return Rgb{1, 1, 1}; });
    });
    layers_.erase("");
    TextRenderer* font = &text;

    for (int hp = 1; hp <= 5; ++hp)
        add("block_hp" + std::to_string(hp), false, [hp, font](Canvas& c) {
            const Color& paint = kHitPointLooks[static_cast<size_t>(hp - 1)].picture;
            Rgb face{paint.r, paint.g, paint.b};
            Bevelled(c, face, 22);
            // Pips along the left edge repeat the count for a quick glance.
            for (int i = 0; i < hp; ++i) {
                float cy = H / 2 + (i - (hp - 1) / 2.0f) * 18;
                c.Shape([&](float x, float y) { return Circle(x, y, 30, cy, 6.5f); },
                        [](float, float) {
                            return Rgb{0.1f, 0.1f, 0.14f};
                        });
            }
            Coverage digit = font->Rasterise(std::to_string(hp), 118);
            c.Stamp(digit, W / 2 + 10, H / 2 + 2, {1, 1, 1}, {0.08f, 0.08f, 0.12f}, 7);
        });

    auto badgeOf = [](const ItemKindInfo& item) { return Rgb{item.badge.r, item.badge.g, item.badge.b}; };
    auto drawMark = [font](Canvas& c, const ItemKindInfo& item, float cx, float cy, float size, Rgb fill, Rgb outline) {
        if (*item.mark) {
            std::string mark = item.mark;
            if (mark == "-")
                mark = "\xE2\x88\x92"; // the minus sign is as wide as the plus
            Coverage cov = font->Rasterise(mark, static_cast<int>(size));
            c.Stamp(cov, cx, cy + size * 0.02f, fill, outline, 5);
        } else {
            float r = size * 0.36f;
            c.Shape([&](float x, float y) { return Heart(x, y, cx, cy, r) - 5; },
                    [&](float, float) { return outline; });
            c.Shape([&](float x, float y) { return Heart(x, y, cx, cy, r); }, [&](float, float) { return fill; });
        }
    };
    // Item blocks: a silver block with a coloured badge carrying the item's mark.
    for (const ItemKindInfo& kind : ItemKinds::All)
        add(kind.blockPicture, false, [info = &kind, badgeOf, drawMark](Canvas& c) {
            const ItemKindInfo& item = *info;
            const Rgb badge = badgeOf(item);
            Bevelled(c, {0.86f, 0.87f, 0.92f}, 22);
            c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 59); },
                    [&](float, float) {
                        return Rgb{0.1f, 0.1f, 0.14f};
                    });
            c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 53); },
                    [&](float, float y) { return Mix(Scale(badge, 1.15f), Scale(badge, 0.8f), y / H); });
            drawMark(c, item, W / 2, H / 2, 104, {1, 1, 1}, {0.1f, 0.1f, 0.14f});
            // Corner studs set item blocks apart from hit-point blocks at a glance.
            for (float sx : {22.0f, W - 22})
                for (float sy : {22.0f, H - 22})
                    c.Shape([&](float x, float y) { return Circle(x, y, sx, sy, 7); },
                            [](float, float) {
                                return Rgb{0.45f, 0.46f, 0.52f};
                            });
        });
    // Falling pickups: a round badge in the middle square.
    for (const ItemKindInfo& kind : ItemKinds::All)
        add(kind.pickupModel, true, [info = &kind, badgeOf, drawMark](Canvas& c) {
            const ItemKindInfo& item = *info;
            const Rgb badge = badgeOf(item);
            c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 63); },
                    [](float, float) {
                        return Rgb{0.95f, 0.95f, 1.0f};
                    });
            c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 55); },
                    [&](float, float y) { return Mix(Scale(badge, 1.2f), Scale(badge, 0.75f), y / H); });
            drawMark(c, item, W / 2, H / 2, 96, {1, 1, 1}, {0.08f, 0.08f, 0.12f});
        });
    // Interface marks, in the middle square: a gold coin and the paddle's heart.
    add("icon_coin", true, [](Canvas& c) {
        c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 60); },
                [](float, float) {
                    return Rgb{0.55f, 0.36f, 0.05f};
                });
        c.Shape([&](float x, float y) { return Circle(x, y, W / 2, H / 2, 53); },
                [&](float, float y) {
                    return Mix(Rgb{1.0f, 0.9f, 0.45f}, Rgb{0.9f, 0.6f, 0.1f}, y / H);
                });
        c.Shape([&](float x, float y) { return std::fabs(Circle(x, y, W / 2, H / 2, 38)) - 3; },
                [](float, float) {
                    return Rgb{0.75f, 0.5f, 0.08f};
                });
        // A raised bar across the face reads as a coin, not a dot.
        c.Shape([&](float x, float y) { return RoundedBox(x, y, W / 2, H / 2, 9, 24, 5); },
                [](float, float) {
                    return Rgb{1.0f, 0.95f, 0.7f};
                });
    });
    add("icon_heart", true, [](Canvas& c) {
        c.Shape([&](float x, float y) { return Heart(x, y, W / 2, H / 2 + 2, 40) - 5; },
                [](float, float) {
                    return Rgb{0.35f, 0.05f, 0.1f};
                });
        c.Shape([&](float x, float y) { return Heart(x, y, W / 2, H / 2 + 2, 40); },
                [&](float, float y) {
                    return Mix(Rgb{1.0f, 0.45f, 0.55f}, Rgb{0.85f, 0.15f, 0.25f}, y / H);
                });
    });
    // Blocks beyond five hit points: riveted steel with hazard stripes.
    add("block_sturdy", false, [](Canvas& c) {
        Bevelled(c, {kSturdyLook.picture.r, kSturdyLook.picture.g, kSturdyLook.picture.b}, 18);
        c.Shape([&](float x, float y) { return RoundedBox(x, y, W / 2, H / 2, W / 2 - 30, H / 2 - 34, 10); },
                [&](float x, float y) {
                    bool dark = static_cast<int>(std::floor((x + y) / 22)) % 2 == 0;
                    return dark ? Rgb{0.2f, 0.2f, 0.24f} : Rgb{0.85f, 0.72f, 0.25f};
                });
        for (float sx : {18.0f, W - 18})
            for (float sy : {18.0f, H - 18})
                c.Shape([&](float x, float y) { return Circle(x, y, sx, sy, 7); },
                        [](float, float) {
                            return Rgb{0.35f, 0.36f, 0.42f};
                        });
    });
    // The stage-clear banner: a bright streak that fades to both ends.
    add("clear_burst", false, [](Canvas& c) {
        c.Shape([](float, float) { return -1.0f; }, [](float, float) { return Rgb{1, 0.95f, 0.7f}; });
        for (int y = 0; y < Canvas::H; ++y)
            for (int x = 0; x < Canvas::W; ++x) {
                float u = (x + 0.5f) / W * 2 - 1, v = (y + 0.5f) / H * 2 - 1;
                c.px[(static_cast<size_t>(y) * Canvas::W + x) * 4 + 3] = (1 - u * u) * std::exp(-v * v * 6);
            }
    });
    // Walls: brushed panels with rivets.
    add("wall", false, [](Canvas& c) {
        c.Shape([](float, float) { return -1.0f; },
                [](float x, float y) {
                    float n = 0.9f + 0.1f * std::sin(x * 0.9f + std::sin(y * 0.3f) * 3);
                    return Rgb{0.5f * n, 0.55f * n, 0.66f * n};
                });
        for (float sx : {16.0f, W - 16})
            for (float sy : {16.0f, H - 16})
                c.Shape([&](float x, float y) { return Circle(x, y, sx, sy, 6); },
                        [](float, float) {
                            return Rgb{0.8f, 0.82f, 0.9f};
                        });
    });

    // Menu icons: a white mark with a dark rim in the middle square.
    {
        constexpr float cx = W / 2, cy = H / 2;
        constexpr Rgb rim{0.08f, 0.08f, 0.14f};
        auto icon = [&](const char* name, std::function<float(float, float)> sdf, Rgb fill = {1, 1, 1},
                        std::function<void(Canvas&)> more = nullptr) {
            add(name, true, [sdf = std::move(sdf), fill, more = std::move(more), rim](Canvas& c) {
                c.Shape([&](float x, float y) { return sdf(x, y) - 5; }, [&](float, float) { return rim; });
                c.Shape(sdf, [&](float, float) { return fill; });
                if (more)
                    more(c);
            });
        };
        auto ring = [](float x, float y, float ox, float oy, float r, float half) {
            return std::fabs(Circle(x, y, ox, oy, r)) - half;
        };
        icon(
            "icon_coin", [](float x, float y) { return Circle(x, y, cx, cy, 50); }, {1.0f, 0.82f, 0.25f},
            [ring](Canvas& c) {
                // The coin's inner ring, pressed into its face.
                c.Shape([&](float x, float y) { return ring(x, y, cx, cy, 33, 3.5f); },
                        [](float, float) {
                            return Rgb{0.8f, 0.55f, 0.1f};
                        });
            });
        icon("icon_lock", [=](float x, float y) {
            const float body = RoundedBox(x, y, cx, cy + 16, 36, 28, 7);
            const float shackle = y < cy + 2 ? ring(x, y, cx, cy - 12, 22, 6) : 1e9f;
            return std::min(body, shackle);
        });
        icon("icon_shop", [=](float x, float y) {
            const float bag = RoundedBox(x, y, cx, cy + 14, 40, 34, 8);
            const float handle = y < cy - 14 ? ring(x, y, cx, cy - 16, 20, 5.5f) : 1e9f;
            return std::min(bag, handle);
        });
        icon("icon_boost", [=](float x, float y) {
            return std::min({Stroke(x, y, cx, cy - 40, cx, cy + 44, 10), Stroke(x, y, cx, cy - 42, cx - 32, cy - 8, 10),
                             Stroke(x, y, cx, cy - 42, cx + 32, cy - 8, 10)});
        });
        icon("icon_bag", [=](float x, float y) {
            const float box = RoundedBox(x, y, cx, cy + 4, 46, 36, 7);
            // The lid's seam and the clasp are cut out of the box.
            const float seam = Stroke(x, y, cx - 46, cy - 8, cx + 46, cy - 8, 3);
            return std::max(box, -seam);
        });
        icon("icon_video", [=](float x, float y) {
            return Convex(x, y, {{cx - 28, cy - 40}, {cx + 40, cy}, {cx - 28, cy + 40}});
        });
        icon("icon_info", [=](float x, float y) {
            const float dot = Circle(x, y, cx, cy - 30, 10);
            const float stem = Stroke(x, y, cx, cy - 6, cx, cy + 38, 9);
            return std::min(dot, stem);
        });
        icon("icon_home", [=](float x, float y) {
            const float roof = Convex(x, y, {{cx - 48, cy - 4}, {cx, cy - 46}, {cx + 48, cy - 4}});
            const float walls = RoundedBox(x, y, cx, cy + 22, 34, 26, 4);
            const float door = RoundedBox(x, y, cx, cy + 32, 10, 18, 3);
            return std::max(std::min(roof, walls), -door);
        });
        icon("icon_hand", [=](float x, float y) {
            // A pointing hand: the raised finger, the palm and the thumb at its side.
            const float finger = Stroke(x, y, cx - 8, cy - 46, cx - 8, cy + 4, 11);
            const float palm = RoundedBox(x, y, cx + 8, cy + 22, 30, 26, 12);
            const float thumb = Stroke(x, y, cx - 34, cy + 2, cx - 18, cy + 20, 9);
            return std::min({finger, palm, thumb});
        });
        icon("icon_next", [=](float x, float y) {
            return std::min(Convex(x, y, {{cx - 44, cy - 36}, {cx - 2, cy}, {cx - 44, cy + 36}}),
                            Convex(x, y, {{cx - 2, cy - 36}, {cx + 40, cy}, {cx - 2, cy + 36}}));
        });
        // The ball as the how-to pictures draw it (tinted: a shot, the slider's knob): lit from the top left.
        add("icon_ball", true, [=](Canvas& c) {
            c.Shape([=](float x, float y) { return Circle(x, y, cx, cy, 50); },
                    [=](float x, float y) {
                        const float d = std::hypot(x - (cx - 16), y - (cy - 18)) / 80;
                        return Mix(Rgb{1, 1, 1}, Rgb{0.55f, 0.58f, 0.68f}, std::min(d, 1.0f));
                    });
        });
        // The stage list's marks: a cleared stage's check, and a boss stage's horned head in the bosses' red.
        icon("icon_check",
             [=](float x, float y) {
                 return std::min(Stroke(x, y, cx - 36, cy + 2, cx - 10, cy + 28, 10),
                                 Stroke(x, y, cx - 10, cy + 28, cx + 38, cy - 30, 10));
             },
             {0.55f, 1.0f, 0.6f});
        icon("icon_boss",
             [=](float x, float y) {
                 const float head = RoundedBox(x, y, cx, cy + 10, 34, 30, 16);
                 const float horns =
                     std::min(Convex(x, y, {{cx - 34, cy - 6}, {cx - 48, cy - 50}, {cx - 14, cy - 16}}),
                              Convex(x, y, {{cx + 14, cy - 16}, {cx + 48, cy - 50}, {cx + 34, cy - 6}}));
                 // Eyes and a jagged mouth cut out of the head.
                 const float eyes = std::min(Circle(x, y, cx - 14, cy + 4, 8), Circle(x, y, cx + 14, cy + 4, 8));
                 const float mouth = Convex(x, y, {{cx - 16, cy + 22}, {cx + 16, cy + 22}, {cx, cy + 32}});
                 return std::max(std::min(head, horns), -std::min(eyes, mouth));
             },
             {1.0f, 0.32f, 0.3f});
    }

    // Cracks, drawn over a block's picture one level more per hit: each
    // level keeps the lines of the one before and adds its own.
    {
        using Line = std::vector<std::pair<float, float>>;
        const std::vector<Line> levels[kCrackLevels] = {
            {{{W - 18, 4}, {W - 40, 30}, {W - 32, 50}, {W - 62, 72}, {W - 54, 96}}},
            {{{10, H - 6}, {38, H - 30}, {30, H - 50}, {62, H - 70}, {56, H - 92}},
             {{W - 40, 30}, {W - 72, 24}, {W - 90, 40}}},
            {{{124, 2}, {132, 26}, {114, 46}, {136, 68}, {120, 94}, {128, H - 2}},
             {{30, H - 50}, {6, H - 64}},
             {{W - 62, 72}, {W - 92, 86}, {W - 104, 110}}},
        };
        std::vector<Line> lines;
        crackLayer_ = static_cast<int>(pictures_->list.size());
        for (int level = 0; level < kCrackLevels; ++level) {
            lines.insert(lines.end(), levels[level].begin(), levels[level].end());
            add("crack" + std::to_string(level + 1), false, [lines](Canvas& c) {
                auto distance = [&lines](float x, float y, float shift, float half) {
                    float d = 1e9f;
                    for (const Line& l : lines)
                        for (size_t i = 1; i < l.size(); ++i)
                            d = std::min(d, Stroke(x - shift, y - shift, l[i - 1].first, l[i - 1].second, l[i].first,
                                                   l[i].second, half));
                    return d;
                };
                // A light lip below each line reads as an edge broken into the face.
                c.Shape([&](float x, float y) { return distance(x, y, 3.5f, 3.0f); },
                        [](float, float) {
                            return Rgb{1, 1, 1};
                        });
                c.Shape([&](float x, float y) { return distance(x, y, 0, 5.5f); },
                        [](float, float) {
                            return Rgb{0.07f, 0.06f, 0.09f};
                        });
            });
        }
    }

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kWidth, kHeight, static_cast<GLsizei>(pictures_->list.size()), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The plain white stands for every name without a picture: it is there from the start.
    average_.assign(pictures_->list.size(), Color{1, 1, 1, 1});
    Paint(0);
    Upload();
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
