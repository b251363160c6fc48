// Listing and sorting a directory of 10,000 entries, and one of 100,000
// names of mixed case, against ls on the same directories. Prints the times
// and the ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "files/FileList.h"
#include "files/KeyedSort.h"

// Builds two scratch directories, then times the viewer's own listing code and spawned ls
// processes on them under Google Benchmark. Each directory lives in a function-local static
// Fixture that hands out one path in two spellings: slashes for ls, backslashes for the listing
// code. main creates both before the benchmarks run, so that filling them is not timed. The
// reporter collects times under the benchmarks' function names, and main looks them up by those
// names for its summary.
extern char** environ;

namespace {
constexpr int entryCount = 10000;

// A scratch directory filled by `fill` with names, and the DOS pattern
// "*.*" for it; removed at the end of the run.
struct Fixture {
    std::string path;
    std::string dosPattern;
    explicit Fixture(void (*fill)(const std::string& directory)) {
        // A writable array, because mkdtemp puts the directory's real name over the six X's in
        // place.
        char pattern[] = "/tmp/tintshow-bench-XXXXXX";
        path = mkdtemp(pattern);
        fill(path);
        dosPattern = path;
        // Only the copy is changed: /tmp/tintshow-bench-ab12cd becomes
        // \tmp\tintshow-bench-ab12cd\*.*, while `path` keeps its slashes for ls and for the
        // removal.
        for (char& c : dosPattern)
            if (c == '/') c = '\\';
        dosPattern += "\\*.*";
    }
    ~Fixture() {
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Mostly 8.3 names with an extension, some long names and some without an
// extension, in no particular order.
void fillMixedShapes(const std::string& directory) {
    // The fixed seed gives the same names on every run.
    std::mt19937 random(42);
    for (int i = 0; i < entryCount; ++i) {
        char name[64];
        unsigned r = static_cast<unsigned>(random());
        // Of every ten names one is long, one has no extension and eight are 8.3. The index is
        // part of each name, so a repeated random value makes no duplicate: 12 gives a letter and
        // 000012.BBS, 13 a letter and 000013.bbs.
        if (i % 10 == 0)
            std::snprintf(name, sizeof name, "welcome_screen_%05u_%d.bbs", r % 100000, i);
        else if (i % 10 == 1)
            std::snprintf(name, sizeof name, "README%05d", i);
        else
            std::snprintf(name, sizeof name, "%c%06d.%s", 'a' + static_cast<int>(r % 26), i, i % 3 ? "bbs" : "BBS");
        std::ofstream(directory + "/" + name) << "x";
    }
}

Fixture& fixture() {
    // Made at the first call and destroyed after main returns, which is when the directory is
    // removed.
    static Fixture f(fillMixedShapes);
    return f;
}

constexpr int mixedCount = 100000;

// Names alternately upper and lower case, F000001.BBS, f000002.txt, ...:
// byte order and DOS order differ on every other name.
void fillMixedCase(const std::string& directory) {
    for (int i = 1; i <= mixedCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 2 ? "F%06d.BBS" : "f%06d.txt", i);
        int fd = ::open((directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

Fixture& mixedFixture() {
    static Fixture f(fillMixedCase);
    return f;
}

// Runs one ls to its end with its output discarded; error messages still reach the terminal.
void runLs(const std::vector<const char*>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    // The argument list must end in a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting makes an iteration cover the whole life of the process, its start included, and
        // leaves no zombie behind.
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The listing of one directory, search and sort, as the viewer builds it.
void timeListing(benchmark::State& state, const std::string& listed) {
    Host host;
    ListingSession session(host);
    for (auto _ : state) {
        buildFileList(session, listed);
        benchmark::DoNotOptimize(session.fileList.matchCount);
    }
    // Set after the loop, outside the timing; it shows how many names the last listing matched.
    state.counters["names"] = session.fileList.matchCount;
}

void listAndSort(benchmark::State& state) { timeListing(state, fixture().dosPattern); }
BENCHMARK(listAndSort)->Unit(benchmark::kMillisecond);

void sortOnly(benchmark::State& state) {
    Host host;
    ListingSession session(host);
    buildFileList(session, fixture().dosPattern);
    const FileListState& fileList = session.fileList;
    // A copy, so that shuffling leaves the session's own list as it was built.
    std::vector<std::string> names = fileList.list;
    std::mt19937 random(7);
    for (auto _ : state) {
        // The last round left the names sorted, so they are shuffled again with the clock stopped;
        // otherwise later rounds would time the sorting of sorted input.
        state.PauseTiming();
        std::shuffle(names.begin(), names.end(), random);
        state.ResumeTiming();
        keyedSort(names, static_cast<int>(names.size()) - 1, 1, fileList.entryWidth - 1);
    }
}
BENCHMARK(sortOnly)->Unit(benchmark::kMillisecond);

void lsNames(benchmark::State& state) {
    const char* dir = fixture().path.c_str();
    for (auto _ : state) runLs({"ls", dir});
}
BENCHMARK(lsNames)->Unit(benchmark::kMillisecond);

void lsLong(benchmark::State& state) {
    const char* dir = fixture().path.c_str();
    for (auto _ : state) runLs({"ls", "-l", dir});
}
BENCHMARK(lsLong)->Unit(benchmark::kMillisecond);

void listMixedCase(benchmark::State& state) { timeListing(state, mixedFixture().dosPattern); }
BENCHMARK(listMixedCase)->Unit(benchmark::kMillisecond);

void lsMixedCase(benchmark::State& state) {
    const char* dir = mixedFixture().path.c_str();
    for (auto _ : state) runLs({"ls", "-l", dir});
}
BENCHMARK(lsMixedCase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    mixedFixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ms = reporter.times;
    // A benchmark filter can leave some of these out; looking up a missing name with [] would add
    // it as 0 and spoil the ratios.
    if (ms.count("listAndSort") && ms.count("lsNames") && ms.count("lsLong")) {
        std::printf("\n%d entries: list and sort %.2f ms, ls %.2f ms, ls -l %.2f ms\n", entryCount, ms["listAndSort"],
                    ms["lsNames"], ms["lsLong"]);
        std::printf("ratio list and sort / ls    = %.2f\n", ms["listAndSort"] / ms["lsNames"]);
        std::printf("ratio list and sort / ls -l = %.2f\n", ms["listAndSort"] / ms["lsLong"]);
    }
    if (ms.count("listMixedCase") && ms.count("lsMixedCase")) {
        std::printf("%d mixed-case names: list and sort %.2f ms, ls -l %.2f ms, ratio %.2f\n", mixedCount,
                    ms["listMixedCase"], ms["lsMixedCase"], ms["listMixedCase"] / ms["lsMixedCase"]);
    }
    benchmark::Shutdown();
    return 0;
}
