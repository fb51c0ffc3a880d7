#include "app/WorldRenderer.h"

#include "app/TextureLibrary.h"
#include "app/WorldShaders.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ui.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Software GL shades every pixel of a full-screen picture at a cost of
// milliseconds on two cores, so the backdrop is the cleared colour with the
// field's floor grid as lines and the stars as points.

struct BackdropVertex
{
    float x, y, z, r, g, b, size;
};

std::vector<BackdropVertex> BackdropLines()
{
    std::vector<BackdropVertex> v;
    const float c[3] = {0.09f, 0.14f, 0.26f};
    for (int x = -6; x <= 6; ++x) {
        v.push_back({static_cast<float>(x), -7, -1, c[0], c[1], c[2], 1});
        v.push_back({static_cast<float>(x), 10, -1, c[0], c[1], c[2], 1});
    }
    for (int y = -7; y <= 10; ++y) {
        v.push_back({-6, static_cast<float>(y), -1, c[0], c[1], c[2], 1});
        v.push_back({6, static_cast<float>(y), -1, c[0], c[1], c[2], 1});
    }
    return v;
}

std::vector<BackdropVertex> BackdropStars()
{
    std::vector<BackdropVertex> v;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 140; ++i) {
        const float x = -8 + 16 * next(), y = WorldRenderer::kViewCenterY - 13 + 26 * next();
        const float k = 0.35f + 0.65f * next();
        v.push_back({x, y, -2, 0.75f * k, 0.8f * k, k, next() < 0.2f ? 3.0f : 2.0f});
    }
    return v;
}

uint64_t Key(ObjectHandle h)
{
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

bool IsDynamic(const GameObject& o)
{
    const auto* body = o.GetComponent<RigidBody>();
    return body && body->type == BodyType::Dynamic;
}

/// Flat objects (the paddle has depth scale 0) take their smallest other side as depth.
Vector3 SolidScale(const Vector3& size, const Vector3& scale)
{
    Vector3 s{size.x * scale.x, size.y * scale.y, size.z * scale.z};
    float smallest = 1e9f;
    for (float c : {s.x, s.y, s.z})
        if (std::fabs(c) > 1e-6f)
            smallest = std::min(smallest, std::fabs(c));
    if (smallest > 1e8f)
        smallest = 1;
    if (std::fabs(s.x) < 1e-6f)
        s.x = smallest;
    if (std::fabs(s.y) < 1e-6f)
        s.y = smallest;
    if (std::fabs(s.z) < 1e-6f)
        s.z = smallest;
    return s;
}

} // namespace

WorldRenderer::~WorldRenderer()
{
    if (!vao_)
        return; // never initialised: no GL objects
    GLuint buffers[] = {vbo_, ibo_, instances_, bgVbo_, glowCorners_, glowInstances_};
    glDeleteBuffers(6, buffers);
    GLuint arrays[] = {vao_, bgVao_, glowVao_};
    glDeleteVertexArrays(3, arrays);
}

