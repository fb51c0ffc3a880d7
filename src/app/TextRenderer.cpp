#include "app/TextRenderer.h"

#include "app/TextScript.h"
#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>

namespace {

bool IsCjk(Script s)
{
    return s == Script::Han || s == Script::Kana || s == Script::Hangul || s == Script::CjkCommon;
}

} // namespace
// Textures need the GL context, and fonts need SDL_ttf still initialised, so the renderer has to
// go before either is shut down.
TextRenderer::~TextRenderer()
{
    for (auto& [key, e] : cache_)
        if (e.block.texture)
            glDeleteTextures(1, &e.block.texture);
    for (TTF_Font*& f : fonts_)
        if (f) {
            TTF_CloseFont(f);
            f = nullptr;
        }
}

void TextRenderer::DropBlocks()
{
    for (auto& [key, e] : cache_)
        if (e.block.texture)
            glDeleteTextures(1, &e.block.texture);
    cache_.clear();
}

void TextRenderer::SetLanguage(std::optional<TextColumn> column)
{
    Face face = FaceCount;
    if (column == TextColumn::Jp)
        face = Japanese;
    else if (column == TextColumn::Ko)
        face = Korean;
    else if (column == TextColumn::Cn)
        face = Chinese;
    if (face != FaceCount)
        AskForCjk();
    if (face == languageFace_)
        return;
    languageFace_ = face;
    // The blocks drawn so far may hold the other forms.
    DropBlocks();
}

TextRenderer::Face TextRenderer::CjkFace(const std::u32string& text) const
{
    if (languageFace_ != FaceCount)
        return languageFace_;
    // Ideographs take the Japanese face when kana show the text is Japanese, the
    // Korean one beside Hangul, else the Traditional Chinese one.
    Face face = Chinese;
    for (char32_t c : text) {
        Script s = ScriptOf(c);
        // Kana settle the matter at once, even after Hangul; Hangul only changes the default,
        // since kana may still follow.
        if (s == Script::Kana)
            return Japanese;
        if (s == Script::Hangul)
            face = Korean;
    }
    return face;
}

std::vector<TextRenderer::Run> TextRenderer::Itemise(const std::u32string& line, Face cjkFace) const
{
    const int n = static_cast<int>(line.size());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(line.data());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);

    // Faces by script; neutral characters go with their neighbours so runs stay long.
    std::vector<Face> faces(n, FaceCount);
    std::vector<Script> scripts(n, Script::Common);
    for (int i = 0; i < n; ++i) {
        Script s = ScriptOf(line[i]);
        scripts[i] = s;
        switch (s) {
        case Script::Latin:
        case Script::Cyrillic:
            faces[i] = Latin;
            break;
        case Script::Arabic:
            faces[i] = Arabic;
            break;
        case Script::Hangul:
            faces[i] = Korean;
            break;
        case Script::Kana:
            faces[i] = Japanese;
            break;
        case Script::Han:
        case Script::CjkCommon:
            faces[i] = cjkFace;
            break;
        case Script::Common:
            break;
        }
    }
    for (int i = 0; i < n; ++i)
        if (faces[i] == FaceCount) {
            if (i > 0) {
                faces[i] = faces[i - 1];
                scripts[i] = scripts[i - 1];
            } else {
                int j = i;
                while (j < n && faces[j] == FaceCount)
                    ++j;
                faces[i] = j < n ? faces[j] : Latin;
                scripts[i] = j < n ? scripts[j] : Script::Latin;
            }
        }
    // A face without the glyph hands it to one that has it (a missing glyph is silently blank).
    for (int i = 0; i < n; ++i) {
        TTF_Font* f = fonts_[faces[i]];
        if (f && TTF_GlyphIsProvided32(f, line[i]))
            continue;
        bool found = false;
        for (Face alt : {Latin, cjkFace, Arabic, Japanese, Korean, Chinese})
            if (fonts_[alt] && TTF_GlyphIsProvided32(fonts_[alt], line[i])) {
                faces[i] = alt;
                found = true;
                break;
            }
        if (!found && IsCjk(ScriptOf(line[i])))
            AskForCjk(); // the faces that have it come later
        if (!fonts_[faces[i]])
            faces[i] = Latin;
    }

    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        if (runs.empty() || runs.back().face != faces[i] || runs.back().level != levels[i])
            runs.push_back({{}, faces[i], levels[i], ScriptTag(scripts[i])});
        runs.back().text.push_back(line[i]);
    }
    // Visual order: reverse every stretch at or above each level, highest first.
    int maxLevel = 0, minOdd = 255;
    for (auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level % 2)
            minOdd = std::min(minOdd, r.level);
    }
    for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lvl)
                ++j;
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            i = j;
        }
    return runs;
}

