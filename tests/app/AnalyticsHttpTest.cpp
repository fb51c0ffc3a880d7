// The desktop's analytics over real HTTP, to the collector itself on 127.0.0.1:
// events queued while it is down arrive once it is up.
#include "app/PlatformPart.h"
#include "content/StageLayouts.h"
#include "engine/Log.h"
#include "platform/AnalyticsSink.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program; it hands the test's own environment to the
// collector.
extern char** environ;

namespace {

/// A port on 127.0.0.1 that nothing listens on now.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0, which lets the system choose a free one; `getsockname` then writes the
    // choice back into `a`. Closing the socket frees the port for the collector to bind later.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Polls every 20 ms on the steady clock, which changes to the wall clock do not move.
bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One more look after the deadline, for a condition that came true during the last sleep.
    return done();
}

// Returns the body received within five seconds; a refused connection leaves it empty, so the
// caller's searches in it fail.
std::string Get(const std::string& url)
{
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // `curl_easy_setopt` is variadic, so the unary plus turns the lambda into the plain function
    // pointer that libcurl expects. The callback must return the full byte count, or libcurl
    // aborts the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* out) {
            static_cast<std::string*>(out)->append(d, s * n);
            return s * n;
        });
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

TEST(AnalyticsHttp, EventsQueuedWhileTheCollectorIsDownArriveOnceItIsUp)
{
    const auto dir = std::filesystem::temp_directory_path() / ("bf-analytics-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const int port = FreePort();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // Atomic, so the count holds whichever thread logs.
    std::atomic<int> warnings{0};
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view) {
        if (level != LogLevel::Info)
            ++warnings;
    });

    AnalyticsSinkOptions o;
    o.endpoint = base + "/v1/events";
    o.version = "9.9.9";
    o.batchWait = 0.05;
    o.retryWait = 0.5; // the game's own is 30 s; the rule itself is the unit tests'
    auto sink = std::make_unique<AnalyticsSink>(o, PlatformPart::AnalyticsTransportTo(o.endpoint),
                                                std::make_unique<FileAnalyticsStorage>(dir / "save.db.events"));
    sink->SetSharing(true, "feedfacefeedface");
    sink->LogAppOpen();
    // Together with the app-open event this makes the two events counted below.
    sink->LogEvent("boss_stage_1");
    ASSERT_TRUE(WaitFor([&] { return warnings > 0; }, 10)) << "the refused connection is told";
    // A refused batch has to stay queued, or nothing would be left to deliver later.
    EXPECT_EQ(sink->Waiting(), 2u);

    const std::string collector = (DefaultAssetsDir().parent_path() / "scripts" / "collector").string();
    // These strings are named because `argv` keeps only pointers into them, which must last until
    // the spawn.
    const std::string db = (dir / "collector.db").string(), portText = std::to_string(port);
    const char* argv[] = {"python3", collector.c_str(), "--port",  portText.c_str(),
                          "--db",    db.c_str(),        "--quiet", nullptr};
    pid_t pid = 0;
    // `posix_spawnp` searches PATH and returns the error number itself, so 0 is success.
    ASSERT_EQ(::posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The result is kept and checked only after the cleanup, so a timeout still ends the collector
    // and restores the log.
    const bool sent = WaitFor([&] { return sink->Waiting() == 0; }, 20);
    // Fetched while the collector is still running to answer.
    const std::string summary = Get(base + "/v1/summary");
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    // The sink goes first, so anything it logs on the way out still reaches the counter. The old
    // log sink must then be back before `warnings` leaves scope, as the lambda holds it by
    // reference.
    sink.reset();
    Log::SetSink(previous);

    EXPECT_TRUE(sent);
    EXPECT_NE(summary.find("\"events\": 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("{\"label\": \"boss 1 (10)\", \"event\": \"boss_stage_1\", \"players\": 1}"),
              std::string::npos)
        << summary;
    EXPECT_EQ(warnings, 1) << "one warning however often it was refused";
    std::filesystem::remove_all(dir);
}

} // namespace
