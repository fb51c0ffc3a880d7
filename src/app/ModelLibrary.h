#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// One vertex of a built-up model.
struct ModelVertex
{
    float position[3];
    float normal[3];
    float uv[2];
    float tint[3];
    /// textured (0/1), own colour instead of the object's (0..1), emissive, specular
    float material[4];
};

/// How a model moves on its own while it is drawn.
enum class Motion
{
    None,
    Wobble, ///< a pickup rocking so its face stays readable
    Tumble, ///< a meteor turning over
    Spin,   ///< a saucer turning about its axis
};

/// The halo of a small bright model, so that it never gets lost on the field. Sizes are in units of the larger of
/// the object's width and height (of its width with `byWidth`).
struct GlowLook
{
    bool on = false;
    float radius = 0;
    float flashRadius = 0; ///< added to `radius` at full flash
    bool byWidth = false;
    float stretch = 1;     ///< along y
    float stretchPer = 0;  ///< above 0: `stretch` times the object's height over this many widths, at least 1
    float lift = 0;        ///< the centre moves up by this many sizes
    bool inFront = false;  ///< lit in front of the object rather than glowing behind it
    bool ownColor = false; ///< the object's colour rather than `color`
    float color[3] = {};
    float alpha = 0;
    float flashAlpha = 0; ///< added to `alpha` at full flash
};

struct Model
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::string texture; ///< the picture used when the object names none
    Motion motion = Motion::None;
    GlowLook glow;
};

/// Every model the game names, built from boxes, spheres and cylinders in a
/// unit box around the origin, in one vertex and one index buffer.
class ModelLibrary
{
public:
    ModelLibrary();

    /// The model of a name; unknown names get a plain rounded box.
    int Find(std::string_view name) const;
    const Model& Get(int id) const { return models_[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(models_.size()); }
    int shieldModel() const { return shield_; }
    int barModel() const { return bar_; }

    const std::vector<ModelVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<ModelVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Model> models_;
    std::unordered_map<std::string, int> byName_;
    int box_ = 0;
    int shield_ = 0;
    int bar_ = 0;
};
