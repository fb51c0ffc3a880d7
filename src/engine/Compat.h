#pragma once
// What the browser build's compiler (clang 14 with libc++ 13) lacks of C++20,
// filled in here so that the rest of the code is written once. Natively
// every name below is the standard library's own.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// A browser build without -pthread has no threads: work that natively runs on
// one is done on the frame loop instead, behind the same interfaces.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define BRICKFIELD_THREADS 0
#else
#define BRICKFIELD_THREADS 1
#endif

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

namespace compat {

/// The whole of `text` as a float, or nothing (also for trailing characters).
inline std::optional<float> ParseFloat(std::string_view text)
{
    float v = 0;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
#else
    // strtof takes leading blanks and signs from_chars refuses: refuse them too.
    if (text.empty() || text.size() > 64 || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n')
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
#endif
    return v;
}

/// The shortest text that reads back as the same float, bit for bit.
inline std::string FormatFloat(float v)
{
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, static_cast<size_t>(end - buf));
#else
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v || std::isnan(v))
            break;
    }
    return buf;
#endif
}

} // namespace compat
