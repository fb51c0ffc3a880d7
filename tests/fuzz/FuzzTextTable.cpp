// Any bytes as the translated-texts table: a table or a TextTableError.
#include "content/TextTable.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TextTable table = TextTable::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tsv");
        for (const auto& [id, texts] : table.rows())
            (void)table.Get(id);
    } catch (const TextTableError&) {
    }
    return 0;
}
