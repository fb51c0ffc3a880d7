#include "app/UiRenderer.h"

#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform vec4 uUv;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw;
    vLocal = (aCorner - 0.5) * uRect.zw;
    vUv = mix(uUv.xy, uUv.zw, aCorner);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform int uMode;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uBorderColor;
uniform vec2 uHalf;
uniform float uRadius;
uniform float uBorder;
uniform float uBevel;
uniform sampler2D uText;
uniform sampler2DArray uArray;
uniform float uLayer;
out vec4 outColor;
float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (uMode == 1) {
        vec2 t = texture(uText, vUv).rg;
        float shadow = t.g * 0.55 * (1.0 - t.r);
        float a = t.r + shadow;
        outColor = vec4(uColor.rgb * (t.r / max(a, 0.001)), uColor.a * a);
        return;
    }
    float d = roundedBox(vLocal, uHalf, uRadius);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (uMode == 2) {
        vec4 c = texture(uArray, vec3(vUv, uLayer)) * uColor;
        outColor = vec4(c.rgb, c.a * coverage);
        return;
    }
    if (uMode == 4) {
        // A soft shadow: the box's outline blurred over uBevel pixels.
        outColor = vec4(uColor.rgb, uColor.a * (1.0 - smoothstep(-uBevel, uBevel, d)));
        return;
    }
    float t = clamp(vLocal.y / max(2.0 * uHalf.y, 1.0) + 0.5, 0.0, 1.0);
    vec4 c = mix(uColor2, uColor, t);
    if (uBevel > 0.0) {
        // The rim slopes over uBevel pixels; light from above brightens the
        // slopes that face up and darkens those that face down.
        float slope = clamp(1.0 + d / uBevel, 0.0, 1.0);
        slope *= slope;
        float up = roundedBox(vLocal + vec2(0.0, 1.0), uHalf, uRadius) - roundedBox(vLocal - vec2(0.0, 1.0), uHalf, uRadius);
        float facing = clamp(up * 0.5, -1.0, 1.0);
        c.rgb = mix(c.rgb, vec3(1.0), max(facing, 0.0) * slope * 0.45);
        c.rgb *= 1.0 - max(-facing, 0.0) * slope * 0.4;
        // A faint sheen across the upper part of the face.
        float sheen = smoothstep(0.5, 0.95, t) * (1.0 - slope);
        c.rgb = mix(c.rgb, vec3(1.0), sheen * 0.1);
    }
    if (uBorder > 0.0) {
        float band = clamp(d + uBorder + 0.5, 0.0, 1.0);
        c = mix(c, uBorderColor, band * uBorderColor.a);
    }
    if (uMode == 3 && uBorder < 0.0)
        coverage *= clamp(d - uBorder + 0.5, 0.0, 1.0); // a ring: the middle stays clear
    outColor = vec4(c.rgb, c.a * coverage);
}
)";

