#pragma once
#include "app/GlApi.h"
#include "app/ShaderProgram.h"

#include <string>

/// An offscreen picture of the playfield: drawn at a resolution of its own
/// (lower than the screen's when frames run long) and composited into the
/// canvas with filtering; kept while the field stands still, so an
/// interface animating over a still field costs one copy a frame.
class FieldLayer
{
public:
    FieldLayer() = default;
    ~FieldLayer();
    FieldLayer(const FieldLayer&) = delete;
    FieldLayer& operator=(const FieldLayer&) = delete;

    bool Init(std::string* error);

    /// Makes the layer `width` x `height` and draws into it from now on (the
    /// viewport covers it). False when the driver cannot make one.
    bool Begin(int width, int height);
    /// Back to the window's framebuffer.
    void End();
    /// Copies the layer into the window's rectangle at `x`, `y`, scaled with filtering.
    void Composite(int x, int y, int width, int height) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    ShaderProgram copy_;
    GLuint vao_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
