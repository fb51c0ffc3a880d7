#pragma once
#include "app/GlApi.h"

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
    /// Square pictures sit in the middle half of the layer.
    bool IsSquare(int layer) const { return layer >= 0 && layer < static_cast<int>(square_.size()) && square_[layer]; }

private:
    struct Pictures;

    GLuint texture_ = 0;
    std::unique_ptr<Pictures> pictures_;
    bool unsent_ = false; ///< a picture painted and not yet uploaded
    std::unordered_map<std::string, int> layers_;
    std::vector<bool> square_;
};
