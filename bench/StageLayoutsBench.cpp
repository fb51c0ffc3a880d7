#include "content/StageLayouts.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

/// Reading and parsing all fifty files, as the Play scene does when it is built.
void BM_LoadStageLayouts(benchmark::State& state)
{
    const auto dir = DefaultAssetsDir() / "stages";
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStageLayouts(dir));
}
BENCHMARK(BM_LoadStageLayouts)->Unit(benchmark::kMicrosecond);

/// Parsing alone, from text already in memory.
void BM_ParseStageLayouts(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        std::ifstream in(DefaultAssetsDir() / "stages" / StageFileName(stage));
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    for (auto _ : state)
        for (int stage = 1; stage <= kStageCount; ++stage)
            benchmark::DoNotOptimize(ParseStageLayout(texts[stage - 1], StageFileName(stage), stage));
}
BENCHMARK(BM_ParseStageLayouts)->Unit(benchmark::kMicrosecond);

} // namespace
