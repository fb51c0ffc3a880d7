#include "app/SdlDevice.h"
#include "content/Scenes.h"
#include "content/StageLayouts.h"
#include "vocab/TextLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/wait.h>

namespace {

TEST(DeviceFacts, TheSystemLocaleTellsTraditionalFromSimplifiedChinese)
{
    const std::pair<const char*, TextColumn> cases[] = {
        {"zh_TW.UTF-8", TextColumn::Cn},    {"zh_HK.UTF-8", TextColumn::Cn}, {"zh_CN.UTF-8", TextColumn::Other},
        {"zh_SG.UTF-8", TextColumn::Other}, {"ja_JP.UTF-8", TextColumn::Jp}, {"pt_BR.UTF-8", TextColumn::Po},
        {"fr_FR.UTF-8", TextColumn::Other}, {"ar_EG.UTF-8", TextColumn::Ar},
    };
    const char* saved[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::pair<std::string, std::string>> previous;
    for (const char* name : saved)
        if (const char* v = std::getenv(name))
            previous.emplace_back(name, v);
    for (const auto& [locale, column] : cases) {
        for (const char* name : saved)
            unsetenv(name);
        setenv("LANG", locale, 1);
        EXPECT_EQ(DeviceTextColumn(SdlDevice::SystemLanguage()), column)
            << locale << " read as " << SdlDevice::SystemLanguage();
    }
    for (const char* name : saved)
        unsetenv(name);
    for (const auto& [name, value] : previous)
        setenv(name.c_str(), value.c_str(), 1);
}

/// A fabricated interface list, in the shape getifaddrs gives.
struct Interfaces
{
    std::vector<ifaddrs> entries;
    std::vector<sockaddr_storage> addresses;
    std::vector<std::string> names;
    std::vector<int> families;

    void Add(const char* name, unsigned flags, int family, const char* address)
    {
        names.emplace_back(name);
        sockaddr_storage a{};
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&a);
            in->sin_family = AF_INET;
            inet_pton(AF_INET, address, &in->sin_addr);
        } else if (family == AF_INET6) {
            auto* in = reinterpret_cast<sockaddr_in6*>(&a);
            in->sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &in->sin6_addr);
        }
        addresses.push_back(a);
        ifaddrs e{};
        e.ifa_flags = flags;
        entries.push_back(e);
        families.push_back(family);
    }
    const ifaddrs* List()
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].ifa_name = names[i].data();
            entries[i].ifa_addr = families[i] ? reinterpret_cast<sockaddr*>(&addresses[i]) : nullptr;
            entries[i].ifa_next = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
        }
        return entries.empty() ? nullptr : &entries[0];
    }
};

TEST(DeviceFacts, TheNetworkCountsAsReachableWithANonLoopbackInterfaceUpWithAnAddress)
{
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case
    {
        const char* what;
        std::function<void(Interfaces&)> add;
        bool reachable;
    } cases[] = {
        {"nothing", [](Interfaces&) {}, false},
        {"loopback only", [&](Interfaces& i) { i.Add("lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"); }, false},
        {"a cable that is down", [&](Interfaces& i) { i.Add("eth0", 0, AF_INET, "192.168.1.5"); }, false},
        {"up without an address", [&](Interfaces& i) { i.Add("wlan0", up, 0, nullptr); }, false},
        {"up with its own link only", [&](Interfaces& i) { i.Add("wlan0", up, AF_INET6, "fe80::1"); }, false},
        {"up with IPv4",
         [&](Interfaces& i) {
             i.Add("lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1");
             i.Add("wlan0", up, AF_INET, "10.0.0.7");
         },
         true},
        {"up with a global IPv6", [&](Interfaces& i) { i.Add("eth0", up, AF_INET6, "2001:db8::7"); }, true},
    };
    for (auto& c : cases) {
        Interfaces list;
        c.add(list);
        EXPECT_EQ(SdlDevice::AnyNetwork(list.List()), c.reachable) << c.what;
    }
}

TEST(DeviceFacts, CutOutsAreMeasuredOnTheCanvasWhateverTheWindow)
{
    const struct
    {
        const char* what;
        int dw, dh, ww, wh;
        Insets insets;
        Rect safe;
    } cases[] = {
        {"no cut-outs", 540, 960, 540, 960, {}, {0, 0, 540, 960}},
        {"a phone's", 540, 960, 540, 960, {15, 65, 15, 50}, {15, 50, 510, 845}},
        {"a high-density screen", 1080, 1920, 540, 960, {15, 65, 15, 50}, {30, 100, 1020, 1690}},
        // A wide window puts bars beside the canvas: cut-outs inside a bar cost the canvas nothing.
        {"in the side bars", 800, 960, 800, 960, {100, 0, 100, 0}, {0, 0, 540, 960}},
        {"past the side bars", 800, 960, 800, 960, {200, 0, 0, 0}, {70, 0, 470, 960}},
        {"nothing left", 540, 960, 540, 960, {300, 0, 300, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = SdlDevice::CanvasSafeArea(c.dw, c.dh, c.ww, c.wh, c.insets);
        EXPECT_EQ(r, c.safe) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST(DeviceFacts, APageShippedWithTheGameOpensAsItsInstalledFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org/privacy", "https://example.org/privacy"}, // a configured address is left alone
        {"privacy.html", "file:///opt/brick%20field/assets/privacy.html"},
    };
    for (auto [url, opened] : cases)
        EXPECT_EQ(SdlDevice::AddressToOpen(url, "/opt/brick field/assets"), opened) << url;

    // The game's own page is there to open.
    const std::string shipped = SdlDevice::AddressToOpen(kShippedPrivacyPage, DefaultAssetsDir());
    ASSERT_EQ(shipped.rfind("file://", 0), 0u) << shipped;
    EXPECT_TRUE(std::filesystem::is_regular_file(DefaultAssetsDir() / kShippedPrivacyPage)) << shipped;
}

int RunGame(const std::string& args, std::string& out)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("device-facts-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" BRICKFIELD_GAME_BINARY "' --save '" +
        (dir / "save.db").string() + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    std::filesystem::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DeviceFacts, BadDeviceOptionsStopTheGameWithOneLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--language 12", "--language: '12' does not start with a two- or three-letter language"},
        {"--language 'en US'", "--language: 'en US' is not a locale code"},
        {"--day 0", "--day: expected a whole number from 1 to 31"},
        {"--day 32", "--day: expected a whole number from 1 to 31"},
        {"--safe-area 10,10,10", "--safe-area: expected L,T,R,B"},
        {"--safe-area 10,-1,10,10", "--safe-area: expected L,T,R,B with each from 0 to 4096"},
        {"--safe-area 300,0,300,0", "--safe-area: the insets '300,0,300,0' leave nothing of a 540x960 window"},
    };
    for (const auto& [args, says] : cases) {
        std::string out;
        EXPECT_EQ(RunGame(std::string(args) + " --frames 1", out), 2) << args << "\n" << out;
        EXPECT_NE(out.find(says), std::string::npos) << args << "\n" << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << args << "\n" << out;
    }
    std::string out;
    EXPECT_EQ(RunGame("--language fr-CA --day 24 --offline --safe-area 10,60,10,40 --frames 2 --fixed-step", out), 0)
        << out;
}

} // namespace
