// The line store against a std::vector<std::string> doing the same work:
// loading a 4,000-line display file and fetching every line; a million puts
// and gets with replacement; and the worst case of compaction, a store full
// of holes, in time per put. Prints the ratios at the end. The compared
// pairs run in repetitions, store and vector taking turns in random order,
// and are reported by their medians, so that a change in the machine's load
// falls on both.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "platform/host/HostFiles.h"
#include "viewer/Loader.h"
#include "viewer/ViewerSession.h"

namespace {
constexpr int fileLines = 4000;
constexpr int operations = 1000000;
constexpr int putGetStore = 2;
constexpr int holesStore = 3;

// A display file of 4,000 lines of 0 to 78 characters, some with trailing
// blanks, written once.
const std::string& displayFile() {
    static const std::string path = [] {
        char pattern[] = "/tmp/tintshow-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        std::string file = std::string(pattern) + "/BENCH.BBS";
        std::mt19937 random(11);
        std::ofstream out(file, std::ios::binary);
        for (int n = 0; n < fileLines; ++n) {
            std::string line(random() % 79, 'x');
            for (char& c : line) c = static_cast<char>(' ' + random() % 95);
            if (n % 5 == 0) line += "   ";
            out << line << "\r\n";
        }
        return file;
    }();
    return path;
}

void removeDisplayFile() { std::filesystem::remove_all(std::filesystem::path(displayFile()).parent_path()); }

// Texts of 0 to 120 bytes for the put and get runs.
const std::vector<std::string>& sampleTexts() {
    static const std::vector<std::string> texts = [] {
        std::mt19937 random(5);
        std::vector<std::string> made(997);
        for (std::string& text : made) text.assign(random() % 121, static_cast<char>('a' + random() % 26));
        return made;
    }();
    return texts;
}

void storeLoadAndFetch(benchmark::State& state) {
    Host host;
    auto session = std::make_unique<ViewerSession>(host);
    openLineStore(*session);
    session->currentFile = displayFile();
    for (auto _ : state) {
        loadDisplayFile(*session);
        for (int n = 1; n <= session->loader.lineCount; ++n) benchmark::DoNotOptimize(fetchLine(*session, n));
    }
}
// Repetitions of the compared pairs; the medians are reported.
void compared(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
}

BENCHMARK(storeLoadAndFetch)->Apply(compared);

// The same reads and line rules, the lines kept in a vector, and the same
// trimmed copy made for each fetch.
void vectorLoadAndFetch(benchmark::State& state) {
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        OpenFiles files;
        int handle = openForReading(files, displayFile());
        LineSplitter splitter;
        LineSink keep = [&lines](std::string_view line) { lines.emplace_back(line); };
        std::string block(65536, '\0');
        while (!splitter.fileEnded) {
            std::size_t got = readBytes(handle, block.data(), block.size());
            if (got == 0) break;
            splitDisplayBytes(splitter, std::string_view(block.data(), got), keep);
        }
        finishDisplayLines(splitter, keep);
        closeFile(files, handle);
        for (const std::string& line : lines) {
            std::string shown = line;
            shown.erase(shown.find_last_not_of(' ') + 1);
            shown.push_back(' ');
            benchmark::DoNotOptimize(shown);
        }
    }
}
BENCHMARK(vectorLoadAndFetch)->Apply(compared);

