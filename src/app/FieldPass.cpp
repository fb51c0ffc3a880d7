#include "app/FieldPass.h"

#include "app/CanvasFit.h"
#include "app/DrawFingerprint.h"
#include "app/GlApi.h"
#include "app/WorldRenderer.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

void FieldPass::ChooseResolution(float asked, const char* renderer)
{
    // Measured under llvmpipe: the field at 0.6 costs more CPU per frame than
    // at full size (the copy to the screen), so there is nothing to try.
    resolution_.Fix(asked > 0 ? asked : FieldResolution::SoftwareRenderer(renderer) ? 1.0f : 0.0f);
}

void FieldPass::Shown(double seconds)
{
    if (painted_)
        resolution_.Add(seconds);
}

void FieldPass::Draw(const Engine& engine, WorldRenderer& world, const CanvasViewport& view, const Rect& safe,
                     Color clear)
{
    const float alpha = std::clamp(engine.StepAlpha(), 0.0f, 1.0f);
    // On a phone with cut-outs the field moves in with the interface, clear of its rows.
    const Rect at =
        FieldRect(view.width, view.height, safe, WorldRenderer::PictureFraction(WorldRenderer::kFrameBottomY),
                  WorldRenderer::PictureFraction(WorldRenderer::kFrameTopY));
    const int fx = view.x + static_cast<int>(at.x), fy = view.y + static_cast<int>(at.y);
    const int fw = static_cast<int>(at.width), fh = static_cast<int>(at.height);
    const bool inset = fw != view.width || fh != view.height;
    resolution_.SetCanvasHeight(fh);
    auto clearTo = [&clear](GLbitfield buffers) {
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(buffers);
    };
    auto straight = [&] {
        clearTo(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (inset)
            glViewport(fx, fy, fw, fh);
        world.Draw(engine, alpha);
        if (inset)
            glViewport(view.x, view.y, view.width, view.height);
    };
    const float scale = std::min(resolution_.scale(), ceiling_);
    if (scale >= 1) {
        // Straight to the screen, the same calls in a dry pass and a painting
        // one. In software GL a full-screen copy costs about what drawing the
        // field does, and points land a pixel apart in a layer.
        straight();
        layerValid_ = false;
        painted_ = !DrawFingerprint::Dry();
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(fw) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(fh) * scale)));
    DrawFingerprint::BeginSection();
    world.Draw(engine, alpha);
    const uint64_t field = DrawFingerprint::EndSection();
    DrawFingerprint::Mix(field);
    DrawFingerprint::Mix(static_cast<uint64_t>(width) << 32 | static_cast<uint64_t>(height));
    if (inset)
        DrawFingerprint::Mix(static_cast<uint64_t>(static_cast<uint32_t>(fx)) << 32 | static_cast<uint32_t>(fy));
    if (DrawFingerprint::Dry())
        return;
    // What follows only the painting pass does: the hashes above stand for it.
    DrawFingerprint::BeginSection(false);
    if (!layerValid_ || field != layerHash_ || width != layer_.width() || height != layer_.height()) {
        glDisable(GL_SCISSOR_TEST);
        layerValid_ = layer_.Begin(width, height);
        if (layerValid_) {
            clearTo(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            world.Draw(engine, alpha);
            layer_.End();
            layerHash_ = field;
            painted_ = true;
        }
        glViewport(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
    }
    if (layerValid_) {
        if (inset)
            clearTo(GL_COLOR_BUFFER_BIT); // around the field's smaller picture
        layer_.Composite(fx, fy, fw, fh);
    } else {
        // No layer to be had: the field at full size after all.
        straight();
        painted_ = true;
    }
    DrawFingerprint::EndSection();
}
