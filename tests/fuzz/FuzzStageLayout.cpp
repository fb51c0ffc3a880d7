// Any bytes as a stage file: a layout or a LayoutError, nothing else.
#include "content/StageLayouts.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the stage the file claims to be, so titles get checked too.
    const int stage = size > 0 ? 1 + data[0] % kStageCount : 1;
    try {
        StageLayout layout = ParseStageLayout(text, "fuzz.txt", stage);
        if (layout.blocks.empty())
            std::abort(); // refused by the loader
        for (const BlockSpec& b : layout.blocks)
            if (b.row < 0 || b.row >= kGridRows || b.col < 0 || b.col >= kGridColumns)
                std::abort();
    } catch (const LayoutError&) {
    }
    return 0;
}