void storePutGet(benchmark::State& state) {
    auto table = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table;
    std::int32_t size = lineStoreBudget;
    int result = 0;
    storeControl(storeTable, openInDosMemory, putGetStore, size, fileLines, result);
    if (result != 0) state.SkipWithError("store not opened");
    const auto& texts = sampleTexts();
    std::string buffer(128, ' ');
    for (auto _ : state) {
        for (int i = 0; i < operations; ++i) {
            int element = i % fileLines + 1;
            putElement(storeTable, putGetStore, element, texts[static_cast<std::size_t>(i) % texts.size()], result);
            int copied = 0;
            getElement(storeTable, copied, putGetStore, element, buffer, result);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}
BENCHMARK(storePutGet)->Apply(compared);

void vectorPutGet(benchmark::State& state) {
    std::vector<std::string> elements(fileLines + 1);
    const auto& texts = sampleTexts();
    std::string buffer(128, ' ');
    for (auto _ : state) {
        for (int i = 0; i < operations; ++i) {
            std::string& element = elements[static_cast<std::size_t>(i % fileLines + 1)];
            element = texts[static_cast<std::size_t>(i) % texts.size()];
            std::size_t copied = std::min(element.size(), buffer.size());
            std::memcpy(buffer.data(), element.data(), copied);
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(copied), buffer.end(), ' ');
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}
BENCHMARK(vectorPutGet)->Apply(compared);

// Fills the viewer-sized store with 4,000 texts of 250 bytes (all 16 blocks
// nearly full), then empties every second one: every block is marked and
// half holes, yet none gains the 40,003 bytes that the put below needs.
void fillWithHoles(StoreTable& storeTable) {
    std::int32_t size = lineStoreBudget;
    int result = 0;
    storeControl(storeTable, openInDosMemory, holesStore, size, fileLines, result);
    const std::string text(250, 'h');
    for (int e = 1; e <= fileLines; ++e) putElement(storeTable, holesStore, e, text, result);
    for (int e = 1; e <= fileLines; e += 2) putElement(storeTable, holesStore, e, "", result);
}

const std::string& tooLargeForAnyBlock() {
    static const std::string text(40000, 'L');
    return text;
}

// Every block is compacted, half of each moved, and the put fails.
void compactStoreFullOfHoles(benchmark::State& state) {
    auto table = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillWithHoles(storeTable);
        state.ResumeTiming();
        putElement(storeTable, holesStore, 2, tooLargeForAnyBlock(), result);
    }
    if (result != 10) state.SkipWithError("the put did not fail as planned");
}
BENCHMARK(compactStoreFullOfHoles)->Unit(benchmark::kMicrosecond);

// After that, the marks stay, but no block has a hole since its compaction:
// a later put that finds no room has no block to compact.
void putWalkingMarkedBlocks(benchmark::State& state) {
    auto table = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table;
    fillWithHoles(storeTable);
    int result = 0;
    putElement(storeTable, holesStore, 2, tooLargeForAnyBlock(), result);
    for (auto _ : state) putElement(storeTable, holesStore, 4, tooLargeForAnyBlock(), result);
    if (result != 10) state.SkipWithError("the put did not fail as planned");
}
BENCHMARK(putWalkingMarkedBlocks)->Unit(benchmark::kMicrosecond);

// A put that finds room in the first block, for scale.
void putWithRoom(benchmark::State& state) {
    auto table = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table;
    std::int32_t size = lineStoreBudget;
    int result = 0;
    storeControl(storeTable, openInDosMemory, holesStore, size, fileLines, result);
    const std::string text(60, 'r');
    int i = 0;
    for (auto _ : state) putElement(storeTable, holesStore, i++ % 100 + 1, text, result);
}
BENCHMARK(putWithRoom)->Unit(benchmark::kMicrosecond);


void printRatio(std::map<std::string, double>& times, const char* what, const char* store, const char* vector) {
    if (!times.count(store) || !times.count(vector)) return;
    std::printf("%-40s store %9.3f ms  vector %9.3f ms  ratio %.2f\n", what, times[store], times[vector],
                times[store] / times[vector]);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    displayFile();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter.times, "load 4,000 lines and fetch each", "storeLoadAndFetch", "vectorLoadAndFetch");
    printRatio(reporter.times, "1,000,000 puts and gets, replacing", "storePutGet", "vectorPutGet");
    auto& t = reporter.times;
    if (t.count("compactStoreFullOfHoles") && t.count("putWalkingMarkedBlocks") && t.count("putWithRoom"))
        std::printf("per put: compacting a store full of holes %.1f us, walking marked blocks %.2f us, "
                    "with room %.3f us\n",
                    t["compactStoreFullOfHoles"], t["putWalkingMarkedBlocks"], t["putWithRoom"]);
    removeDisplayFile();
    benchmark::Shutdown();
    return 0;
}
