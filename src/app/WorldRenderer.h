#pragma once
#include "app/FieldEffects.h"
#include "app/GlApi.h"
#include "app/ModelLibrary.h"
#include "app/ShaderProgram.h"
#include "engine/Math.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

class Engine;
class GameObject;
class TextureLibrary;

/// The playfield in perspective, seen from the front: every active object
/// with a Renderer, drawn as instances of its model (one draw call a model),
/// lit by a key light and a rim light.
class WorldRenderer
{
public:
    /// The part of the world plane z = 0 the canvas shows: the field from
    /// x -5.5 to 5.5 and y -6.5 to 9.5 with its walls, a margin at the sides,
    /// room for the labels above and, below, for the slider, the hit-point
    /// gauge and the item button (the lowest 300 canvas units).
    static constexpr float kViewCenterY = 1.05f;
    static constexpr float kViewHeight = 23.4f;
    static constexpr float kCameraDistance = 28.0f;
    /// The heights of the walls' outer faces, which the interface keeps clear of.
    static constexpr float kFrameBottomY = -7.0f, kFrameTopY = 10.0f;
    /// Where a height at depth 0 shows, as a fraction of the picture's height from its foot.
    static constexpr float PictureFraction(float worldY) { return 0.5f + (worldY - kViewCenterY) / kViewHeight; }
    /// The colour behind the field; the frame is cleared to it.
    static constexpr Color kBackdrop{0.045f, 0.05f, 0.11f, 1};

    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init(TextureLibrary& textures, std::string* error);

    /// After each engine frame: `stepped` tells whether physics advanced, so
    /// dynamic bodies are drawn between their last two step positions.
    void Track(const Engine& engine, bool stepped, float dt);
    /// Draws into the current viewport (9:16) at `alpha` of the way between steps.
    void Draw(const Engine& engine, float alpha);

    /// Where an object is drawn: dynamic bodies between their last two step
    /// positions, everything else where it stands.
    Vector3 DrawnPosition(const GameObject& o, float alpha) const;
    /// Its model's size as drawn: a size change of an animated object eases in.
    Vector3 DrawnScale(const GameObject& o) const;

    const glm::mat4& viewProjection() const { return viewProj_; }
    /// The flashes, debris and shakes over the objects.
    const FieldEffects& effects() const { return effects_; }
    /// Whether the player lets the field shake (the stored setting).
    void AllowShake(bool on) { shakeAllowed_ = on; }
    /// The unscaled time the last Track saw.
    double now() const { return unscaled_; }
    int lastInstanceCount() const { return lastInstances_; }
    int lastDrawCalls() const { return lastDraws_; }

private:
    struct Instance
    {
        float position[3];
        float rotZ;
        float scale[3];
        float rotY;
        float color[4];
        float layer;
        float flash;
        float rotX;
        float crack; ///< 0, or the level of cracks over its picture
    };
    struct Tracked
    {
        Vector3 previous, current;
        Vector3 shownScale;
        std::string texture;
        double flashStart = -10;
        size_t triggers = 0;
        double lastTriggerTime = -10;
        float shield = 0; ///< 0..1, eased toward the boss's shield state
        bool shielded = false;
        long seen = 0;
    };

    struct Glow
    {
        float center[4]; ///< position and radius
        float color[4];
        float stretch; ///< height over width
    };

    void Collect(const Engine& engine, float alpha);
    void AddGlow(const GlowLook& look, const Color& color, const Vector3& p, const Vector3& scale, float flash);
    void DrawGlows();
    void DrawBackground();
    void DrawBatches(const std::vector<std::vector<Instance>>& batches, bool transparent);
    void TakeEffects(const Engine& engine);
    void CollectEffects();

    TextureLibrary* textures_ = nullptr;
    ModelLibrary models_;
    ShaderProgram shader_;
    ShaderProgram background_;
    ShaderProgram glowShader_;
    GLuint glowVao_ = 0, glowCorners_ = 0, glowInstances_ = 0;
    GLint uGlowViewProj_ = -1;
    std::vector<Glow> glows_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
    GLuint bgVao_ = 0, bgVbo_ = 0;
    GLsizei backdropLines_ = 0, backdropStars_ = 0;
    GLint uViewProj_ = -1, uTex_ = -1, uTransparent_ = -1, uCrackLayer_ = -1;
    GLint uBgViewProj_ = -1;
    glm::mat4 viewProj_{1.0f};
    glm::mat4 drawViewProj_{1.0f}; ///< moved by the shake
    FieldEffects effects_;
    std::vector<FieldEffects::PiecePose> poses_;
    std::vector<FieldEffects::Glint> lit_;
    bool shakeAllowed_ = true;
    glm::vec3 eye_{0, 0, 0};

    std::unordered_map<uint64_t, Tracked> tracks_;
    long trackFrame_ = 0;
    double time_ = 0; ///< scaled game time: motion stops with the game
    double unscaled_ = 0;
    std::vector<std::vector<Instance>> opaque_, transparent_;
    std::vector<Instance> upload_;
    int lastInstances_ = 0, lastDraws_ = 0;
};
