#pragma once
#include "app/GlApi.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextRenderer;

/// The pictures behind texture names, drawn by the program into one texture
/// array of 256 x 128 layers. Marks (numbers, letters, a heart) make every
/// picture readable without its colour. Square icons fill the middle square.
class TextureLibrary
{
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    TextureLibrary() = default;
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    void Build(TextRenderer& text);

    GLuint texture() const { return texture_; }
    /// Layer of a name; 0 (plain white) for names without a picture.
    int Layer(std::string_view name) const;
    bool Has(std::string_view name) const { return Layer(name) != 0; }
    /// The colour a layer mostly shows (white for names without a picture).
    Color AverageColor(int layer) const;
    /// The first of the three see-through layers of cracks a picture takes, one more per level.
    int CrackLayer() const { return crackLayer_; }
    static constexpr int kCrackLevels = 3;
    /// Square pictures sit in the middle half of the layer.
    bool IsSquare(int layer) const { return layer >= 0 && layer < static_cast<int>(square_.size()) && square_[layer]; }

private:
    GLuint texture_ = 0;
    std::unordered_map<std::string, int> layers_;
    std::vector<bool> square_;
    std::vector<Color> average_;
    int crackLayer_ = 0;
};
