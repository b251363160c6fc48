// The modes that write (--export, --convert, the pipe mode) under inputs and
// outputs nobody chose: FIFOs, sockets, devices, directories, dangling links,
// the longest names, names full of control bytes or shaped like options, an
// output that is the input, a private input. Each run is bounded by a
// time-out; its status, its messages (never a control byte), what it wrote
// and what it left are checked.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "text/SafeText.h"
#include "tests/e2e/TestDirectory.h"

namespace fs = std::filesystem;

namespace {
constexpr int runSeconds = 5;
const std::string sample = "@1F@Hello@07@ there\r\n";

struct Outcome {
    int status = -1;  // 128 + the signal when killed
    bool timedOut = false;
    std::string out, err;
};

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int memoryFile(const char* name) { return static_cast<int>(::syscall(SYS_memfd_create, name, 0)); }

std::string readAll(int fd) {
    std::string bytes;
    ::lseek(fd, 0, SEEK_SET);
    char block[65536];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

// Runs the program in `directory` with standard input empty and standard
// output captured, or sent to `output` when given; killed past the time-out.
// With `counted`, standard output is a pipe whose bytes are only counted.
Outcome run(const fs::path& directory, const std::vector<std::string>& arguments, const char* output = nullptr,
            rlim_t addressSpace = 0, int seconds = runSeconds, std::uintmax_t* counted = nullptr) {
    int out = memoryFile("out");
    int err = memoryFile("err");
    int pipeFds[2] = {-1, -1};
    if (counted && ::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        int in = ::open("/dev/null", O_RDONLY);
        int target = counted ? pipeFds[1] : output ? ::open(output, O_WRONLY | O_NONBLOCK) : out;
        if (in < 0 || target < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(target, 1);
        ::dup2(err, 2);
        if (addressSpace != 0) {
            rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(TINTSHOW_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TINTSHOW_BINARY, argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    if (counted) {
        ::close(pipeFds[1]);
        *counted = 0;
        std::vector<char> block(1 << 16);
        pollfd readable{pipeFds[0], POLLIN, 0};
        while (::poll(&readable, 1, seconds * 1000) > 0) {
            ssize_t got = ::read(pipeFds[0], block.data(), block.size());
            if (got <= 0) break;
            *counted += static_cast<std::uintmax_t>(got);
        }
        ::close(pipeFds[0]);
    }
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended{pidfd, POLLIN, 0};
    if (::poll(&ended, 1, seconds * 1000) == 0) {
        outcome.timedOut = true;
        ::kill(child, SIGKILL);
    }
    ::close(pidfd);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readAll(out);
    outcome.err = readAll(err);
    return outcome;
}

// Every line is what safeText would make of it: no control byte, no C1.
::testing::AssertionResult showable(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (safeText(line) != line) return ::testing::AssertionFailure() << "a control byte in: " << safeText(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

class Hostile : public ::testing::Test {
public:
    Hostile() {
        directory = freshTestDirectory("hostile");
        fs::create_directory(directory / "out");
    }
    ~Hostile() override {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        std::ofstream(directory / name, std::ios::binary) << bytes;
        ::chmod((directory / name).c_str(), mode);
    }
    // The entries of a directory of the fixture, temporaries included.
    std::vector<std::string> entries(const std::string& name) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory / name)) names.push_back(entry.path().filename());
        return names;
    }
    bool temporaryLeft() const {
        for (const auto& entry : fs::recursive_directory_iterator(directory))
            if (entry.path().filename().string().starts_with(".tintshow-")) return true;
        return false;
    }
    fs::path directory;
};

enum class Mode { exporting, converting, piping };

const char* nameOf(Mode mode) {
    return mode == Mode::exporting ? "--export" : mode == Mode::converting ? "--convert" : "the pipe mode";
}

// One input for every mode: the arguments come from the mode and the name.
std::vector<std::string> argumentsFor(Mode mode, const std::string& name) {
    switch (mode) {
        case Mode::exporting: return {"--export=txt", "-o", "out", "--", name};
        case Mode::converting: return {"--convert", "--to=pipe", "-o", "out/OUT.TXT", "--", name};
        case Mode::piping: return {"--", name};
    }
    return {};
}

struct Row {
    const char* what;
    std::function<std::string(const Hostile&)> make;  // makes the input, gives its name
    bool shown;                                        // a display file: its output must be there
};

TEST_F(Hostile, EveryModeEndsOnEveryInputWithItsStatusAndAMessage) {
    auto named = [](std::string name) {
        return [name](const Hostile& h) {
            h.write(name, sample);
            return name;
        };
    };
    std::string longest(251, 'L');
    const Row rows[] = {
        {"a FIFO", [](const Hostile& h) { ::mkfifo((h.directory / "FIFO.BBS").c_str(), 0644); return std::string("FIFO.BBS"); }, false},
        {"a socket",
         [](const Hostile& h) {
             int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::string path = (h.directory / "SOCK.BBS").string();
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
             ::close(s);
             return std::string("SOCK.BBS");
         },
         false},
        {"a link to /dev/zero", [](const Hostile& h) { fs::create_symlink("/dev/zero", h.directory / "ZERO.BBS"); return std::string("ZERO.BBS"); }, false},
        {"a directory", [](const Hostile& h) { fs::create_directory(h.directory / "DIR.BBS"); return std::string("DIR.BBS"); }, false},
        {"a dangling link", [](const Hostile& h) { fs::create_symlink("nowhere", h.directory / "GONE.BBS"); return std::string("GONE.BBS"); }, false},
        {"a 255-byte name", named(longest + ".BBS"), true},
        {"a name like an option", named("-o.BBS"), true},
        {"a name like --help", named("--help.BBS"), true},
    };
    for (Mode mode : {Mode::exporting, Mode::converting, Mode::piping}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(nameOf(mode)) + " on " + row.what);
            fs::remove_all(directory);
            fs::create_directories(directory / "out");
            std::string name = row.make(*this);
            Outcome outcome = run(directory, argumentsFor(mode, name));
            EXPECT_FALSE(outcome.timedOut);
            EXPECT_EQ(outcome.status, row.shown ? 0 : 2) << outcome.err;
            EXPECT_TRUE(showable(outcome.err));
            if (!row.shown) {
                EXPECT_NE(outcome.err, "") << "a failure is said";
            }
            std::size_t written = mode == Mode::piping ? (outcome.out.empty() ? 0 : 1) : entries("out").size();
            EXPECT_EQ(written, row.shown ? 1u : 0u) << "only a display file gives an output";
            EXPECT_FALSE(temporaryLeft());
            if (row.shown && mode == Mode::piping) {
                EXPECT_NE(outcome.out.find("Hello"), std::string::npos);
            }
            if (row.shown && mode != Mode::piping) {
                for (const std::string& entry : entries("out")) EXPECT_LE(entry.size(), 255u);
            }
        }
    }
}

TEST_F(Hostile, AFullDeviceAsTheOutputIsStatusTwoNamingIt) {
    write("A.BBS", sample);
    Outcome piped = run(directory, {"A.BBS"}, "/dev/full");
    EXPECT_FALSE(piped.timedOut);
    EXPECT_EQ(piped.status, 2);
    EXPECT_NE(piped.err.find("No space left on device"), std::string::npos) << piped.err;
    Outcome converted = run(directory, {"--convert", "--to=pipe", "-o", "/dev/full", "A.BBS"});
    EXPECT_EQ(converted.status, 2);
    EXPECT_NE(converted.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << converted.err;
    Outcome converting = run(directory, {"--convert", "--to=pipe", "-o", "-", "A.BBS"}, "/dev/full");
    EXPECT_EQ(converting.status, 2);
    EXPECT_NE(converting.err.find("cannot write standard output: No space left on device"), std::string::npos)
        << converting.err;
    Outcome exported = run(directory, {"--export=txt", "-o", "/dev/full", "A.BBS"});
    EXPECT_FALSE(exported.timedOut);
    EXPECT_EQ(exported.status, 2);
    EXPECT_NE(exported.err.find("/dev/full"), std::string::npos) << exported.err;
    for (const Outcome& o : {piped, converted, converting, exported}) EXPECT_TRUE(showable(o.err));
    for (const char* option : {"--help", "--version"}) {
        Outcome told = run(directory, {option}, "/dev/full");
        EXPECT_EQ(told.status, 2) << option;
        EXPECT_EQ(told.err, "tintshow: cannot write standard output: No space left on device\n") << option;
    }
}

TEST_F(Hostile, AnOutputNeverReplacesItsInput) {
    write("A.BBS", sample);
    write("A-001.txt", "an input too\r\n");
    Outcome converted = run(directory, {"--convert", "--to=pipe", "-o", "A.BBS", "A.BBS"});
    EXPECT_EQ(converted.status, 2);
    EXPECT_EQ(converted.err, "tintshow: A.BBS is the input A.BBS; --convert never writes over its input\n");
    Outcome exported = run(directory, {"--export=txt", "--", "A.BBS", "A-001.txt"});
    EXPECT_EQ(exported.status, 2);
    EXPECT_NE(exported.err.find("it would replace"), std::string::npos) << exported.err;
    EXPECT_EQ(readBytes(directory / "A.BBS"), sample);
    EXPECT_EQ(readBytes(directory / "A-001.txt"), "an input too\r\n");
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(Hostile, APrivateInputGivesAPrivateOutput) {
    write("PRIV.BBS", sample, 0600);
    Outcome converted = run(directory, {"--convert", "--to=pipe", "-o", "out/PRIV.TXT", "PRIV.BBS"});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(fs::status(directory / "out/PRIV.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A name made of what drives a terminal (an OSC that sets the title, a CSI
// that clears the screen, BEL, a raw C1 CSI, the C1 CSI in UTF-8, bytes
// that are no UTF-8) sent through every message of the program: as a file
// that exists and one that does not, as a directory, as an option's value
// and as an option. No control byte reaches standard error or output.
TEST_F(Hostile, NoMessageSendsAControlByteOfAName) {
    const std::string bad = "\x1b]0;owned\x07\x1b[2J\x9b" "6n\xc2\x9b" "1m\xff";
    write(bad + ".BBS", sample);
    write(bad + ".TXT", "|15x\r\n");
    fs::create_directory(directory / (bad + ".DIR"));
    write("A.BBS", sample);
    const std::vector<std::vector<std::string>> lines = {
        {"--export=txt", "--", bad + ".BBS"},
        {"--export=txt", "--", bad + "*.BBS"},
        {"--export=txt", "-o", bad + ".BBS", "A.BBS"},
        {"--export=txt", "--", bad + ".DIR"},
        {"--export=" + bad},
        {"--export=png", "--9dot", "--scale=" + bad, "A.BBS"},
        {"--export=txt", "--max-pages=" + bad, "A.BBS"},
        {"--convert", "--to=" + bad, "A.BBS"},
        {"--convert", "--from=" + bad, "--to=pipe", "A.BBS"},
        {"--convert", "--to=pipe", "-o", "-", "--", bad + ".TXT"},
        {"--convert", "--to=pipe", "-o", "-", "--", bad + ".GONE"},
        {"--convert", "--to=pipe", "-o", "-", "--", bad + ".DIR"},
        {"--convert", "--to=pipe", "-o", bad + ".DIR/x/y", "A.BBS"},
        {"--convert", "--to=pipe", "-o", bad + ".BBS", "--", bad + ".BBS"},
        {"--dialect=" + bad, "A.BBS"},
        {"--baud=" + bad, "A.BBS"},
        {"--palette=" + bad, "A.BBS"},
        {"--watch", bad + ".BBS"},
        {"--watch", "A.BBS", bad},
        {"--watch", bad + "*"},
        {"--" + bad},
        {"-" + bad},
        {"--no-status", "--", bad + ".GONE"},
        {"--", bad + ".DIR"},
        {bad + ".GONE"},
        {"--9dot", bad},
    };
    for (const std::vector<std::string>& arguments : lines) {
        Outcome outcome = run(directory, arguments);
        std::string shown;
        for (const std::string& a : arguments) shown += safeText(a) + " ";
        EXPECT_FALSE(outcome.timedOut) << shown;
        EXPECT_NE(outcome.err, "") << shown;
        EXPECT_TRUE(showable(outcome.err)) << shown;
        // The pages and the raw bytes -o - asks for are the files' own codes.
        bool pages = arguments.front() == "--" || arguments.front() == "--no-status" || arguments.size() == 1 ||
                     std::find(arguments.begin(), arguments.end(), "-") != arguments.end();
        if (!pages) {
            EXPECT_TRUE(showable(outcome.out)) << shown;
        }
    }
}

// Pause and clear codes multiply a small file into many screens: each
// mode writes at most --max-pages of them a file, says so, and ends with 2.
TEST_F(Hostile, CodesThatMultiplyScreensAreCutAtTheLimit) {
    std::string pauses, clears;
    for (int line = 0; line < 40; ++line) pauses += std::string("@PAUSE@x@PAUSE@y") + "\r\n";
    for (int line = 0; line < 40; ++line) clears += std::string("@CLS@x@CLS@y") + "\r\n";
    write("PAUSES.BBS", pauses);
    write("CLEARS.BBS", clears);
    write("SHORT.BBS", sample);
    const std::string said = ": more than 20 screens; only the first 20 are written (--max-pages=N sets the limit)\n";
    Outcome exported = run(directory, {"--export=txt", "--max-pages=20", "-o", "out", "PAUSES.BBS"});
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.err, "tintshow: PAUSES.BBS" + said);
    EXPECT_EQ(entries("out").size(), 20u);
    Outcome whole = run(directory, {"--export=txt", "--whole", "--max-pages=20", "-o", "out", "CLEARS.BBS"});
    EXPECT_EQ(whole.status, 2);
    EXPECT_EQ(whole.err, "tintshow: CLEARS.BBS" + said);
    EXPECT_EQ(entries("out").size(), 40u);
    Outcome piped = run(directory, {"--no-status", "--max-pages=20", "PAUSES.BBS"});
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "tintshow: PAUSES.BBS" + said);
    Outcome unlimited = run(directory, {"--no-status", "--max-pages=1000", "PAUSES.BBS"});
    EXPECT_EQ(unlimited.status, 0) << unlimited.err;
    EXPECT_GT(unlimited.out.size(), piped.out.size());
    EXPECT_EQ(unlimited.out.substr(0, piped.out.size()), piped.out) << "the same screens, cut";
    Outcome under = run(directory, {"--export=txt", "--max-pages=1", "-o", "out", "SHORT.BBS"});
    EXPECT_EQ(under.status, 0) << "a file with no more screens than the limit is whole: " << under.err;
    Outcome wrong = run(directory, {"--export=txt", "--max-pages=0", "SHORT.BBS"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, "tintshow: --max-pages=0: the limit is a whole number of screens from 1\n");
}

// One file that cannot be read, held or written never stops the batch.
TEST_F(Hostile, OneBadFileNeverStopsAnExport) {
    std::string tooLong;
    for (int line = 0; line < 4001; ++line) tooLong += "x\r\n";
    write("A.BBS", tooLong);
    write("B.BBS", sample);
    write("C-001.txt", "an input\r\n");
    write("C.BBS", sample);
    write("D.BBS", sample, 0600);
    // A temporary of a run that was killed outright (its process is gone).
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    std::string stale = ".tintshow-" + std::to_string(gone) + "-AbCdEf.part";
    write(stale, "half");
    Outcome exported = run(directory, {"--export=txt", "--", "A.BBS", "B.BBS", "C.BBS", "C-001.txt", "D.BBS"});
    EXPECT_EQ(exported.status, 2);
    EXPECT_TRUE(showable(exported.err));
    EXPECT_NE(exported.err.find("tintshow: removed ./" + stale + ", left by a run that was killed\n"), std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("tintshow: not exported: A.BBS: more than 4,000 lines\n"), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("tintshow: not writing ./C-001.txt for C.BBS: it would replace C-001.txt, which this run reads\n"),
              std::string::npos)
        << exported.err;
    EXPECT_EQ(readBytes(directory / "C-001.txt"), "an input\r\n");
    for (const char* name : {"B-001.txt", "C-001-001.txt", "D-001.txt"}) EXPECT_TRUE(fs::exists(directory / name)) << name;
    EXPECT_EQ(fs::status(directory / "D-001.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "as private as its input";
    EXPECT_FALSE(temporaryLeft());
}

// A 512 MiB file converted in 64 MiB of address space: 96 MiB of lines,
// then, after a Ctrl-Z, 416 MiB of notes that are copied through. (Lines
// convert at about 100 MB/s, so 512 MiB of them would make this test take
// several seconds; both parts are larger than the limit, which the program
// with its libraries comes within 16 MiB of.)
TEST_F(Hostile, ConvertingAHugeFileNeedsMemoryForALineNotTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    std::string line = "@1F@A line of a display file, @0E@coloured@07@, and long enough to be one.\r\n";
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    std::string notes(1u << 20, 'n');
    std::size_t lineBlocks = 96, noteBlocks = 416;
    {
        std::ofstream big(directory / "BIG.BBS", std::ios::binary);
        for (std::size_t i = 0; i < lineBlocks; ++i) big.write(block.data(), static_cast<std::streamsize>(block.size()));
        big << '\x1a';
        for (std::size_t i = 0; i < noteBlocks; ++i) big.write(notes.data(), static_cast<std::streamsize>(notes.size()));
    }
    // To a pipe, so that no disk has to take the output.
    std::uintmax_t written = 0;
    Outcome converted = run(directory, {"--convert", "--to=pcboard", "-o", "-", "BIG.BBS"}, nullptr, rlim_t{64} << 20,
                            120, &written);
    std::uintmax_t size = fs::file_size(directory / "BIG.BBS");
    fs::remove(directory / "BIG.BBS");
    EXPECT_FALSE(converted.timedOut);
    EXPECT_EQ(converted.status, 0) << converted.err;
    // @1F@ becomes @X1F: the output is as long as the input.
    EXPECT_EQ(written, size);
    EXPECT_GE(size, std::uintmax_t{512} << 20);
}
}  // namespace
