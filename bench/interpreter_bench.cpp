// The interpreter's throughput: display-file lines dense with codes, from
// their bytes through the scanner to the screen model, each line ended and
// scrolled as the pager does; no presenter. Google Benchmark reports the
// input bytes per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "screen/TextScreen.h"
#include "viewer/Interpreter.h"

namespace {

// About 4 MiB of lines as fetchLine gives them, drawn like colour-heavy
// BBS art: a code before every run of `shortest` to `longest` glyphs (box
// lines, shading, words); of the codes three in four are colour codes, one
// in eight a sample variable and one in eight a literal "@"; a clear now
// and then.
std::vector<std::string> denseLines(std::size_t shortest, std::size_t longest) {
    static const char* const codes[] = {"@1F@", "@0E@", "@9C@", "@07@", "@4F@", "@3B@", "@0A@", "@70@",
                                        "@1F@", "@0E@", "@09@", "@0D@", "@USER@", "@TIME@", "a@b", "@zz@"};
    static const char glyphs[] = "\xc4\xcd\xb3\xba\xda\xbf\xc0\xd9\xb0\xb1\xb2\xdb the sysop message board";
    std::mt19937 random(1995);
    std::vector<std::string> lines;
    std::size_t total = 0;
    while (total < (4u << 20)) {
        std::string line;
        while (line.size() < 72) {
            line += codes[random() % std::size(codes)];
            std::size_t run = shortest + random() % (longest - shortest + 1);
            std::size_t from = random() % (sizeof glyphs - 1 - run);
            line.append(glyphs + from, run);
        }
        if (random() % 500 == 0) line = "@CLS@" + line;
        line += ' ';
        total += line.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

void interpretLines(benchmark::State& state, std::size_t shortest, std::size_t longest) {
    const std::vector<std::string> lines = denseLines(shortest, longest);
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    TextScreen screen(25);
    screen.setWindow(1, 24);
    QuietLineHost host({1995, 2, 3, 9, 5, 33});
    Interpreter interpreter(screen, host, true);
    for (auto _ : state) {
        for (const std::string& line : lines) {
            interpreter.renderLine(line);
            screen.lineEnd();
        }
        benchmark::DoNotOptimize(screen.cell(1, 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
// A code about every 11 bytes: the figure the goal is set for.
void interpretDenseLines(benchmark::State& state) { interpretLines(state, 2, 12); }
// A code about every 7 bytes: a colour change every few cells.
void interpretDenserLines(benchmark::State& state) { interpretLines(state, 1, 4); }
BENCHMARK(interpretDenseLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(interpretDenserLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
