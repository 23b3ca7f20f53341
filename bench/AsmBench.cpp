// Speed of the assembler: the largest source of the community archive, from its text to the
// program bytes and symbols (the goal: within 50 ms).
#include "asm/Assembler.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace brixo;

namespace {

std::string readSource(const char* name)
{
    std::ifstream file(std::string(BRIXO_ASM_ARCHIVE_DIR) + "/src/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void assembleArchiveSource(benchmark::State& state, const char* name)
{
    const std::string source = readSource(name);
    if (source.empty()) {
        state.SkipWithError("the archive source is missing");
        return;
    }
    for (auto _ : state) {
        AsmResult result = assembleOcto(source, name);
        if (!result.ok) {
            state.SkipWithError(result.error.text().c_str());
            return;
        }
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// jub8-2.8o is the largest source (312 KiB); bulb.8o the heaviest user of macros and string modes.
BENCHMARK_CAPTURE(assembleArchiveSource, jub8_2, "jub8-2.8o")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(assembleArchiveSource, bulb, "bulb.8o")->Unit(benchmark::kMillisecond);

} // namespace
