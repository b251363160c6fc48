// Presents 4,000 scrolled lines of coloured display-file text into a
// pseudo-terminal and prints the bytes written and the time taken as
// ratios against the same lines written once as plain ANSI text (colour
// sequences where the colour changes, UTF-8 glyphs, CR LF line ends).
// Not a test: run it by hand, figures vary with the machine.
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "screen/Cp437.h"
#include "platform/terminal/FrameDiff.h"
#include "platform/host/SystemClock.h"
#include "platform/terminal/TerminalPresenter.h"

namespace {

constexpr int lineCount = 4000;
constexpr int rows = 25;

// A run of text in one colour pair. The text holds code page 437 bytes, which plainAnsi turns into
// UTF-8 and presentLines hands to the screen as they are.
struct Segment {
    int fg, bg;
    std::string text;
};

// Line i of a display file: text with a few colour changes and box glyphs.
std::vector<Segment> lineOf(int i) {
    std::vector<Segment> line;
    line.push_back({7, 0, "\xba "});
    line.push_back({14, 1, "Message " + std::to_string(i)});
    line.push_back({7, 0, " from the sysop: "});
    line.push_back({10 + i % 6, 0, std::string(static_cast<std::size_t>(10 + i % 30), static_cast<char>('a' + i % 26))});
    line.push_back({7, 0, " \xb3 " + std::string(static_cast<std::size_t>(i % 20), '\xc4') + " \xba"});
    return line;
}

// Reads the pty's master side until told to stop; counts what arrives.
struct Drain {
    int fd;
    std::atomic<std::uint64_t> received{0};
    std::atomic<bool> stop{false};
    // Declared last because members are initialised in order: the thread starts run() at once, and
    // that uses `fd`, `received` and `stop`.
    std::thread thread;
    explicit Drain(int masterFd) : fd(masterFd), thread([this] { run(); }) {}
    void run() {
        char buffer[65536];
        // `stop` is looked at only between reads. A read that is already blocked needs one more
        // byte to arrive before the loop can end.
        while (!stop) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) received += static_cast<std::uint64_t>(n);
        }
    }
    // `total` counts from the start of the Drain, not from the last call.
    void waitFor(std::uint64_t total) {
        while (received < total) std::this_thread::yield();
    }
};

struct Result {
    std::uint64_t bytes;
    double seconds;
};

// Times `body` until its output has come out at the master side, not just until the last write
// returns. `body` must return exactly the bytes it wrote to the slave: with 1,000 received before
// and 500 written, the clock stops at 1,500, and a figure too high would wait for ever.
template <typename Body>
Result timed(Drain& drain, Body body) {
    std::uint64_t before = drain.received;
    auto start = std::chrono::steady_clock::now();
    std::uint64_t written = body();
    drain.waitFor(before + written);
    auto end = std::chrono::steady_clock::now();
    return {written, std::chrono::duration<double>(end - start).count()};
}

std::uint64_t writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data; the next one goes on from there. If 4 of 10
        // bytes are taken, the second call offers the remaining 6.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string plainAnsi() {
    std::string out = "\x1b[0m\x1b[2J\x1b[H";
    // No segment has colour -1, so the first one always sends its colours. They are then kept
    // across line ends: a line ends in 7 on 0 and the next begins so, which leaves four changes a
    // line.
    int fg = -1, bg = -1;
    for (int i = 0; i < lineCount; ++i) {
        for (const Segment& s : lineOf(i)) {
            if (s.fg != fg || s.bg != bg) {
                // Colours 8 to 15 use the bright codes from 90 up. Foreground 14 on background 1
                // gives 90 + ansiColour(6) and 40 + ansiColour(1).
                out += "\x1b[" + std::to_string(s.fg < 8 ? 30 + ansiColour(s.fg) : 90 + ansiColour(s.fg - 8)) + ";" +
                       std::to_string(40 + ansiColour(s.bg)) + "m";
                fg = s.fg;
                bg = s.bg;
            }
            // The cast keeps bytes such as 0xBA from turning negative where char is signed.
            for (char c : s.text) out += cp437Glyph(static_cast<std::uint8_t>(c));
        }
        out += "\r\n";
    }
    return out;
}

// Scrolls the lines through a fresh screen, presenting after each one, and returns the bytes this
// call added, as timed() needs.
std::uint64_t presentLines(TerminalPresenter& presenter, bool repaintEveryTime) {
    TextScreen screen(rows);
    screen.moveTo(rows, 1);
    screen.setColour(15, 4);
    screen.write(" Status row: benchmark                                                   ");
    // Set only after the status text is written, so that the lines scroll in rows 1 to 24 and row
    // 25 stays as it is.
    screen.setWindow(1, rows - 1);
    std::uint64_t before = presenter.bytesWritten();
    for (int i = 0; i < lineCount; ++i) {
        for (const Segment& s : lineOf(i)) {
            screen.setColour(s.fg, s.bg);
            screen.write(s.text);
        }
        screen.lineEnd();
        // Reporting a resize, though the size is the same, makes the next present repaint in full.
        if (repaintEveryTime) presenter.resized(TerminalSize{rows, screenColumns});
        presenter.present(screen);
    }
    return presenter.bytesWritten() - before;
}

}  // namespace

int main() {
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = screenColumns;
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
        std::perror("openpty");
        return 1;
    }
    // Raw mode turns output processing off. Otherwise the terminal driver could send a line feed
    // on as CR LF, and the drain would count more bytes than were written, upsetting the wait in
    // timed().
    termios raw{};
    ::tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    // Has to be reading before the first large write: a pseudo-terminal buffers little, and the
    // writer would block with nobody at the master side.
    Drain drain(master);

    SystemClock clock;
    TerminalCapabilities caps{ColourDepth::sixteen, false, true};
    // Built outside the timed call, so that the base time covers writing alone.
    std::string plain = plainAnsi();
    Result base = timed(drain, [&] { return writeAll(slave, plain); });
    TerminalPresenter presenter(slave, caps, TerminalSize{rows, screenColumns}, clock);
    Result diff = timed(drain, [&] { return presentLines(presenter, false); });
    TerminalPresenter repainter(slave, caps, TerminalSize{rows, screenColumns}, clock);
    Result full = timed(drain, [&] { return presentLines(repainter, true); });

    std::printf("%d scrolled lines, %dx%d terminal, present after every line\n", lineCount, screenColumns, rows);
    std::printf("%-36s %12s %10s %8s %8s\n", "", "bytes", "seconds", "bytes/x", "time/x");
    // Both ratios are taken against `base`, whose own row therefore shows 1.00 twice. A run of
    // 3,000,000 bytes against a base of 2,000,000 shows 1.50.
    auto row = [&](const char* name, const Result& r) {
        std::printf("%-36s %12llu %10.4f %8.2f %8.2f\n", name, static_cast<unsigned long long>(r.bytes), r.seconds,
                    static_cast<double>(r.bytes) / static_cast<double>(base.bytes), r.seconds / base.seconds);
    };
    row("plain ANSI text, written once (x)", base);
    row("presenter (diff + scrolling region)", diff);
    row("presenter, full repaint every line", full);

    // The order matters. The newline wakes a blocked read, and the loop then finds `stop` set;
    // sent first, it could be read before the flag was set, leaving the thread blocked again. The
    // join must come before `drain` is destroyed, since destroying a running std::thread ends the
    // program.
    drain.stop = true;
    writeAll(slave, "\n");
    drain.thread.join();
    return 0;
}