bool WorldRenderer::Init(TextureLibrary& textures, std::string* error)
{
    textures_ = &textures;
    if (!shader_.Build(kWorldVertex, kWorldFragment, error) ||
        !background_.Build(kWorldBackgroundVertex, kWorldBackgroundFragment, error))
        return false;
    uViewProj_ = shader_.Uniform("uViewProj");
    uTex_ = shader_.Uniform("uTex");
    uTransparent_ = shader_.Uniform("uTransparent");
    uCrackLayer_ = shader_.Uniform("uCrackLayer");
    uBgViewProj_ = background_.Uniform("uViewProj");
    if (!glowShader_.Build(kWorldGlowVertex, kWorldGlowFragment, error))
        return false;
    uGlowViewProj_ = glowShader_.Uniform("uViewProj");
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &glowVao_);
    glBindVertexArray(glowVao_);
    glGenBuffers(1, &glowCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, glowCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &glowInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, glowInstances_);
    const auto glowStride = static_cast<GLsizei>(sizeof(Glow));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, glowStride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, glowStride, reinterpret_cast<const void*>(offsetof(Glow, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, glowStride, reinterpret_cast<const void*>(offsetof(Glow, stretch)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models_.vertices().size() * sizeof(ModelVertex)),
                 models_.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(models_.indices().size() * sizeof(uint32_t)),
                 models_.indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
    auto attrib = [&](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(ModelVertex, position));
    attrib(1, 3, offsetof(ModelVertex, normal));
    attrib(2, 2, offsetof(ModelVertex, uv));
    attrib(3, 3, offsetof(ModelVertex, tint));
    attrib(4, 4, offsetof(ModelVertex, material));
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint loc = 5; loc <= 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);

    std::vector<BackdropVertex> backdrop = BackdropLines();
    backdropLines_ = static_cast<GLsizei>(backdrop.size());
    const std::vector<BackdropVertex> stars = BackdropStars();
    backdropStars_ = static_cast<GLsizei>(stars.size());
    backdrop.insert(backdrop.end(), stars.begin(), stars.end());
    glGenVertexArrays(1, &bgVao_);
    glBindVertexArray(bgVao_);
    glGenBuffers(1, &bgVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, bgVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(backdrop.size() * sizeof(BackdropVertex)), backdrop.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                          reinterpret_cast<const void*>(offsetof(BackdropVertex, r)));
    glBindVertexArray(0);

    const float aspect = 1080.0f / 1920.0f;
    const float fovy = 2 * std::atan(kViewHeight / 2 / kCameraDistance);
    eye_ = {0, kViewCenterY, kCameraDistance};
    glm::mat4 proj = glm::perspective(fovy, aspect, 1.0f, 80.0f);
    glm::mat4 view = glm::lookAt(eye_, glm::vec3(0, kViewCenterY, 0), glm::vec3(0, 1, 0));
    viewProj_ = proj * view;
    return true;
}

void WorldRenderer::Track(const Engine& engine, bool stepped, float dt)
{
    ++trackFrame_;
    time_ = engine.clock().time;
    unscaled_ = engine.clock().unscaledTime;
    // Before the tracks of objects gone this frame are let go: their pictures colour their debris.
    TakeEffects(engine);
    const float ease = 1 - std::exp(-dt * 16);
    for (GameObject* o : engine.objects()) {
        if (o->isTemplate() || !o->activeInHierarchy())
            continue;
        const auto* renderer = o->GetComponent<Renderer>();
        const bool gauge = o->GetComponent<Gauge>() && !o->GetComponent<RectTransform>();
        if (!renderer && !gauge)
            continue;
        auto [it, fresh] = tracks_.try_emplace(Key(o->handle()));
        Tracked& t = it->second;
        const Vector3 p = o->transform().position();
        const Vector3 scale = renderer ? SolidScale(renderer->size, o->transform().scale()) : Vector3{1, 1, 1};
        if (fresh) {
            t.previous = t.current = p;
            t.shownScale = scale;
            if (renderer)
                t.texture = renderer->mainTexture.name;
        } else if (stepped || !IsDynamic(*o)) {
            t.previous = stepped ? t.current : p;
            t.current = p;
        }
        // A jump (a respawn, a teleport) is drawn as a jump, not a streak.
        if ((t.current - t.previous).length() > 3)
            t.previous = t.current;
        t.seen = trackFrame_;
        if (!renderer)
            continue;
        if (!fresh && renderer->mainTexture.name != t.texture) {
            t.texture = renderer->mainTexture.name;
            t.flashStart = unscaled_;
        }
        const auto* animator = o->GetComponent<Animator>();
        if (animator) {
            const auto& history = animator->history();
            if (!history.empty() && history.back().time != t.lastTriggerTime) {
                t.lastTriggerTime = history.back().time;
                t.flashStart = unscaled_;
                for (auto h = history.rbegin(); h != history.rend(); ++h)
                    if (h->name == "BOSS_Trigger" || h->name == "BOSS_Trigger2") {
                        t.shielded = h->name == "BOSS_Trigger2";
                        break;
                    }
            }
            // Grow and shrink tween to the new size rather than jump.
            t.shownScale = t.shownScale + (scale - t.shownScale) * ease;
        } else {
            t.shownScale = scale;
        }
        t.shield += ((t.shielded ? 1.0f : 0.0f) - t.shield) * ease;
    }
    std::erase_if(tracks_, [&](const auto& kv) { return kv.second.seen != trackFrame_; });
}