Color Shade(Color c, float k)
{
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Color WithAlpha(Color c, float a)
{
    c.a *= a;
    return c;
}

Color Grey(Color c)
{
    float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return {l * 0.8f + c.r * 0.2f, l * 0.8f + c.g * 0.2f, l * 0.8f + c.b * 0.2f, c.a};
}

float Luminance(Color c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

/// Light text on a bright plain panel (the yellow of the last stage's end
/// panel) is drawn dark, so it can still be read; everything else as it is.
Color ReadableOn(const GameObject& label, Color c)
{
    if (Luminance(c) < 0.8f)
        return c;
    for (const GameObject* a = label.parent(); a; a = a->parent())
        if (const auto* image = a->GetComponent<Image>(); image && image->sprite.empty() && image->color.a > 0.9f)
            return Luminance(image->color) > 0.6f ? Color{0.16f, 0.11f, 0.02f, c.a} : c;
    return c;
}

} // namespace

UiRenderer::~UiRenderer()
{
    if (!vao_)
        return;
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(TextRenderer& text, TextureLibrary& textures, std::string* error)
{
    text_ = &text;
    textures_ = &textures;
    if (!shader_.Build(kVertex, kFragment, error))
        return false;
    uRect_ = shader_.Uniform("uRect");
    uScreen_ = shader_.Uniform("uScreen");
    uUv_ = shader_.Uniform("uUv");
    uMode_ = shader_.Uniform("uMode");
    uColor_ = shader_.Uniform("uColor");
    uColor2_ = shader_.Uniform("uColor2");
    uBorderColor_ = shader_.Uniform("uBorderColor");
    uHalf_ = shader_.Uniform("uHalf");
    uRadius_ = shader_.Uniform("uRadius");
    uBorder_ = shader_.Uniform("uBorder");
    uBevel_ = shader_.Uniform("uBevel");
    uText_ = shader_.Uniform("uText");
    uArray_ = shader_.Uniform("uArray");
    uLayer_ = shader_.Uniform("uLayer");
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Begin(const CanvasViewport& viewport)
{
    viewport_ = viewport;
    glViewport(0, 0, viewport.drawableWidth, viewport.drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    glUniform2f(uScreen_, static_cast<float>(viewport.drawableWidth), static_cast<float>(viewport.drawableHeight));
    glUniform1i(uText_, 0);
    glUniform1i(uArray_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_->texture());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void UiRenderer::End()
{
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

Rect UiRenderer::ToPixels(const Rect& r) const
{
    const float s = viewport_.Scale();
    return {viewport_.x + r.x * s, viewport_.y + r.y * s, r.width * s, r.height * s};
}

void UiRenderer::Quad(const Rect& px, int mode)
{
    glUniform4f(uRect_, px.x, px.y, px.width, px.height);
    glUniform1i(uMode_, mode);
    glUniform2f(uHalf_, px.width / 2, px.height / 2);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::Panel(const Rect& r, float radius, Color top, Color bottom, float border, Color borderColor)
{
    if (r.width <= 0 || r.height <= 0 || (top.a <= 0 && bottom.a <= 0))
        return;
    const float s = viewport_.Scale();
    Rect px = ToPixels(r);
    glUniform4f(uUv_, 0, 0, 1, 1);
    glUniform4f(uColor_, top.r, top.g, top.b, top.a);
    glUniform4f(uColor2_, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(uBorderColor_, borderColor.r, borderColor.g, borderColor.b, borderColor.a);
    glUniform1f(uRadius_, std::min({radius * s, px.width / 2, px.height / 2}));
    glUniform1f(uBorder_, border * s);
    glUniform1f(uBevel_, 0);
    Quad(px, 0);
}

void UiRenderer::FinishedPanel(const Rect& r, float radius, Color color, float lift)
{
    if (r.width <= 0 || r.height <= 0 || color.a <= 0)
        return;
    const float s = viewport_.Scale();
    if (lift > 0) {
        // The shadow's quad is wider than the box by the blur on every side.
        const float blur = lift * 1.4f;
        Rect px = ToPixels({r.x - blur, r.y - lift - blur, r.width + 2 * blur, r.height + 2 * blur});
        Rect box = ToPixels(r);
        glUniform4f(uUv_, 0, 0, 1, 1);
        glUniform4f(uColor_, 0, 0, 0.03f, 0.45f * color.a * color.a);
        glUniform1f(uRadius_, std::min({radius * s, box.width / 2, box.height / 2}));
        glUniform1f(uBevel_, blur * s);
        glUniform4f(uRect_, px.x, px.y, px.width, px.height);
        glUniform1i(uMode_, 4);
        glUniform2f(uHalf_, box.width / 2, box.height / 2);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // The colour itself sits at the middle of the face: lighter above, deeper below.
    const Color top{color.r + (1 - color.r) * 0.16f, color.g + (1 - color.g) * 0.16f, color.b + (1 - color.b) * 0.16f,
                    color.a};
    const Color bottom = Shade(color, 0.8f);
    const Rect px = ToPixels(r);
    glUniform4f(uUv_, 0, 0, 1, 1);
    glUniform4f(uColor_, top.r, top.g, top.b, top.a);
    glUniform4f(uColor2_, bottom.r, bottom.g, bottom.b, bottom.a);
    const Color edge = Shade(color, 0.45f);
    glUniform4f(uBorderColor_, edge.r, edge.g, edge.b, 0.8f * color.a);
    glUniform1f(uRadius_, std::min({radius * s, px.width / 2, px.height / 2}));
    glUniform1f(uBorder_, 2 * s);
    glUniform1f(uBevel_, std::min({12 * s, px.width / 4, px.height / 4}));
    Quad(px, 0);
}

void UiRenderer::FramedPanel(const Rect& r, Color color, float wellBottom, float wellTop)
{
    if (r.width <= 0 || r.height <= 0 || color.a <= 0)
        return;
    // The rim: the face's colour darkened toward steel, so every outcome keeps its own colour.
    const Color steel{0.62f, 0.66f, 0.76f, color.a};
    const Color deep = Shade(color, 0.42f);
    const Color rim{deep.r + (steel.r - deep.r) * 0.35f, deep.g + (steel.g - deep.g) * 0.35f,
                    deep.b + (steel.b - deep.b) * 0.35f, color.a};
    FinishedPanel(r, 40, rim, 24);
    const float inset = 22;
    const Rect face{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    // A thin light line where the face meets the rim, then the face itself.
    Panel({face.x - 3, face.y - 3, face.width + 6, face.height + 6}, 29, WithAlpha({1, 1, 1, 0.4f}, color.a),
          WithAlpha({1, 1, 1, 0.12f}, color.a));
    const Color top{color.r + (1 - color.r) * 0.12f, color.g + (1 - color.g) * 0.12f, color.b + (1 - color.b) * 0.12f,
                    color.a};
    Panel(face, 26, top, Shade(color, 0.72f));
    // The rim's shadow falls on the face's top edge: the face sits below it.
    Panel({face.x, face.y + face.height - 46, face.width, 46}, 26, WithAlpha({0, 0, 0.04f, 0.38f}, color.a),
          WithAlpha({0, 0, 0.04f, 0}, color.a));
    if (wellTop > wellBottom) {
        const Rect well{face.x + 34, r.y + r.height * wellBottom, face.width - 68, r.height * (wellTop - wellBottom)};
        Panel(well, 22, WithAlpha({0, 0, 0.05f, 0.42f}, color.a), WithAlpha({0, 0, 0.05f, 0.24f}, color.a), 2,
              WithAlpha({1, 1, 1, 0.16f}, color.a));
        Panel({well.x, well.y + well.height - 24, well.width, 24}, 22, WithAlpha({0, 0, 0, 0.3f}, color.a),
              WithAlpha({0, 0, 0, 0}, color.a));
    }
}

void UiRenderer::Circle(float cx, float cy, float radius, Color color, float ring)
{
    const float s = viewport_.Scale();
    Rect px = ToPixels({cx - radius, cy - radius, radius * 2, radius * 2});
    glUniform4f(uUv_, 0, 0, 1, 1);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform4f(uColor2_, color.r, color.g, color.b, color.a);
    glUniform4f(uBorderColor_, 0, 0, 0, 0);
    glUniform1f(uRadius_, px.width / 2);
    glUniform1f(uBorder_, ring > 0 ? -ring * s : 0);
    glUniform1f(uBevel_, 0);
    Quad(px, 3);
}

void UiRenderer::Icon(const Rect& r, int layer, Color color)
{
    textures_->Upload(); // a picture painted on its first ask
    Rect px = ToPixels(r);
    const bool square = textures_->IsSquare(layer);
    glUniform4f(uUv_, square ? 0.25f : 0.0f, 1, square ? 0.75f : 1.0f, 0);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1f(uRadius_, 0);
    glUniform1f(uLayer_, static_cast<float>(layer));
    Quad(px, 2);
}

bool UiRenderer::Label(const Rect& r, const std::string& text, float fontSize, Color color, TextAlign align,
                       float scale, bool oneLine)
{
    if (text.empty() || color.a <= 0)
        return false;
    const float s = viewport_.Scale();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * s)));
    // The box bounds wrapping; a little height slack keeps one-line labels at their size.
    const int maxW = r.width > 0 ? static_cast<int>(r.width * s / scale) : 0;
    const int maxH = r.height > 0 ? static_cast<int>(r.height * s / scale * 1.25f) : 0;
    const TextRenderer::Block& block = text_->Get(text, px, maxW, maxH, align, oneLine);
    if (!block.texture)
        return false;
    Rect box = ToPixels(r);
    const float w = block.width * scale, h = block.height * scale;
    // Centre the letters, not the letters and their shadow.
    box.x += block.shadowShift * scale / 2;
    box.y -= block.shadowShift * scale / 2;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.width - w
                                          : box.x + (box.width - w) / 2;
    float y = box.y + (box.height - h) / 2;
    if (scale == 1) {
        x = std::round(x);
        y = std::round(y);
    }
    glBindTexture(GL_TEXTURE_2D, block.texture);
    glUniform4f(uUv_, 0, 1, 1, 0);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform4f(uRect_, x, y, w, h);
    glUniform1i(uMode_, 1);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    return true;
}

Color UiRenderer::BackdropColor(const UiNode& node)
{
    const auto* image = node.object->GetComponent<Image>();
    // The middle of the panel's top-to-bottom shading.
    return Shade(image ? image->color : Color{0, 0, 0, 1}, 0.98f);
}

void UiRenderer::Draw(const UiLayout& layout, ObjectHandle pressed, int backdrop)
{
    const auto& nodes = layout.nodes();
    bool scissored = false;
    Rect scissor{};
    for (size_t i = static_cast<size_t>(std::max(backdrop, 0)); i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const GameObject& o = *node.object;
        if (node.clipped != scissored || (node.clipped && !(node.clip == scissor))) {
            Clip(node.clipped ? &node.clip : nullptr);
            scissored = node.clipped;
            scissor = node.clip;
        }
        const Rect& r = node.drawRect;
        const float a = node.alpha;
        if (a <= 0.01f)
            continue;
        const float scale = r.width > 0 && node.rect.width > 0 ? r.width / node.rect.width : 1;
        const auto* image = o.GetComponent<Image>();
        const auto* button = o.GetComponent<Button>();
        if (button) {
            Color c = button->interactable ? button->color : Grey(button->color);
            const bool down = o.handle() == pressed && button->interactable;
            Rect body = r;
            if (down) {
                c = Shade(c, 0.75f);
                body.y -= 4;
            }
            const float radius = std::min(36.0f, r.height * 0.35f);
            // Held down, it sinks toward its shadow.
            FinishedPanel(body, radius, WithAlpha(c, a), down ? 6.0f : 10.0f);
            if (image && textures_->Has(image->sprite))
                Icon(body, textures_->Layer(image->sprite), WithAlpha(image->color, a));
        } else if (image && static_cast<int>(i) != backdrop) {
            if (textures_->Has(image->sprite)) {
                // An effect picture (clear by itself) bursts open when its trigger fires.
                Color c = image->color;
                c.a = std::max(c.a, node.flash);
                Rect burst = r;
                burst.height = r.height * (1 + 8 * node.flash);
                burst.y = r.y + (r.height - burst.height) / 2;
                Icon(burst, textures_->Layer(image->sprite), WithAlpha(c, a));
            } else {
                const float radius = std::min(28.0f, std::min(r.width, r.height) * 0.25f);
                Color c = WithAlpha(image->color, a);
                // Backdrops that fill the canvas and see-through veils stay flat.
                const bool full = r.width >= UiLayout::kCanvasWidth - 1 && r.height >= UiLayout::kCanvasHeight - 1;
                if (image->framed && !full)
                    FramedPanel(r, c, image->wellBottom, image->wellTop);
                else if (full || c.a < 0.6f)
                    Panel(r, full ? 0 : radius, Shade(c, 1.08f), Shade(c, 0.88f));
                else
                    FinishedPanel(r, radius, c, 18);
            }
        }
        if (const auto* gauge = o.GetComponent<Gauge>()) {
            const float radius = r.height / 2;
            Panel(r, radius, WithAlpha({0.06f, 0.06f, 0.1f, 0.85f}, a), WithAlpha({0.1f, 0.1f, 0.16f, 0.85f}, a), 3,
                  WithAlpha({1, 1, 1, 0.35f}, a));
            const float f = std::clamp(gauge->Fraction(), 0.0f, 1.0f);
            if (f > 0) {
                const float inset = std::min(6.0f, r.height * 0.15f);
                Rect fill{r.x + inset, r.y + inset, (r.width - 2 * inset) * f, r.height - 2 * inset};
                Panel(fill, fill.height / 2, WithAlpha(Shade(gauge->color, 1.25f), a),
                      WithAlpha(Shade(gauge->color, 0.85f), a));
            }
        }
        if (const auto* slider = o.GetComponent<Slider>()) {
            float left, right, handle;
            UiLayout::SliderTrack(r, left, right, handle);
            const float cy = r.y + r.height / 2;
            const float trackH = std::max(10.0f, handle * 0.45f);
            Panel({r.x + handle * 0.4f, cy - trackH / 2, r.width - handle * 0.8f, trackH}, trackH / 2,
                  WithAlpha({0.1f, 0.12f, 0.2f, 0.85f}, a), WithAlpha({0.2f, 0.24f, 0.36f, 0.85f}, a), 2,
                  WithAlpha({1, 1, 1, 0.3f}, a));
            const float range = slider->maxValue() - slider->minValue();
            const float t = range > 0 ? (slider->value() - slider->minValue()) / range : 0.5f;
            const float hx = left + (right - left) * t;
            Circle(hx, cy - 4, handle, WithAlpha({0.05f, 0.05f, 0.1f, 0.5f}, a));
            Circle(hx, cy, handle * 0.92f, WithAlpha({0.92f, 0.95f, 1.0f, 1}, a));
            Circle(hx, cy, handle * 0.5f, WithAlpha({0.35f, 0.75f, 1.0f, 1}, a));
        }
        if (const auto* toggle = o.GetComponent<Toggle>()) {
            const float size = std::min(r.height * 0.7f, 64.0f);
            const float cx = toggle->markOnRight ? r.x + r.width - size * 0.5f - 12 : r.x + size * 0.5f + 12;
            const float cy = r.y + r.height / 2;
            if (toggle->group()) {
                Circle(cx, cy, size / 2, WithAlpha({1, 1, 1, 0.95f}, a));
                Circle(cx, cy, size / 2 - 5, WithAlpha({0.12f, 0.14f, 0.22f, 1}, a));
                if (toggle->isOn())
                    Circle(cx, cy, size / 2 - 13, WithAlpha({0.35f, 0.85f, 1.0f, 1}, a));
            } else {
                Rect box{cx - size / 2, cy - size / 2, size, size};
                Panel(box, 10, WithAlpha({1, 1, 1, 0.95f}, a), WithAlpha({0.9f, 0.9f, 0.95f, 0.95f}, a));
                Panel({box.x + 5, box.y + 5, size - 10, size - 10}, 7, WithAlpha({0.12f, 0.14f, 0.22f, 1}, a),
                      WithAlpha({0.12f, 0.14f, 0.22f, 1}, a));
                if (toggle->isOn())
                    Panel({box.x + 13, box.y + 13, size - 26, size - 26}, 4, WithAlpha({0.35f, 0.85f, 1.0f, 1}, a),
                          WithAlpha({0.25f, 0.7f, 0.95f, 1}, a));
            }
        }
        if (const auto* text = o.GetComponent<Text>()) {
            Label(r, text->capitals || text->numberApart ? text->Shown() : text->text, text->fontSize,
                  WithAlpha(ReadableOn(o, text->color), a), text->align, scale, text->oneLine);
        }
    }
    if (scissored)
        Clip(nullptr);
}

void UiRenderer::Clip(const Rect* r)
{
    // The canvas itself is the scissor the frame draws in; a scrolling view narrows it.
    Rect px{static_cast<float>(viewport_.x), static_cast<float>(viewport_.y), static_cast<float>(viewport_.width),
            static_cast<float>(viewport_.height)};
    if (r) {
        const Rect c = ToPixels(*r);
        const float x0 = std::max(px.x, c.x), y0 = std::max(px.y, c.y);
        const float x1 = std::min(px.x + px.width, c.x + c.width), y1 = std::min(px.y + px.height, c.y + c.height);
        px = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    glScissor(static_cast<GLint>(std::floor(px.x)), static_cast<GLint>(std::floor(px.y)),
              static_cast<GLsizei>(std::ceil(px.width)), static_cast<GLsizei>(std::ceil(px.height)));
}
