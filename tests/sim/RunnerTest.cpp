#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Result
{
    int code;
    std::string output;
};

Result RunSim(const std::string& args)
{
    std::string cmd = std::string(BRICKFIELD_SIM_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p))
        out += buf.data();
    int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

TEST(Runner, ABrokenLayoutFileIsNamedWithItsPlaceAndNothingRuns)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bf-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "stages");
    for (auto& f : fs::directory_iterator(fs::path(BRICKFIELD_ASSETS_DIR) / "stages"))
        fs::copy(f.path(), dir / "stages" / f.path().filename());
    {
        std::fstream f(dir / "stages" / "stage07.txt", std::ios::in | std::ios::out);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        size_t row = 0;
        while (text[row] == '#')
            row = text.find('\n', row) + 1;
        text[row + 4] = 'x'; // a cell of the first row
        f.seekp(0);
        f << text;
    }
    Result r = RunSim("--frames 10");
    EXPECT_EQ(r.code, 0) << r.output;
    ::setenv("BRICKFIELD_ASSETS", dir.c_str(), 1);
    r = RunSim("--frames 10");
    ::unsetenv("BRICKFIELD_ASSETS");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("stage07.txt:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unexpected character 'x'"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

TEST(Runner, ATextTableLackingRowsTheGameShowsNamesThemAllAndNothingRuns)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bf-texts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(BRICKFIELD_ASSETS_DIR, dir, fs::copy_options::recursive);
    {
        // One row of a scene and one of the front end's video card.
        std::ifstream in(fs::path(BRICKFIELD_ASSETS_DIR) / "texts.tsv");
        std::ofstream out(dir / "texts.tsv");
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("play.use\t") && !line.starts_with("video.card.title\t"))
                out << line << '\n';
    }
    ::setenv("BRICKFIELD_ASSETS", dir.c_str(), 1);
    Result r = RunSim("--frames 10");
    ::unsetenv("BRICKFIELD_ASSETS");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find((dir / "texts.tsv").string() + ": "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"play.use\" \"video.card.title\""), std::string::npos) << r.output;
    fs::remove_all(dir);
}

TEST(Runner, ABadOptionIsRefusedWithAMessage)
{
    Result r = RunSim("--frames -3");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

} // namespace
