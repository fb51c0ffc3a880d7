// Any bytes as the save file: the store opens without crashing, plays on, and
// a file it could not use is kept aside byte for byte.
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path Scratch()
{
    // Kept in a plain array: the exit handler that removes the folder runs after static objects are gone.
    static char name[4096] = "";
    if (name[0] == '\0') {
        // A memory filesystem where there is one: the store syncs its files, which a disk makes slow.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "brickfield-fuzz-XXXXXX").string();
        if (pattern.size() >= sizeof name || !mkdtemp(pattern.data()))
            std::abort();
        std::copy(pattern.begin(), pattern.end(), name);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(name, ignored);
        });
    }
    return name;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path dir = Scratch();
    for (auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const fs::path file = dir / "save.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;
    {
        auto store = SaveStore::Open(file);
        const StoreStatus& status = store->status();
        if (!status.movedAside.empty() && ReadBytes(status.movedAside) != bytes)
            std::abort();
        for (const Keys::KnownKey& k : Keys::AllKeys()) {
            const int v = store->Read(k.name, k.range.lo);
            if (k.range.clampReads && (v < k.range.lo || v > k.range.hi))
                std::abort();
        }
        store->Write(Keys::Coin, SaturatingAdd(store->Read(Keys::Coin, 0), 1));
        store->Flush();
    }
    return 0;
}
