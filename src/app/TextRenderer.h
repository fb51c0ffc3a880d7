#pragma once
#include "app/GlApi.h"
#include "app/TextScript.h"
#include "engine/Ui.h"
#include "vocab/TextLanguage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

/// An 8-bit coverage picture (row 0 at the top).
struct Coverage
{
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

/// Text in eight languages through SDL2_ttf (HarfBuzz shaping) and FriBidi:
/// each line is split into runs by script and direction, each run is shaped
/// with the face that covers it, and the runs are placed in visual order.
/// Shaped blocks are kept as GL textures until they go unused.
class TextRenderer
{
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Opens the Noto faces from `fontDir` when given, else from the Debian font folders.
    /// The CJK faces are looked for in `fontDir`/cjk first: a browser adds them there
    /// later (`fontDir` itself then holds only a few of their letters).
    bool Open(const std::filesystem::path& fontDir, std::string* error);
    /// Empty when `dir` holds one of the faces Open looks for, else which it lacks.
    static std::string FontsLackedBy(const std::filesystem::path& dir);

    /// Called once when a Japanese, Korean or Chinese text asks for letters the
    /// open faces lack, or the text language becomes one of those three.
    void OnCjkWanted(std::function<void()> wanted) { cjkWanted_ = std::move(wanted); }
    /// Opens the CJK faces again from `dir` (the full ones have arrived); the
    /// blocks drawn so far are dropped. False when `dir` has none.
    bool ReopenCjk(const std::filesystem::path& dir);

    /// A shaped text block: white coverage in the red channel, tinted when
    /// drawn, and its drop shadow (down and right by `shadowShift`) in the green.
    struct Block
    {
        GLuint texture = 0;
        int width = 0, height = 0;
        int pixelSize = 0; ///< after shrinking to fit
        int shadowShift = 0;
    };
    /// Wraps at `maxWidth` pixels and shrinks the size until the block fits
    /// `maxWidth` x `maxHeight` (0: no bound); `oneLine` breaks only at the
    /// text's own line breaks and shrinks instead. The result is cached.
    const Block& Get(const std::string& text, int pixelSize, int maxWidth, int maxHeight, TextAlign align,
                     bool oneLine = false);
    /// How Get lays a text out, without drawing it.
    struct Fit
    {
        int pixelSize = 0; ///< after shrinking
        int lines = 0;
        int width = 0; ///< of the widest line
    };
    Fit Measure(const std::string& text, int pixelSize, int maxWidth, int maxHeight, bool oneLine = false);

    /// One line rasterised on the CPU (procedural textures stamp marks with it).
    Coverage Rasterise(const std::string& line, int pixelSize);

    /// The runs of one line in visual order, left to right, with their
    /// direction (true: right to left), as they are shaped.
    std::vector<std::pair<std::string, bool>> VisualRuns(const std::string& line);
    /// The lines `text` wraps into at `maxWidth` pixels, each in logical order.
    std::vector<std::string> WrapLines(const std::string& text, int pixelSize, int maxWidth);
    int Width(const std::string& line, int pixelSize);
    /// Whether the text, wrapped at `maxWidth`, fits `maxWidth` x `maxHeight`
    /// at `pixelSize` itself (Get would otherwise shrink it).
    bool Fits(const std::string& text, int pixelSize, int maxWidth, int maxHeight);
    /// The characters of `text` that would come out blank: no face has them,
    /// or, for the scripts that need their own face (kana, Hangul, ideographs),
    /// the face chosen for the text lacks them.
    std::u32string MissingGlyphs(const std::string& text) const;

    /// The game's text language. Ideographs take its face when it is Japanese,
    /// Korean or Chinese (a kana-less Japanese label keeps Japanese glyph
    /// forms); in any other language a text's own kana or Hangul decide.
    void SetLanguage(std::optional<TextColumn> column);

    /// Drops the textures no frame has asked for in a while.
    void EndFrame(long frame);
    size_t cachedBlocks() const { return cache_.size(); }

    /// The faces Open loads, one per script family.
    enum Face
    {
        Latin,
        Arabic,
        Japanese,
        Korean,
        Chinese,
        FaceCount
    };

private:
    struct Run
    {
        std::u32string text;
        Face face;
        int level;
        const char* script;
    };
    struct Line
    {
        std::vector<Run> runs; ///< visual order
        int width = 0;
    };

    Face CjkFace(const std::u32string& text) const;
    bool OpenCjk(const std::vector<std::filesystem::path>& dirs);
    void AskForCjk() const;
    void DropBlocks();
    std::vector<Run> Itemise(const std::u32string& line, Face cjkFace) const;
    Line Shape(const std::u32string& line, int pixelSize, Face cjkFace);
    int RunWidth(const Run& run, int pixelSize);
    void SetUp(const Run& run, int pixelSize);
    Coverage RenderLines(const std::vector<Line>& lines, int pixelSize, TextAlign align);
    std::vector<std::u32string> Wrap(const std::u32string& paragraph, int pixelSize, int maxWidth, Face cjkFace);
    int LineHeight(int pixelSize);
    /// The lines Get draws and, in `size`, the size it draws them at.
    std::vector<Line> LayOut(const std::u32string& text, int& size, int maxWidth, int maxHeight, bool oneLine);

    TTF_Font* fonts_[FaceCount] = {};
    Face languageFace_ = FaceCount; ///< the ideographs' face the text language sets; FaceCount: none
    int currentSize_[FaceCount] = {};
    std::function<void()> cjkWanted_;
    mutable bool cjkAsked_ = false;

    struct Entry
    {
        Block block;
        long lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> cache_;
    long frame_ = 0;
};