Vector3 WorldRenderer::DrawnPosition(const GameObject& o, float alpha) const
{
    auto it = tracks_.find(Key(o.handle()));
    if (it == tracks_.end() || !IsDynamic(o))
        return o.transform().position();
    return it->second.previous + (it->second.current - it->second.previous) * alpha;
}

Vector3 WorldRenderer::DrawnScale(const GameObject& o) const
{
    const auto* renderer = o.GetComponent<Renderer>();
    if (!renderer)
        return {1, 1, 1};
    auto it = tracks_.find(Key(o.handle()));
    return it == tracks_.end() ? SolidScale(renderer->size, o.transform().scale()) : it->second.shownScale;
}

void WorldRenderer::Collect(const Engine& engine, float alpha)
{
    glows_.clear();
    // Cleared, not rebuilt: the batches keep their memory from frame to frame.
    opaque_.resize(static_cast<size_t>(models_.count()));
    transparent_.resize(static_cast<size_t>(models_.count()));
    for (auto& b : opaque_)
        b.clear();
    for (auto& b : transparent_)
        b.clear();
    const auto t = static_cast<float>(time_);
    for (GameObject* o : engine.objects()) {
        if (o->isTemplate() || !o->activeInHierarchy() || o->GetComponent<RectTransform>())
            continue;
        const auto* renderer = o->GetComponent<Renderer>();
        const auto* gauge = o->GetComponent<Gauge>();
        if (!renderer && !gauge)
            continue;
        const Vector3 p = DrawnPosition(*o, alpha);
        const Vector3 scale = DrawnScale(*o);
        float flash = 0;
        float shield = 0;
        if (auto it = tracks_.find(Key(o->handle())); it != tracks_.end()) {
            flash = std::max(0.0f, 1 - static_cast<float>(unscaled_ - it->second.flashStart) / 0.18f) * 0.55f;
            shield = it->second.shield;
        }
        flash = std::max(flash, effects_.Flash(o->handle(), unscaled_) * 0.8f);
        if (renderer) {
            const int id = models_.Find(renderer->model);
            const Model& model = models_.Get(id);
            const std::string& textureName =
                renderer->mainTexture.name.empty() ? model.texture : renderer->mainTexture.name;
            Instance in{};
            in.position[0] = p.x;
            in.position[1] = p.y;
            in.position[2] = p.z;
            in.scale[0] = scale.x;
            in.scale[1] = scale.y;
            in.scale[2] = scale.z;
            const float phase = static_cast<float>(o->handle().index) * 0.7f;
            switch (model.motion) {
            case Motion::Wobble:
                in.rotY = 0.45f * std::sin(t * 2.4f + phase);
                break;
            case Motion::Tumble:
                in.rotX = t * 1.3f + phase;
                in.rotY = t * 0.9f + phase;
                break;
            case Motion::Spin:
                in.rotY = t * 1.8f + phase;
                break;
            case Motion::None:
                break;
            }
            in.color[0] = renderer->color.r;
            in.color[1] = renderer->color.g;
            in.color[2] = renderer->color.b;
            in.color[3] = 1;
            in.layer = static_cast<float>(textures_->Layer(textureName));
            in.crack = static_cast<float>(std::min(effects_.Hits(o->handle()), TextureLibrary::kCrackLevels));
            if (in.crack > 0)
                textures_->PaintCracks(); // on the first crack shown
            in.flash = flash;
            opaque_[static_cast<size_t>(id)].push_back(in);
            AddGlow(model.glow, renderer->color, p, scale, flash);
            if (shield > 0.02f) {
                Instance bubble = in;
                const float r = std::max(scale.x, scale.y) * 1.25f;
                const float pulse = 1 + 0.04f * std::sin(static_cast<float>(unscaled_) * 6);
                bubble.scale[0] = bubble.scale[1] = r * pulse;
                bubble.scale[2] = std::max(scale.z, r * 0.6f);
                bubble.rotX = bubble.rotY = bubble.rotZ = 0;
                bubble.color[0] = 0.45f;
                bubble.color[1] = 0.8f;
                bubble.color[2] = 1.0f;
                bubble.color[3] = 0.55f * shield;
                bubble.layer = 0;
                bubble.flash = 0;
                bubble.crack = 0;
                transparent_[static_cast<size_t>(models_.shieldModel())].push_back(bubble);
            }
        }
        if (gauge) {
            // A bar above the object: a dark track and the filled part from the left.
            const float width = std::clamp(renderer ? scale.x * 1.1f : 2.4f, 1.6f, 4.0f);
            const float y = p.y + (renderer ? scale.y / 2 + 0.45f : 0);
            const float z = p.z + (renderer ? scale.z / 2 + 0.2f : 0.2f);
            const float fraction = std::clamp(gauge->Fraction(), 0.0f, 1.0f);
            Instance back{};
            back.position[0] = p.x;
            back.position[1] = y;
            back.position[2] = z;
            back.scale[0] = width + 0.12f;
            back.scale[1] = 0.3f;
            back.scale[2] = 0.1f;
            back.color[0] = 0.08f;
            back.color[1] = 0.08f;
            back.color[2] = 0.12f;
            back.color[3] = 1;
            opaque_[static_cast<size_t>(models_.barModel())].push_back(back);
            if (fraction > 0) {
                Instance fill = back;
                fill.scale[0] = width * fraction;
                fill.scale[1] = 0.2f;
                fill.scale[2] = 0.14f;
                fill.position[0] = p.x - width / 2 + width * fraction / 2;
                fill.position[2] = z + 0.03f;
                fill.color[0] = gauge->color.r;
                fill.color[1] = gauge->color.g;
                fill.color[2] = gauge->color.b;
                opaque_[static_cast<size_t>(models_.barModel())].push_back(fill);
            }
        }
    }
    CollectEffects();
}

