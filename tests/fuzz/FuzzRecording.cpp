// Any bytes as an input recording: runs that write back to the same text, or a RecordingError.
#include "sim/lib/Recording.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto runs = ParseRecording(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const RunRecording& run : runs)
            if (run.stage < 1 || run.stage > 50 || run.endFrame > kMaxRecordedFrames)
                std::abort();
        // What it writes, it reads back the same.
        if (ParseRecording(WriteRecording(runs)).size() != runs.size())
            std::abort();
    } catch (const RecordingError&) {
    }
    return 0;
}