void TextRenderer::SetUp(const Run& run, int pixelSize)
{
    TTF_Font* f = fonts_[run.face];
    // Setting a size makes SDL_ttf drop its cached glyphs, so it is done only on a real change.
    // Direction and script are set each time, because runs that share a face can differ in both.
    if (currentSize_[run.face] != pixelSize) {
        TTF_SetFontSize(f, pixelSize);
        currentSize_[run.face] = pixelSize;
    }
    TTF_SetFontDirection(f, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, run.script);
}

int TextRenderer::RunWidth(const Run& run, int pixelSize)
{
    SetUp(run, pixelSize);
    int w = 0, h = 0;
    std::string utf8 = EncodeUtf8(run.text);
    if (TTF_SizeUTF8(fonts_[run.face], utf8.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

TextRenderer::Line TextRenderer::Shape(const std::u32string& text, int pixelSize, Face cjkFace)
{
    Line line;
    line.runs = Itemise(text, cjkFace);
    for (const Run& r : line.runs)
        line.width += RunWidth(r, pixelSize);
    return line;
}

// Takes the tallest open face other than Arabic, whatever the text contains, so lines keep one
// height across scripts. It also leaves those faces at this size, which RenderLines needs before
// it reads their ascents.
int TextRenderer::LineHeight(int pixelSize)
{
    int h = 0;
    for (int f = 0; f < FaceCount; ++f)
        if (fonts_[f] && f != Arabic) {
            if (currentSize_[f] != pixelSize) {
                TTF_SetFontSize(fonts_[f], pixelSize);
                currentSize_[f] = pixelSize;
            }
            h = std::max(h, TTF_FontHeight(fonts_[f]));
        }
    return h;
}

// Breaks greedily: a line grows from one break opportunity to the next while it still fits. With
// room for five equal letters, "aa bb cc" has breaks at 3, 6 and 8; "aa bb" fits, "aa bb cc" does
// not, so the lines are "aa bb" and "cc". A width of 0 or less means no limit, and an empty
// paragraph returns as one empty line, which keeps blank lines in the block.
std::vector<std::u32string> TextRenderer::Wrap(const std::u32string& paragraph, int pixelSize, int maxWidth,
                                               Face cjkFace)
{
    if (maxWidth <= 0 || Shape(paragraph, pixelSize, cjkFace).width <= maxWidth)
        return {paragraph};
    auto trimmed = [&](size_t from, size_t to) {
        while (from < to && paragraph[from] == ' ')
            ++from;
        while (to > from && paragraph[to - 1] == ' ')
            --to;
        return paragraph.substr(from, to - from);
    };
    auto fits = [&](const std::u32string& l) { return Shape(l, pixelSize, cjkFace).width <= maxWidth; };
    // Break opportunities: after spaces and hyphens, and before ideographs.
    std::vector<size_t> breaks;
    for (size_t i = 0; i + 1 < paragraph.size(); ++i) {
        char32_t next = paragraph[i + 1];
        // The excluded marks are the ideographic comma, the full stop and the full-width
        // exclamation mark, which should not begin a line.
        bool beforeIdeograph = IdeographicBreak(next) && next != 0x3001 && next != 0x3002 && next != 0xFF01;
        if (BreaksAfter(paragraph[i]) || beforeIdeograph)
            breaks.push_back(i + 1);
    }
    breaks.push_back(paragraph.size());
    std::vector<std::u32string> lines;
    size_t start = 0, lastFit = 0;
    for (size_t b : breaks) {
        // Each piece is shaped as a whole from the line start instead of adding up word widths,
        // because joining and kerning depend on the neighbours. Spaces at the break are trimmed
        // and do not count.
        if (fits(trimmed(start, b))) {
            lastFit = b;
            continue;
        }
        if (lastFit > start) {
            lines.push_back(trimmed(start, lastFit));
            start = lastFit;
            if (fits(trimmed(start, b))) {
                lastFit = b;
                continue;
            }
        }
        // One word wider than the box: it gets a line of its own and the block shrinks.
        lines.push_back(trimmed(start, b));
        start = lastFit = b;
    }
    if (start < paragraph.size())
        lines.push_back(trimmed(start, paragraph.size()));
    return lines;
}

Coverage TextRenderer::RenderLines(const std::vector<Line>& lines, int pixelSize, TextAlign align)
{
    Coverage out;
    const int lineHeight = LineHeight(pixelSize);
    for (const Line& l : lines)
        out.width = std::max(out.width, l.width);
    out.height = lineHeight * static_cast<int>(lines.size());
    if (out.width <= 0 || out.height <= 0)
        return out;
    int baseAscent = 0;
    for (int f = 0; f < FaceCount; ++f)
        if (fonts_[f] && f != Arabic)
            baseAscent = std::max(baseAscent, TTF_FontAscent(fonts_[f]));
    // Lines are spaced by the other faces, but a face that reaches further (the
    // dots under a final Arabic yeh) must not be cut off at the block's edges.
    int lift = 0, bottom = out.height;
    for (size_t li = 0; li < lines.size(); ++li)
        for (const Run& run : lines[li].runs) {
            SetUp(run, pixelSize);
            const int top = static_cast<int>(li) * lineHeight + baseAscent - TTF_FontAscent(fonts_[run.face]);
            lift = std::max(lift, -top);
            bottom = std::max(bottom, top + TTF_FontHeight(fonts_[run.face]));
        }
    out.height = bottom + lift;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? out.width - line.width
                                            : (out.width - line.width) / 2;
        for (const Run& run : line.runs) {
            SetUp(run, pixelSize);
            TTF_Font* f = fonts_[run.face];
            std::string utf8 = EncodeUtf8(run.text);
            int runWidth = 0, runHeight = 0;
            TTF_SizeUTF8(f, utf8.c_str(), &runWidth, &runHeight);
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
            if (s) {
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                if (argb) {
                    SDL_LockSurface(argb);
                    const int top = lift + static_cast<int>(li) * lineHeight + baseAscent - TTF_FontAscent(f);
                    for (int y = 0; y < argb->h; ++y) {
                        int oy = top + y;
                        if (oy < 0 || oy >= out.height)
                            continue;
                        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                            static_cast<size_t>(y) * argb->pitch);
                        for (int xx = 0; xx < argb->w; ++xx) {
                            int ox = x + xx;
                            if (ox < 0 || ox >= out.width)
                                continue;
                            auto a = static_cast<uint8_t>(row[xx] >> 24);
                            uint8_t& dst = out.alpha[static_cast<size_t>(oy) * out.width + ox];
                            dst = std::max(dst, a);
                        }
                    }
                    SDL_UnlockSurface(argb);
                    SDL_FreeSurface(argb);
                }
            }
            x += runWidth;
        }
    }
    return out;
}

// The flag is true for right-to-left runs, those with an odd level; their text stays in logical
// order.
std::vector<std::pair<std::string, bool>> TextRenderer::VisualRuns(const std::string& line)
{
    std::vector<std::pair<std::string, bool>> out;
    const std::u32string text = DecodeUtf8(line);
    for (const Run& r : Itemise(text, CjkFace(text)))
        out.emplace_back(EncodeUtf8(r.text), r.level % 2 == 1);
    return out;
}

std::vector<std::string> TextRenderer::WrapLines(const std::string& text, int pixelSize, int maxWidth)
{
    std::vector<std::string> out;
    const std::u32string all = DecodeUtf8(text);
    for (const auto& l : Wrap(all, pixelSize, maxWidth, CjkFace(all)))
        out.push_back(EncodeUtf8(l));
    return out;
}

int TextRenderer::Width(const std::string& line, int pixelSize)
{
    const std::u32string text = DecodeUtf8(line);
    return Shape(text, pixelSize, CjkFace(text)).width;
}

Coverage TextRenderer::Rasterise(const std::string& text, int pixelSize)
{
    // Ideographs use the Chinese face here whatever the language, and the text is neither wrapped
    // nor shrunk.
    std::vector<Line> lines{Shape(DecodeUtf8(text), pixelSize, Chinese)};
    return RenderLines(lines, pixelSize, TextAlign::Left);
}

bool TextRenderer::Fits(const std::string& text, int pixelSize, int maxWidth, int maxHeight)
{
    int size = pixelSize;
    const std::vector<Line> lines = LayOut(DecodeUtf8(text), size, maxWidth, maxHeight, false);
    int widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    return size == pixelSize && widest <= maxWidth &&
           LineHeight(pixelSize) * static_cast<int>(lines.size()) <= maxHeight;
}

std::u32string TextRenderer::MissingGlyphs(const std::string& text) const
{
    const std::u32string all = DecodeUtf8(text);
    const Face cjkFace = CjkFace(all);
    std::u32string missing;
    for (char32_t c : all) {
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        Face own = FaceCount;
        switch (ScriptOf(c)) {
        case Script::Hangul:
            own = Korean;
            break;
        case Script::Kana:
            own = Japanese;
            break;
        case Script::Han:
        case Script::CjkCommon:
            own = cjkFace;
            break;
        default:
            break;
        }
        bool found = false;
        // Han, kana and Hangul must be in their own face: a glyph that Itemise could borrow from
        // another font still counts as missing. Other characters may come from any open font.
        if (own != FaceCount)
            found = fonts_[own] && TTF_GlyphIsProvided32(fonts_[own], c);
        else
            for (TTF_Font* f : fonts_)
                found = found || (f && TTF_GlyphIsProvided32(f, c));
        if (!found)
            missing.push_back(c);
    }
    return missing;
}

std::vector<TextRenderer::Line> TextRenderer::LayOut(const std::u32string& all, int& size, int maxWidth, int maxHeight,
                                                     bool oneLine)
{
    const Face cjkFace = CjkFace(all);
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : all) {
        if (c == '\n')
            paragraphs.emplace_back();
        else if (c != '\r')
            paragraphs.back().push_back(c);
    }

    const int minSize = std::max(6, size * 2 / 5);
    std::vector<Line> lines;
    for (;;) {
        lines.clear();
        int widest = 0;
        for (const auto& p : paragraphs)
            for (const auto& l : oneLine ? std::vector<std::u32string>{p} : Wrap(p, size, maxWidth, cjkFace)) {
                lines.push_back(Shape(l, size, cjkFace));
                widest = std::max(widest, lines.back().width);
            }
        int height = LineHeight(size) * static_cast<int>(lines.size());
        bool fits = (maxWidth <= 0 || widest <= maxWidth) && (maxHeight <= 0 || height <= maxHeight);
        if (fits || size <= minSize)
            break;
        size = std::max(minSize, size * 9 / 10);
    }
    return lines;
}

