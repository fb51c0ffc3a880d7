/*
 * Builds, once at construction, the triangles of the models that are looked up by name, out of
 * rounded boxes, ellipsoids and cylinders. The constructor runs one build function per model; each
 * gets a Builder that appends to the two buffers all models share and returns the index range it
 * added. Indices count from the start of the shared vertex buffer, so models must be built one
 * after another and the vertices must keep their order. Paint carries colour and material into
 * each vertex, and a halo is attached to a finished model by its id. Find turns a name into that
 * id.
 */
#include "app/ModelLibrary.h"

#include "vocab/ItemKinds.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float kPi = 3.14159265358979f;

struct V3
{
    float x, y, z;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
V3 Mul(V3 a, V3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// A vector too short to have a direction becomes +z, the side the camera sees, instead of being
// divided by nearly zero.
V3 Normalize(V3 a)
{
    float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 1e-9f ? a * (1 / l) : V3{0, 0, 1};
}

/// Surface of one part: its colour and material.
struct Paint
{
    V3 tint{1, 1, 1};
    float own = 0; ///< 1: the part keeps its own colour whatever the object's colour
    float emissive = 0;
    float specular = 0.4f;
    // Parts that leave this off stay plain even in a model with a picture, though their vertices
    // carry uvs too.
    bool textured = false;
};

/// Gathers parts into one model's triangles.
class Builder
{
public:
    // Remembers where the index buffer ended before this model; Finish works out the model's range
    // from it.
    Builder(std::vector<ModelVertex>& v, std::vector<uint32_t>& i) : v_(v), i_(i), first_(i.size()) {}

    /// A box of `size` around `center` whose edges are rounded by `radius`
    /// (a fraction of the side). Textured boxes map the picture onto the
    /// front; the sides take its border. The back is left out: the camera
    /// never sees it, and software GL pays for every triangle.
    void Box(V3 center, V3 size, float radius, const Paint& paint)
    {
        // The cap at 0.45 keeps a flat middle at least 0.1 of the side wide, so a caller's 0.5
        // still gives four distinct stops and no collapsed cells.
        const float r = std::clamp(radius, 0.0f, 0.45f);
        // Half extents of the cube left after shrinking by r. Rounding pulls a cube point back to
        // the nearest point of this one, then goes out again by r.
        const V3 inner{0.5f - r, 0.5f - r, 0.5f - r};
        // Each row is a face's outward normal followed by the directions of its two grid steps.
        // The first step crossed with the second must give the normal, as x cross y gives z in the
        // first row; otherwise the face would wind clockwise seen from outside.
        const V3 axes[5][3] = {
            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        };
        // A flat middle and one bevel band per edge: smooth normals make the band read as round.
        std::vector<float> stops =
            r > 0 ? std::vector<float>{-0.5f, -0.5f + r, 0.5f - r, 0.5f} : std::vector<float>{-0.5f, 0.5f};
        // Grid cells along a side: 3 with rounding, which makes 5 faces of 18 triangles (90 in
        // all), or 1 without, which makes 10.
        const int n = static_cast<int>(stops.size()) - 1;
        for (const auto& face : axes) {
            // Faces share no vertices, so with square edges each can keep its own flat normal.
            auto base = static_cast<uint32_t>(v_.size());
            for (int b = 0; b <= n; ++b)
                for (int a = 0; a <= n; ++a) {
                    V3 p = face[0] * 0.5f + face[1] * stops[static_cast<size_t>(a)] +
                           face[2] * stops[static_cast<size_t>(b)]; // on the unit cube
                    // With r = 0.1 the corner (0.5, 0.5, 0.5) gets q = (0.4, 0.4, 0.4) and a
                    // diagonal normal, and moves in to about 0.458 on each axis. The grid point
                    // (0.4, 0.4, 0.5) gets q.z = 0.4 and the normal +z and stays where it is,
                    // which keeps the middle flat.
                    V3 q{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                         std::clamp(p.z, -inner.z, inner.z)};
                    // With rounding, p always lies r beyond the inner cube on at least one axis,
                    // so p - q is never zero.
                    V3 nrm = r > 0 ? Normalize(p - q) : face[0];
                    V3 s = r > 0 ? q + nrm * r : p;
                    // Taken from x and y whichever face this is: u is fixed at 0 or 1 on the left
                    // and right faces, v at 0 or 1 on the top and bottom. v runs downward from the
                    // top edge.
                    float uv[2] = {std::clamp(p.x + 0.5f, 0.0f, 1.0f), std::clamp(0.5f - p.y, 0.0f, 1.0f)};
                    // Positions are multiplied by size, so normals are divided by it to stay
                    // perpendicular to the stretched surface. On a box 2 wide and 1 high, the
                    // normal (0.71, 0.71) becomes about (0.45, 0.89). No component of size may be
                    // 0.
                    Emit(center + Mul(s, size), Normalize(V3{nrm.x / size.x, nrm.y / size.y, nrm.z / size.z}), uv,
                         paint);
                }
            for (int b = 0; b < n; ++b)
                for (int a = 0; a < n; ++a) {
                    // Rows hold n + 1 vertices, so adding n + 1 reaches the same column one row
                    // further on.
                    uint32_t i0 = base + b * (n + 1) + a;
                    Quad(i0, i0 + 1, i0 + n + 2, i0 + n + 1);
                }
        }
    }

    /// An ellipsoid with radii `radii`; `bumps` roughens it (meteors).
    void Sphere(V3 center, V3 radii, const Paint& paint, int slices = 24, int stacks = 16,
                const std::function<float(V3)>& bumps = {})
    {
        auto base = static_cast<uint32_t>(v_.size());
        for (int s = 0; s <= stacks; ++s) {
            // Rows run from the top pole to the bottom one. A pole row is slices + 1 vertices at
            // one spot, so one triangle of each quad touching it has no area.
            float phi = kPi * s / stacks;
            // The last column repeats the first, so the closing quad needs no wrapped index. The
            // default 24 by 16 makes 25 * 17 = 425 vertices.
            for (int l = 0; l <= slices; ++l) {
                float theta = 2 * kPi * l / slices;
                V3 d{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                // Scales the distance from the centre and must depend on direction alone, or the
                // repeated column and the pole vertices would come apart.
                float k = bumps ? bumps(d) : 1.0f;
                V3 p = Mul(d * k, radii);
                // Normal of the smooth ellipsoid, whatever bumps does: roughness changes the
                // outline but not these normals. No radius may be 0.
                V3 nrm = Normalize(V3{d.x / radii.x, d.y / radii.y, d.z / radii.z});
                // Planar mapping from the front keeps a picture upright on a sphere.
                float uv[2] = {std::clamp(0.5f + d.x * 0.5f, 0.0f, 1.0f), std::clamp(0.5f - d.y * 0.5f, 0.0f, 1.0f)};
                Emit(center + p, nrm, uv, paint);
            }
        }
        for (int s = 0; s < stacks; ++s)
            for (int l = 0; l < slices; ++l) {
                uint32_t i0 = base + s * (slices + 1) + l;
                Quad(i0, i0 + 1, i0 + slices + 2, i0 + slices + 1);
            }
    }

    /// A cylinder (or cone, with two radii) along `axis` (0 x, 1 y, 2 z) with caps.
    void Cylinder(V3 center, float r0, float r1, float length, int axis, const Paint& paint, int slices = 20,
                  bool texturedCap = false)
    {
        // Turns local coordinates, a circle in a and b with h along the axis, into model space. In
        // all three cases a cross b points along h, so one winding below serves every axis.
        auto place = [&](float a, float b, float h) -> V3 {
            if (axis == 0)
                return {h, a, b};
            if (axis == 1)
                return {b, h, a}; // an even permutation keeps the winding
            return {a, b, h};
        };
        const float h0 = -length / 2, h1 = length / 2;
        // Tilts the side's normal toward the narrower end. With r0 = 0.09, r1 = 0 and length 0.3
        // it is 0.3, that is 0.3 along the axis for each 1 outward. The length must not be 0.
        const float slope = (r0 - r1) / length;
        auto base = static_cast<uint32_t>(v_.size());
        for (int ring = 0; ring < 2; ++ring)
            for (int l = 0; l <= slices; ++l) {
                float t = 2 * kPi * l / slices;
                float c = std::cos(t), s = std::sin(t);
                float r = ring ? r1 : r0;
                V3 p = place(c * r, s * r, ring ? h1 : h0);
                V3 nrm = Normalize(place(c, s, slope));
                float uv[2] = {static_cast<float>(l) / slices, 0.0f};
                Emit(center + p, nrm, uv, paint);
            }
        for (int l = 0; l < slices; ++l)
            Quad(base + l, base + l + 1, base + slices + 2 + l, base + slices + 1 + l);
        for (int cap = 0; cap < 2; ++cap) {
            float r = cap ? r1 : r0;
            // A cone's tip has no area to close.
            if (r <= 0)
                continue;
            float h = cap ? h1 : h0;
            V3 nrm = place(0, 0, cap ? 1.0f : -1.0f);
            Paint capPaint = paint;
            // Only the h1 end can show the picture; with axis 2 that is the end facing +z.
            capPaint.textured = texturedCap && cap == 1;
            // Caps get vertices of their own, since their normals point along the axis while the
            // side's normals at the same places point outward.
            auto centre = static_cast<uint32_t>(v_.size());
            float mid[2] = {0.5f, 0.5f};
            Emit(center + place(0, 0, h), nrm, mid, capPaint);
            for (int l = 0; l <= slices; ++l) {
                float t = 2 * kPi * l / slices;
                V3 p = place(std::cos(t) * r, std::sin(t) * r, h);
                // The cap's picture is the layer's middle square, upright.
                float uv[2] = {0.5f + std::cos(t) * 0.25f, 0.5f - std::sin(t) * 0.5f};
                Emit(center + p, nrm, uv, capPaint);
            }
            for (int l = 0; l < slices; ++l) {
                // Growing angles run counter-clockwise seen from the h1 end, so the h0 cap swaps
                // two corners to face the other way.
                if (cap)
                    Tri(centre, centre + 1 + l, centre + 2 + l);
                else
                    Tri(centre, centre + 2 + l, centre + 1 + l);
            }
        }
    }

    // Closes the index range opened by the constructor, so it has to follow the last part;
    // triangles added later would not belong to the model.
    Model Finish(std::string texture = {}, Motion motion = Motion::None)
    {
        Model m;
        m.firstIndex = static_cast<uint32_t>(first_);
        m.indexCount = static_cast<uint32_t>(i_.size() - first_);
        m.texture = std::move(texture);
        m.motion = motion;
        return m;
    }

private:
    void Emit(V3 p, V3 n, const float uv[2], const Paint& paint)
    {
        ModelVertex v{};
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        v.uv[0] = uv[0];
        v.uv[1] = uv[1];
        v.tint[0] = paint.tint.x;
        v.tint[1] = paint.tint.y;
        v.tint[2] = paint.tint.z;
        // The order of these four must match the one documented at ModelVertex::material.
        v.material[0] = paint.textured ? 1.0f : 0.0f;
        v.material[1] = paint.own;
        v.material[2] = paint.emissive;
        v.material[3] = paint.specular;
        v_.push_back(v);
    }
    // Counter-clockwise seen from outside.
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i_.insert(i_.end(), {a, b, c}); }
    // Takes the corners in order round the outline; both halves then keep the winding of the
    // whole.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    std::vector<ModelVertex>& v_;
    std::vector<uint32_t>& i_;
    size_t first_;
};

// Paint for a part that looks the same on every object, such as eyes, lamps and metal.
Paint Own(V3 color, float emissive = 0, float specular = 0.4f)
{
    Paint p;
    p.tint = color;
    p.own = 1;
    p.emissive = emissive;
    p.specular = specular;
    return p;
}

// Paint for a part that takes the object's colour. The tint is a plain grey, so shade sets only
// brightness, and it may go above 1 to brighten.
Paint Body(float shade = 1, float specular = 0.45f, float emissive = 0)
{
    Paint p;
    p.tint = {shade, shade, shade};
    p.specular = specular;
    p.emissive = emissive;
    return p;
}

} // namespace

// Ids are positions in models_, handed out in the order of the add calls below. Parts placed at
// both +s and -s are mirrored left and right.
ModelLibrary::ModelLibrary()
{
    // Runs build at once, so build functions may capture locals by reference. The id is the size
    // before the push. Adding a name twice would point it at the later model while the earlier one
    // kept its id and triangles.
    auto add = [&](const std::string& name, const std::function<Model(Builder&)>& build) {
        Builder b(vertices_, indices_);
        byName_[name] = static_cast<int>(models_.size());
        models_.push_back(build(b));
        return static_cast<int>(models_.size()) - 1;
    };
    // Takes an id rather than a reference, because a later add may reallocate models_. Fields left
    // out of a look keep their defaults, and those given must follow the order of GlowLook's
    // declaration.
    auto glow = [&](int id, GlowLook look) {
        look.on = true;
        models_[static_cast<size_t>(id)].glow = look;
    };
    const Paint eyeWhite = Own({0.95f, 0.95f, 1.0f}, 0.1f, 0.9f);
    const Paint pupil = Own({0.05f, 0.05f, 0.08f}, 0, 1.0f);
    const Paint glowRed = Own({1.0f, 0.25f, 0.2f}, 0.9f, 0.3f);
    const Paint glowCyan = Own({0.4f, 0.95f, 1.0f}, 0.9f, 0.3f);
    const Paint metal = Own({0.62f, 0.66f, 0.74f}, 0, 0.9f);
    const Paint dark = Own({0.16f, 0.17f, 0.22f}, 0, 0.6f);

    // Kept by id as well, since Find falls back to it.
    box_ = add("box", [](Builder& b) {
        b.Box({0, 0, 0}, {1, 1, 1}, 0.1f, Body());
        return b.Finish();
    });
    add("block", [](Builder& b) {
        Paint p = Body(1, 0.35f);
        p.textured = true;
        // Square edges: the picture paints the bevel, and software GL shades
        // thin bevel triangles at the cost of whole pixel blocks.
        b.Box({0, 0, 0}, {1, 1, 1}, 0, p);
        return b.Finish();
    });
    add("wall", [](Builder& b) {
        Paint p = Body(1, 0.5f);
        p.textured = true;
        b.Box({0, 0, 0}, {1, 1, 1}, 0, p);
        // Unlike the block, the wall names a picture for objects that bring none.
        return b.Finish("wall");
    });
    const int bumper = add("bumper", [&](Builder& b) {
        // A bumper set into the wall, seen end-on: a bracket of the wall's
        // steel, a steel rim, a lit ring and a cap in the object's colour.
        const Paint steel = Own({0.5f, 0.55f, 0.68f}, 0, 0.8f);
        b.Box({-0.3f, 0, 0}, {0.6f, 1.3f, 1.04f}, 0.2f, steel);
        b.Cylinder({0, 0, 0}, 0.5f, 0.5f, 1.04f, 2, steel, 24);
        // The parts step toward the camera so that none hides the next: the rim ends at z = 0.52,
        // this ring at 0.57 and the cap at 0.62.
        b.Cylinder({0, 0, 0.54f}, 0.44f, 0.4f, 0.06f, 2, Own({1.0f, 0.7f, 0.3f}, 0.9f, 0.3f), 24);
        b.Cylinder({0, 0, 0.58f}, 0.3f, 0.22f, 0.08f, 2, Body(1, 0.9f, 0.25f), 24);
        return b.Finish();
    });
    // At full flash the radius grows to 1.1 + 0.9 = 2 and the alpha to 0.22 + 1.2 = 1.42.
    glow(bumper,
         {.radius = 1.1f, .flashRadius = 0.9f, .inFront = true, .ownColor = true, .alpha = 0.22f, .flashAlpha = 1.2f});
    const int ball = add("ball", [](Builder& b) {
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body(1, 1.0f, 0.12f), 32, 20);
        return b.Finish();
    });
    glow(ball, {.radius = 1.6f, .color = {0.6f, 0.8f, 1.0f}, .alpha = 0.55f});
    add("paddle", [&](Builder& b) {
        b.Box({0, 0, 0}, {0.84f, 1, 1}, 0.3f, Body(1, 0.8f));
        b.Sphere({-0.42f, 0, 0}, {0.12f, 0.5f, 0.5f}, Body(0.85f, 0.9f));
        b.Sphere({0.42f, 0, 0}, {0.12f, 0.5f, 0.5f}, Body(0.85f, 0.9f));
        // Reaches z = 0.52, just proud of the body's front at 0.5, so the strip stays visible.
        b.Box({0, 0.05f, 0.48f}, {0.7f, 0.22f, 0.08f}, 0.5f, glowCyan);
        return b.Finish();
    });
    add("boss1", [&](Builder& b) {
        b.Sphere({0, -0.02f, 0}, {0.46f, 0.42f, 0.4f}, Body(1, 0.6f));
        for (float s : {-1.0f, 1.0f}) {
            b.Sphere({s * 0.17f, 0.08f, 0.3f}, {0.13f, 0.13f, 0.1f}, eyeWhite);
            // Ends at z = 0.43, in front of the eyeball's 0.4; further back the white would cover
            // it.
            b.Sphere({s * 0.16f, 0.07f, 0.39f}, {0.06f, 0.06f, 0.04f}, pupil);
            b.Cylinder({s * 0.3f, 0.42f, 0}, 0.09f, 0.0f, 0.3f, 1, Body(0.8f, 0.7f));
            b.Cylinder({s * 0.42f, -0.36f, 0}, 0.06f, 0.03f, 0.28f, 1, Body(0.7f));
        }
        b.Box({0, -0.17f, 0.34f}, {0.3f, 0.06f, 0.06f}, 0.5f, glowRed);
        return b.Finish();
    });
    add("boss2", [&](Builder& b) {
        b.Box({0, -0.08f, 0}, {0.7f, 0.56f, 0.6f}, 0.18f, Body(1, 0.7f));
        b.Box({0, 0.32f, 0}, {0.42f, 0.28f, 0.42f}, 0.25f, Body(0.9f, 0.7f));
        b.Box({0, 0.33f, 0.21f}, {0.34f, 0.08f, 0.04f}, 0.5f, glowRed);
        for (float s : {-1.0f, 1.0f}) {
            b.Cylinder({s * 0.42f, -0.05f, 0}, 0.09f, 0.09f, 0.2f, 0, metal);
            b.Box({s * 0.46f, -0.32f, 0}, {0.16f, 0.36f, 0.22f}, 0.3f, Body(0.8f));
            b.Cylinder({s * 0.46f, -0.47f, 0}, 0.05f, 0.07f, 0.1f, 1, dark);
        }
        b.Cylinder({0, 0.5f, 0}, 0.02f, 0.02f, 0.16f, 1, metal);
        b.Sphere({0, 0.58f, 0}, {0.04f, 0.04f, 0.04f}, glowRed);
        return b.Finish();
    });
    add("boss3", [&](Builder& b) {
        b.Sphere({0, 0, 0}, {0.4f, 0.26f, 0.3f}, Body(1, 0.7f));
        b.Sphere({0, 0.1f, 0.1f}, {0.26f, 0.16f, 0.22f}, Body(1.15f, 0.8f));
        for (float s : {-1.0f, 1.0f}) {
            b.Cylinder({s * 0.36f, -0.12f, 0.05f}, 0.05f, 0.05f, 0.16f, 1, Body(0.8f));
            b.Sphere({s * 0.38f, -0.3f, 0.05f}, {0.12f, 0.16f, 0.1f}, Body(0.9f, 0.8f));
            b.Sphere({s * 0.12f, 0.18f, 0.26f}, {0.06f, 0.06f, 0.05f}, glowCyan);
            for (float k : {0.0f, 1.0f, 2.0f})
                b.Cylinder({s * (0.3f + k * 0.05f), 0.1f - k * 0.08f, -0.1f}, 0.025f, 0.01f, 0.22f, 0, dark);
        }
        return b.Finish();
    });
    add("boss4_main", [&](Builder& b) {
        b.Cylinder({0, -0.05f, 0}, 0.5f, 0.38f, 0.22f, 1, Body(1, 0.8f), 32);
        b.Sphere({0, 0.1f, 0}, {0.26f, 0.22f, 0.26f}, Own({0.55f, 0.85f, 1.0f}, 0.25f, 1.0f));
        b.Cylinder({0, -0.2f, 0}, 0.3f, 0.18f, 0.1f, 1, dark, 24);
        for (int i = 0; i < 8; ++i) {
            float t = 2 * kPi * i / 8;
            // The disc's radius halfway up is (0.5 + 0.38) / 2 = 0.44, so lamps on that circle sit
            // half sunk in its edge.
            b.Sphere({std::cos(t) * 0.44f, -0.05f, std::sin(t) * 0.44f}, {0.04f, 0.04f, 0.04f},
                     i % 2 ? glowRed : glowCyan, 8, 6);
        }
        return b.Finish("", Motion::None);
    });
    add("boss4_sub", [&](Builder& b) {
        b.Sphere({0, 0.02f, 0}, {0.32f, 0.34f, 0.3f}, Body(1, 0.8f));
        b.Sphere({0, 0.05f, 0.24f}, {0.12f, 0.12f, 0.08f}, glowRed);
        for (float s : {-1.0f, 1.0f})
            b.Box({s * 0.38f, 0, 0}, {0.2f, 0.5f, 0.06f}, 0.4f, Body(0.75f));
        b.Cylinder({0, -0.38f, 0}, 0.08f, 0.04f, 0.16f, 1, metal);
        return b.Finish();
    });
    add("boss5", [&](Builder& b) {
        b.Sphere({0, 0, 0}, {0.32f, 0.32f, 0.32f}, Body(1, 0.8f));
        b.Sphere({0, 0, 0.18f}, {0.16f, 0.16f, 0.16f}, Own({1.0f, 0.85f, 0.3f}, 0.8f, 0.5f));
        for (int i = 0; i < 8; ++i) {
            // The extra kPi / 8 turns the ring by half a step, so no spike points straight along x
            // or y.
            float t = 2 * kPi * i / 8 + kPi / 8;
            float c = std::cos(t), s = std::sin(t);
            // Cones along x, then turned by placing along the ring.
            for (int k = 0; k < 3; ++k) {
                // Three shrinking spheres stand in for a spike: distances 0.32, 0.37 and 0.42 with
                // radii of 0.07, 0.047 and 0.023. The tip ends near 0.443, just inside the disc of
                // radius 0.45.
                float d = 0.32f + 0.05f * k;
                float r = 0.07f * (1 - k / 3.0f);
                b.Sphere({c * d, s * d, 0}, {r, r, r}, Body(0.7f, 0.9f), 10, 8);
            }
        }
        b.Cylinder({0, 0, 0}, 0.45f, 0.45f, 0.04f, 2, Own({0.9f, 0.3f, 1.0f}, 0.5f), 32);
        return b.Finish();
    });
    add("pg", [&](Builder& b) {
        b.Cylinder({0, 0.1f, 0}, 0.36f, 0.3f, 0.3f, 1, Body(1, 0.7f), 20);
        b.Sphere({0, 0.05f, 0}, {0.26f, 0.26f, 0.26f}, Body(0.85f, 0.9f));
        b.Cylinder({0, -0.28f, 0.05f}, 0.08f, 0.06f, 0.44f, 1, metal);
        b.Sphere({0, -0.5f, 0.05f}, {0.06f, 0.04f, 0.06f}, glowRed, 10, 6);
        return b.Finish();
    });
    add("ufo", [&](Builder& b) {
        b.Sphere({0, -0.05f, 0}, {0.5f, 0.14f, 0.5f}, Body(1, 0.9f), 32, 12);
        b.Sphere({0, 0.08f, 0}, {0.24f, 0.2f, 0.24f}, Own({0.5f, 0.9f, 1.0f}, 0.3f, 1.0f));
        b.Cylinder({0, -0.17f, 0}, 0.2f, 0.12f, 0.06f, 1, dark);
        for (int i = 0; i < 8; ++i) {
            float t = 2 * kPi * i / 8;
            b.Sphere({std::cos(t) * 0.38f, -0.06f, std::sin(t) * 0.38f}, {0.05f, 0.04f, 0.05f},
                     i % 2 ? Own({1.0f, 0.9f, 0.3f}, 0.9f) : glowCyan, 8, 6);
        }
        return b.Finish("", Motion::Spin);
    });
    const int enemyShot = add("enemy_shot", [&](Builder& b) {
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body(1, 0.5f, 0.7f), 16, 10);
        b.Sphere({0, 0, 0.2f}, {0.25f, 0.25f, 0.25f}, Own({1, 1, 1}, 1.0f), 10, 8);
        return b.Finish();
    });
    glow(enemyShot, {.radius = 1.5f, .ownColor = true, .alpha = 0.7f});
    const int beam = add("beam", [&](Builder& b) {
        b.Cylinder({0, 0, 0}, 0.5f, 0.5f, 1.0f, 1, Body(1, 0.2f, 0.75f), 16);
        b.Cylinder({0, 0, 0.1f}, 0.22f, 0.22f, 1.0f, 1, Own({1, 1, 1}, 1.0f), 12);
        return b.Finish();
    });
    // The halo lengthens with the object: a beam 10 times as tall as wide gets a stretch of 1.1 *
    // 10 / 2.2 = 5.
    glow(beam, {.radius = 2.2f, .byWidth = true, .stretch = 1.1f, .stretchPer = 2.2f, .ownColor = true, .alpha = 0.5f});
    const int meteor = add("meteor", [&](Builder& b) {
        // n stays within -1.5 and 1.5, so the factor stays between 0.68 and 1.04: dents are deeper
        // than bumps are high. Fixed sines give the same rock on each run.
        auto rock = [](V3 d) {
            float n = std::sin(d.x * 7.1f + 1.3f) * std::sin(d.y * 6.3f + 0.4f) * std::sin(d.z * 5.7f + 2.1f);
            n += 0.5f * std::sin(d.x * 13.0f + d.z * 11.0f);
            return 0.86f + 0.12f * n;
        };
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body(1, 0.15f), 20, 14, rock);
        b.Sphere({0.12f, 0.1f, 0.38f}, {0.08f, 0.06f, 0.05f}, Own({1.0f, 0.5f, 0.15f}, 0.9f), 8, 6);
        b.Sphere({-0.2f, -0.14f, 0.34f}, {0.06f, 0.05f, 0.05f}, Own({1.0f, 0.5f, 0.15f}, 0.9f), 8, 6);
        return b.Finish("", Motion::Tumble);
    });
    // The raised centre and the stretch along y put more of the halo above the meteor than below
    // it.
    glow(meteor, {.radius = 1.1f, .stretch = 1.6f, .lift = 0.35f, .color = {1, 0.5f, 0.15f}, .alpha = 0.6f});
    const int playerShot = add("player_shot", [&](Builder& b) {
        b.Cylinder({0, 0, 0}, 0.32f, 0.32f, 0.6f, 1, Body(1, 0.5f, 0.8f), 12);
        b.Sphere({0, 0.3f, 0}, {0.32f, 0.2f, 0.32f}, Body(1, 0.5f, 0.8f), 12, 6);
        b.Sphere({0, -0.3f, 0}, {0.32f, 0.2f, 0.32f}, Body(1, 0.5f, 0.8f), 12, 6);
        return b.Finish();
    });
    glow(playerShot, {.radius = 1.8f, .byWidth = true, .stretchPer = 1, .ownColor = true, .alpha = 0.7f});
    // Each item kind gets its own pickup, whose name also serves as the name of its picture.
    for (const ItemKindInfo& item : ItemKinds::All) {
        const std::string name = item.pickupModel;
        const int pickup = add(name, [&](Builder& b) {
            b.Cylinder({0, 0, 0}, 0.5f, 0.5f, 0.24f, 2, metal, 28);
            Paint face = Body(1, 0.6f, 0.25f);
            face.textured = true;
            // Sits 0.04 further forward than the metal disc, ending at z = 0.16 against 0.12, and
            // its smaller radius leaves a metal rim 0.06 wide around the picture.
            b.Cylinder({0, 0, 0.04f}, 0.44f, 0.44f, 0.24f, 2, face, 28, true);
            return b.Finish(name, Motion::Wobble);
        });
        glow(pickup, {.radius = 1.1f, .color = {1, 0.95f, 0.7f}, .alpha = 0.3f});
    }
    add("background", [](Builder& b) {
        b.Box({0, 0, 0}, {1, 1, 0.02f}, 0, Body(1, 0.0f));
        return b.Finish();
    });
    // The shield and the bar have accessors for their ids, so they can be drawn without a lookup
    // by name.
    shield_ = add("_shield", [](Builder& b) {
        b.Sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body(1, 1.0f, 0.4f), 28, 18);
        return b.Finish();
    });
    bar_ = add("_bar", [](Builder& b) {
        b.Box({0, 0, 0}, {1, 1, 1}, 0.35f, Body(1, 0.2f, 0.6f));
        return b.Finish();
    });
}

// Names must match exactly. The view is copied into a string because the map is keyed by
// std::string and its default hash takes no view.
int ModelLibrary::Find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? box_ : it->second;
}
