// Any bytes as the analytics queue kept beside the save: a queue that encodes
// back to what it was read from, or a reason.
#include "platform/AnalyticsQueue.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto queue = DecodeQueue(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!queue) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    std::string again;
    const auto back = DecodeQueue(EncodeQueue(*queue), again);
    if (!back || back->events.size() != queue->events.size() || back->nextSeq != queue->nextSeq)
        std::abort();
    if (!queue->events.empty())
        (void)EncodeBatch("0123456789abcdef", queue->events.data(), queue->events.size());
    return 0;
}