TextRenderer::Fit TextRenderer::Measure(const std::string& text, int pixelSize, int maxWidth, int maxHeight,
                                        bool oneLine)
{
    Fit fit;
    if (text.empty() || pixelSize <= 0)
        return fit;
    fit.pixelSize = pixelSize;
    const std::vector<Line> lines = LayOut(DecodeUtf8(text), fit.pixelSize, maxWidth, maxHeight, oneLine);
    fit.lines = static_cast<int>(lines.size());
    for (const Line& l : lines)
        fit.width = std::max(fit.width, l.width);
    return fit;
}

const TextRenderer::Block& TextRenderer::Get(const std::string& text, int pixelSize, int maxWidth, int maxHeight,
                                             TextAlign align, bool oneLine)
{
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + ':' + std::to_string(maxWidth) + ':' + std::to_string(maxHeight) + ':' +
           std::to_string(static_cast<int>(align)) + (oneLine ? ":1" : ":0");
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block;
    }
    Entry& entry = cache_[key];
    entry.lastUsed = frame_;
    if (text.empty() || pixelSize <= 0)
        return entry.block;

    int size = pixelSize;
    const std::vector<Line> lines = LayOut(DecodeUtf8(text), size, maxWidth, maxHeight, oneLine);
    Coverage cov = RenderLines(lines, size, align);
    // The drop shadow rides in the second channel, so a label is one quad.
    const int shift = std::max(1, size / 22);
    const int w = cov.width + shift, h = cov.height + shift;
    entry.block.pixelSize = size;
    entry.block.width = w;
    entry.block.height = h;
    entry.block.shadowShift = shift;
    if (cov.width > 0 && cov.height > 0) {
        std::vector<uint8_t> rg(static_cast<size_t>(w) * h * 2, 0);
        for (int y = 0; y < cov.height; ++y)
            for (int x = 0; x < cov.width; ++x) {
                const uint8_t a = cov.alpha[static_cast<size_t>(y) * cov.width + x];
                rg[(static_cast<size_t>(y) * w + x) * 2] = a;
                rg[(static_cast<size_t>(y + shift) * w + x + shift) * 2 + 1] = a;
            }
        glGenTextures(1, &entry.block.texture);
        glBindTexture(GL_TEXTURE_2D, entry.block.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return entry.block;
}

void TextRenderer::EndFrame(long frame)
{
    frame_ = frame;
    // Counters and timers make a new string every frame; old ones go after a few seconds.
    constexpr long kKeepFrames = 180;
    // Sweeps every 30th frame, or at once when the cache has grown to 1024 entries.
    if (frame % 30 != 0 && cache_.size() < 1024)
        return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // In a small cache at frame 300, an entry stamped 100 goes (200 > 180) and one stamped 120
        // stays. The size is read again for each entry, so the stricter rule ends as soon as the
        // cache drops below 1024.
        if (frame - it->second.lastUsed > kKeepFrames || (cache_.size() >= 1024 && frame != it->second.lastUsed)) {
            if (it->second.block.texture)
                glDeleteTextures(1, &it->second.block.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}