void WorldRenderer::TakeEffects(const Engine& engine)
{
    effects_.Take(engine.effects().items(), unscaled_, shakeAllowed_, [this](const Effect& e) {
        Color c = e.color;
        auto it = tracks_.find(Key(e.object));
        if (!textures_ || it == tracks_.end() || it->second.texture.empty())
            return c;
        // As the field's shader paints it: the picture, tinted a quarter by the object's colour.
        const Color p = textures_->AverageColor(textures_->Layer(it->second.texture));
        return Color{p.r * (0.75f + 0.25f * c.r), p.g * (0.75f + 0.25f * c.g), p.b * (0.75f + 0.25f * c.b), 1};
    });
    effects_.Advance(unscaled_);
    if (trackFrame_ % 120 == 0)
        effects_.Prune([&engine](ObjectHandle h) { return engine.Resolve(h) != nullptr; });
}

void WorldRenderer::CollectEffects()
{
    effects_.Pieces(unscaled_, poses_);
    const auto debris = static_cast<size_t>(models_.Find("debris"));
    for (const auto& p : poses_) {
        Instance in{};
        in.position[0] = p.position.x;
        in.position[1] = p.position.y;
        in.position[2] = p.position.z;
        in.scale[0] = p.size.x;
        in.scale[1] = p.size.y;
        in.scale[2] = p.size.z;
        in.rotX = p.rotation.x;
        in.rotY = p.rotation.y;
        in.rotZ = p.rotation.z;
        in.color[0] = p.color.r;
        in.color[1] = p.color.g;
        in.color[2] = p.color.b;
        in.color[3] = 1;
        opaque_[debris].push_back(in);
    }
    effects_.Glints(unscaled_, lit_);
    for (const auto& g : lit_) {
        Glow glow{};
        glow.center[0] = g.at.x;
        glow.center[1] = g.at.y;
        glow.center[2] = g.at.z + 0.6f; // in front of what it lights
        glow.center[3] = g.fromRadius;
        glow.color[0] = g.color.r;
        glow.color[1] = g.color.g;
        glow.color[2] = g.color.b;
        glow.color[3] = g.color.a;
        glow.stretch = 1;
        glows_.push_back(glow);
    }
}

