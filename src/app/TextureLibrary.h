#pragma once
#include "app/GlApi.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextRenderer;

/// The pictures behind texture names, drawn by the program into one texture
/// array of 256 x 128 layers. Marks (numbers, letters, a heart) make every
/// picture readable without its colour. Square icons fill the middle square.
///
/// A picture is painted the first time its layer is asked for, or earlier by
/// PaintAhead; Upload sends what was painted since to the texture.
class TextureLibrary
{
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    /// Names every picture and makes the texture; paints only the plain white.
    /// `text` paints the marks and must outlive the library.
    void Build(TextRenderer& text);

    GLuint texture() const { return texture_; }
    /// Layer of a name, its picture painted now if it was not yet; 0 (plain
    /// white) for names without a picture. Upload before drawing with it.
    int Layer(std::string_view name);
    bool Has(std::string_view name) const { return layers_.count(std::string(name)) != 0; }
    /// Sends the pictures painted since the last call to the texture (bound on
    /// the active unit meanwhile), with new mipmaps.
    void Upload();
    /// Paints one picture nobody has asked for yet; false when all are painted.
    bool PaintAhead();
    /// The colour a layer mostly shows (white for names without a picture); known once it is painted.
    Color AverageColor(int layer) const;
    /// The first of the three see-through layers of cracks a picture takes, one more per level.
    int CrackLayer() const { return crackLayer_; }
    /// Paints the three layers of cracks unless they are; Upload before drawing with them.
    void PaintCracks();
    static constexpr int kCrackLevels = 3;
    /// Square pictures sit in the middle half of the layer.
    bool IsSquare(int layer) const { return layer >= 0 && layer < static_cast<int>(square_.size()) && square_[layer]; }

private:
    struct Pictures;
    /// Paints a layer's picture unless it is painted already.
    void Paint(int layer);

    GLuint texture_ = 0;
    std::unique_ptr<Pictures> pictures_;
    bool unsent_ = false; ///< a picture painted and not yet uploaded
    std::unordered_map<std::string, int> layers_;
    std::vector<bool> square_;
    std::vector<Color> average_;
    int crackLayer_ = 0;
};
