#include "app/TextRenderer.h"

#include "engine/Log.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>

// Which font files serve which faces, and opening them (the CJK faces may come later, in the browser).
namespace {

struct WantedFace
{
    TextRenderer::Face face;
    std::vector<const char*> files; ///< first found wins; bold reads better at small sizes
    int index;
};

const std::vector<WantedFace>& WantedFaces()
{
    static const std::vector<WantedFace> wanted = {
        {TextRenderer::Latin, {"NotoSans-Bold.ttf", "NotoSans-Regular.ttf"}, 0},
        {TextRenderer::Arabic, {"NotoSansArabic-Bold.ttf", "NotoSansArabic-Regular.ttf"}, 0},
        {TextRenderer::Japanese, {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}, 0},
        {TextRenderer::Korean, {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}, 1},
        {TextRenderer::Chinese, {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}, 3},
    };
    return wanted;
}

bool IsCjkFace(TextRenderer::Face face)
{
    return face == TextRenderer::Japanese || face == TextRenderer::Korean || face == TextRenderer::Chinese;
}

/// The first of `w`'s files found in `dirs` (folders in turn for each file), opened at its face index.
TTF_Font* OpenFirst(const WantedFace& w, const std::vector<std::filesystem::path>& dirs)
{
    for (const char* file : w.files)
        for (const auto& dir : dirs) {
            std::filesystem::path p = dir / file;
            std::error_code ec;
            if (!std::filesystem::exists(p, ec))
                continue;
            if (TTF_Font* f = TTF_OpenFontIndex(p.c_str(), 32, w.index))
                return f;
        }
    return nullptr;
}

} // namespace

std::string TextRenderer::FontsLackedBy(const std::filesystem::path& dir)
{
    std::string names;
    for (const WantedFace& w : WantedFaces())
        for (const char* file : w.files) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / file, ec))
                return "";
            if (names.find(file) == std::string::npos)
                names += std::string(names.empty() ? "" : ", ") + file;
        }
    return "holds none of the fonts the game draws with: " + names;
}

bool TextRenderer::Open(const std::filesystem::path& fontDir, std::string* error)
{
    std::vector<std::filesystem::path> dirs;
    if (!fontDir.empty())
        dirs.push_back(fontDir);
    dirs.emplace_back("/usr/share/fonts/truetype/noto");
    dirs.emplace_back("/usr/share/fonts/opentype/noto");
    for (const WantedFace& w : WantedFaces()) {
        if (IsCjkFace(w.face))
            continue;
        fonts_[w.face] = OpenFirst(w, dirs);
        if (!fonts_[w.face] && w.face == Latin) {
            if (error)
                *error = "no Noto Sans font found (install fonts-noto-core or pass --font-dir)";
            return false;
        }
        if (fonts_[w.face])
            TTF_SetFontHinting(fonts_[w.face], TTF_HINTING_LIGHT);
        else
            Log::Warning(std::string("font missing for a script; its text stays blank: ") + w.files.back());
    }
    std::vector<std::filesystem::path> cjkDirs = dirs;
    if (!fontDir.empty())
        cjkDirs.insert(cjkDirs.begin(), fontDir / "cjk");
    if (!OpenCjk(cjkDirs))
        Log::Warning("font missing for a script; its text stays blank: NotoSansCJK-Regular.ttc");
    return true;
}

bool TextRenderer::OpenCjk(const std::vector<std::filesystem::path>& dirs)
{
    bool all = true;
    for (const WantedFace& w : WantedFaces()) {
        if (!IsCjkFace(w.face))
            continue;
        TTF_Font* f = OpenFirst(w, dirs);
        if (!f) {
            all = false;
            continue;
        }
        if (fonts_[w.face])
            TTF_CloseFont(fonts_[w.face]);
        fonts_[w.face] = f;
        currentSize_[w.face] = 0;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    return all;
}

bool TextRenderer::ReopenCjk(const std::filesystem::path& dir)
{
    if (!OpenCjk({dir}))
        return false;
    cjkAsked_ = true; // nothing more to ask for
    DropBlocks();
    return true;
}

void TextRenderer::AskForCjk() const
{
    if (cjkAsked_ || !cjkWanted_)
        return;
    cjkAsked_ = true;
    cjkWanted_();
}