void WorldRenderer::AddGlow(const GlowLook& look, const Color& color, const Vector3& p, const Vector3& scale,
                            float flash)
{
    if (!look.on)
        return;
    Glow g{};
    g.center[0] = p.x;
    g.center[1] = p.y;
    // Behind the object: it stays crisp, the halo shows around it.
    g.center[2] = look.inFront ? p.z + scale.z * 0.5f + 0.1f : p.z - std::max(scale.z, 0.1f) * 0.5f - 0.05f;
    const float size = look.byWidth ? scale.x : std::max(scale.x, scale.y);
    if (look.lift != 0)
        g.center[1] += size * look.lift;
    g.center[3] = size * (look.radius + look.flashRadius * flash);
    g.stretch = look.stretchPer > 0
                    ? std::max(1.0f, scale.y / std::max(scale.x * look.stretchPer, 0.01f)) * look.stretch
                    : look.stretch;
    g.color[0] = look.ownColor ? color.r : look.color[0];
    g.color[1] = look.ownColor ? color.g : look.color[1];
    g.color[2] = look.ownColor ? color.b : look.color[2];
    g.color[3] = look.alpha + look.flashAlpha * flash;
    glows_.push_back(g);
}

void WorldRenderer::DrawGlows()
{
    if (glows_.empty())
        return;
    glowShader_.Use();
    glUniformMatrix4fv(uGlowViewProj_, 1, GL_FALSE, glm::value_ptr(drawViewProj_));
    glBindVertexArray(glowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, glowInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(glows_.size() * sizeof(Glow)), glows_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(glows_.size()));
    ++lastDraws_;
}

void WorldRenderer::DrawBackground()
{
    background_.Use();
    glUniformMatrix4fv(uBgViewProj_, 1, GL_FALSE, glm::value_ptr(drawViewProj_));
    glBindVertexArray(bgVao_);
    glDrawArrays(GL_LINES, 0, backdropLines_);
    glDrawArrays(GL_POINTS, backdropLines_, backdropStars_);
    lastDraws_ += 2;
}

void WorldRenderer::DrawBatches(const std::vector<std::vector<Instance>>& batches, bool transparent)
{
    std::vector<Instance>& all = upload_;
    all.clear();
    for (const auto& b : batches)
        all.insert(all.end(), b.begin(), b.end());
    if (all.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Orphaning the buffer keeps the driver from waiting on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), all.data());
    glUniform1f(uTransparent_, transparent ? 1.0f : 0.0f);
    size_t offset = 0;
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (size_t id = 0; id < batches.size(); ++id) {
        const auto& batch = batches[id];
        if (batch.empty())
            continue;
        const size_t base = offset * sizeof(Instance);
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(5 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
        const Model& m = models_.Get(static_cast<int>(id));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(m.firstIndex * sizeof(uint32_t)),
                                static_cast<GLsizei>(batch.size()));
        offset += batch.size();
        lastInstances_ += static_cast<int>(batch.size());
        ++lastDraws_;
    }
}

void WorldRenderer::Draw(const Engine& engine, float alpha)
{
    lastInstances_ = 0;
    lastDraws_ = 0;
    const Vector2 shake = effects_.ShakeOffset(unscaled_);
    drawViewProj_ = viewProj_ * glm::translate(glm::mat4(1.0f), glm::vec3(shake.x, shake.y, 0));
    Collect(engine, alpha);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawBackground();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    shader_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(drawViewProj_));
    glActiveTexture(GL_TEXTURE0);
    textures_->Upload(); // the pictures first asked for by Collect
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_->texture());
    glUniform1i(uTex_, 0);
    glUniform1f(uCrackLayer_, static_cast<float>(textures_->CrackLayer()));
    glBindVertexArray(vao_);
    DrawBatches(opaque_, false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    DrawBatches(transparent_, true);
    DrawGlows();
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}
