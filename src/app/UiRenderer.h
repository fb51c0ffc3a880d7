#pragma once
#include "app/GlApi.h"
#include "app/ShaderProgram.h"
#include "engine/UiLayout.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <string>

class TextRenderer;
class TextureLibrary;
enum class TextAlign;

/// Where the 1080 x 1920 canvas lies in the drawable, in pixels from the bottom-left.
struct CanvasViewport
{
    int x = 0, y = 0, width = 540, height = 960;
    int drawableWidth = 540, drawableHeight = 960;
    float Scale() const { return static_cast<float>(height) / UiLayout::kCanvasHeight; }
};

/// Draws the laid-out interface over the world: panels, buttons, labels,
/// sliders, gauges and toggles, in hierarchy order.
class UiRenderer
{
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(TextRenderer& text, TextureLibrary& textures, std::string* error);

    void Begin(const CanvasViewport& viewport);
    /// `pressed` is the button held down now (its pressed look). Nodes before
    /// `backdrop` are hidden by it and its own panel is left to the clear
    /// (see BackdropColor): a full-screen pass in software GL saved.
    void Draw(const UiLayout& layout, ObjectHandle pressed, int backdrop = -1);
    /// The colour to clear to in place of drawing the backdrop panel `node`.
    static Color BackdropColor(const UiNode& node);
    void End();

    // Pieces in canvas units, also used for overlays.
    void Panel(const Rect& r, float radius, Color top, Color bottom, float border = 0, Color borderColor = {});
    /// The one look of every panel and button: rounded, bevelled and lit from
    /// above, `color` as a gradient around it, over a soft shadow. `lift` is
    /// how far the shadow falls below (0: none).
    void FinishedPanel(const Rect& r, float radius, Color color, float lift = 14);
    /// A panel in a frame with depth: a bevelled rim of a deep shade of
    /// `color` around a face of `color` itself, lit from above, with a band
    /// recessed into it from `wellBottom` to `wellTop` (fractions of its height).
    void FramedPanel(const Rect& r, Color color, float wellBottom, float wellTop);
    void Circle(float cx, float cy, float radius, Color color, float ring = 0);
    /// Draws text in `r`; returns false when there was nothing to draw.
    bool Label(const Rect& r, const std::string& text, float fontSize, Color color, TextAlign align, float scale = 1,
               bool oneLine = false);
    void Icon(const Rect& r, int layer, Color color);

private:
    void Quad(const Rect& pixels, int mode);
    /// Draws only inside `r` (canvas units) from now on; null: the whole canvas again.
    void Clip(const Rect* r);
    Rect ToPixels(const Rect& r) const;

    TextRenderer* text_ = nullptr;
    TextureLibrary* textures_ = nullptr;
    ShaderProgram shader_;
    GLuint vao_ = 0, vbo_ = 0;
    GLint uRect_ = -1, uScreen_ = -1, uUv_ = -1, uMode_ = -1, uColor_ = -1, uColor2_ = -1, uBorderColor_ = -1,
          uHalf_ = -1, uRadius_ = -1, uBorder_ = -1, uBevel_ = -1, uText_ = -1, uArray_ = -1, uLayer_ = -1;
    CanvasViewport viewport_;
};
