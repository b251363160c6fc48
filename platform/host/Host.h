// The stand-ins for the PC's BIOS and DOS services that the program's own
// code calls: the text screen and its presenter, the keyboard, the clocks.
// A backend sits behind each small interface; the terminal session fills a
// Host with the terminal ones, the headless session and tests with fakes
// (tests/support/FakeHost.h). Each run has its own Host, held by its
// session. Screen positions are rows and columns from 1.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/ArtScreen.h"
#include "screen/TextScreen.h"

// A key as the PC keyboard service gives it: the character code (0 for keys
// without a character) and the scan code.
struct Key {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
    bool operator==(const Key&) const = default;
};

struct LocalDateTime {
    int year = 1995, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // A new state of the screen is ready. The presenter may hold it back
    // until its next frame is due; states in between need never be shown.
    virtual void present(const TextScreen& screen) = 0;
    // The program is about to wait (for a key, a delay, a tone) or end: the
    // terminal must show the screen exactly as it is now. A presenter that
    // shows every state it is given holds nothing back and has nothing to do.
    virtual void flush(const TextScreen&) {}
    // Background colours 8-F shown bright instead of blinking (a file's own
    // record may ask for it); a presenter that cannot tell them apart
    // ignores it and keeps blink.
    virtual void setBrightBackgrounds(bool) {}
    virtual bool brightBackgrounds() const { return false; }
    // While `frames` is not null the terminal shows the frame it makes for
    // the terminal's size in place of the text screen, asking for a new one
    // whenever that size changes; the caller keeps it alive and calls again
    // after each change of its own. Null gives the text screen back. A
    // presenter that cannot show art ignores it.
    virtual void showArt(ArtFrames* /*frames*/) {}
    virtual bool showsArt() const { return false; }
    virtual void bell() = 0;
    // A tone of the given pitch for the given time; returns when it is over.
    virtual void tone(int hertz, std::chrono::milliseconds length) = 0;
};

// Something besides the keys that a wait for a key also watches (a file
// being edited): its descriptor is polled beside the keyboard, and its
// check runs whenever the wait wakes and once the due time has come. A
// check that says the wait is over makes the keyboard give wakeKey.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    virtual int fd() const = 0;  // -1: none
    // The monotonic time by which the check must run even without input.
    virtual std::optional<std::chrono::nanoseconds> due() const = 0;
    // True when the wait must end now.
    virtual bool check() = 0;
};

// Not a key of the PC keyboard: what a wait gets when the watched source
// ended it.
constexpr Key wakeKey{0, 0xFF};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for keys watch this source too; nullptr for none.
    void alsoWatch(WaitSource* source) { source_ = source; }
    // True when a key is waiting; never blocks.
    virtual bool keyWaiting() = 0;
    // Takes the next key, waiting for one when none is waiting.
    virtual Key takeKey() = 0;
    // Drops every key waiting, and anything held that could still become a
    // key (the start of a key sequence); never blocks.
    virtual void discardWaiting() {
        while (keyWaiting()) takeKey();
    }
    // A wait for a key that gives up after a while begins with no key
    // waiting; it goes on by polling. Returns at once.
    virtual void timedWaitBegins() {}

protected:
    WaitSource* source_ = nullptr;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::nanoseconds monotonic() = 0;
    virtual LocalDateTime localNow() = 0;
    virtual void sleepFor(std::chrono::nanoseconds length) = 0;
};

struct Host {
    explicit Host(int rows = 25, Presenter* p = nullptr, Keyboard* k = nullptr, Clock* c = nullptr)
        : screen(rows), presenter(p), keyboard(k), clock(c) {}
    TextScreen screen;
    Presenter* presenter = nullptr;
    Keyboard* keyboard = nullptr;
    Clock* clock = nullptr;
    // What the terminal can show: its width, and whether it shows colours.
    int columns = screenColumns;
    bool showsColour = true;
};

// The console model, as the program's own code uses it.
namespace pc {
inline TextScreen& screen(Host& host) { return host.screen; }
inline void moveTo(Host& host, int row, int column) { host.screen.moveTo(row, column); }
inline void moveToRow(Host& host, int row) { host.screen.moveToRow(row); }
inline void setColour(Host& host, int foreground, int background) { host.screen.setColour(foreground, background); }
inline void print(Host& host, std::string_view text) { host.screen.write(text); }
inline void lineEnd(Host& host) { host.screen.lineEnd(); }
inline void setTextWindow(Host& host, int top, int bottom) { host.screen.setWindow(top, bottom); }
inline void resetTextWindow(Host& host) { host.screen.resetWindow(); }
inline void clearTextWindow(Host& host) { host.screen.clearWindow(); }
inline void clearScreen(Host& host) { host.screen.clearScreen(); }
inline void showCursor(Host& host, bool visible) { host.screen.showCursor(visible); }
// The screen may be shown (the presenter paces it); showNow shows it at
// once, before a wait.
void present(Host& host);
void showNow(Host& host);
// Bright backgrounds instead of blink, on the presenter of the run.
void setBrightBackgrounds(Host& host, bool on);
bool brightBackgrounds(const Host& host);
// Frames of art shown in place of the screen from the next presentation on
// (null: the screen again).
void showArt(Host& host, ArtFrames* frames);
// Whether the run's presenter can show art in place of the screen (a
// terminal can; a headless run shows art through its pages).
bool showsArt(const Host& host);
void bell(Host& host);
void tone(Host& host, int hertz, std::chrono::milliseconds length);
// Keyboard: keyWaiting never blocks; takeKey shows the screen, then waits.
bool keyWaiting(Host& host);
Key takeKey(Host& host);
std::chrono::nanoseconds monotonic(Host& host);
LocalDateTime localNow(Host& host);
// Shows the screen, then waits.
void sleepFor(Host& host, std::chrono::nanoseconds length);
}  // namespace pc
