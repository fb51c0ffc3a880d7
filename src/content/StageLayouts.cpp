#include "content/StageLayouts.h"
std::filesystem::path DefaultAssetsDir()
{
    return BRICKFIELD_ASSETS_DIR;
}
StageLayout ParseStageLayout(std::string_view text, const std::string&, int stage)
{
    StageLayout l{stage, "", {}};
    int r = 0, c = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++r;
            c = 0;
            continue;
        }
        if (ch >= '1' && ch <= '9')
            l.blocks.push_back({r, c, -5.0f + c, 7.5f - 0.5f * r, ch - '0', BlockKind::Plain});
        ++c;
    }
    return l;
}
