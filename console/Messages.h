// The key wait, the message line, timed waits, tones, row blanking and the
// message colours that the prompts and the error exits share. Rows and
// columns count from 1.
#pragma once

#include <string>

#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"

struct ConsoleState {
    std::string messageText;
    std::string acceptedKeys;
    // Keys without a character that the next waitKey takes as one of the
    // accepted keys: pairs of a scan code and that key ("\x51C": PgDn as C).
    // Cleared with acceptedKeys.
    std::string scanAliases;
    bool escPressed = false;
    std::string lastKey;
    int screenRowLimit = 0;
    int adapterFlags = 0;
};

// What the console calls reach in one run: its host, its open files and
// the console's own state. The sessions of the layers above extend it.
struct ConsoleSession {
    explicit ConsoleSession(Host& runHost) : host(runHost) {}
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;
    Host& host;
    OpenFiles files;
    ConsoleState console;
};

// How a wait for a key ended: the key it took (as lastKey then holds it),
// or no key when the watched source ended the wait (a save of the file
// shown) or, for waitKeyFor, when the time ran out.
struct TakenKey {
    std::string key;
    bool woken = false;  // the watched source ended the wait
};

// Flushes typed-ahead keys, shows the cursor, waits for a key that passes
// `acceptedKeys` (any key when empty; Esc always) and leaves it in `lastKey`.
TakenKey waitKey(ConsoleSession& session);
// waitKey that gives up after about `seconds` seconds, counted in tenths on
// the host's clock: no key then, with `lastKey` empty.
TakenKey waitKeyFor(ConsoleSession& session, int seconds);
// What pollKey gives for wakeKey.
inline bool isWakeKey(const std::string& polled) {
    return polled.size() == 2 && polled[0] == '\0' && static_cast<unsigned char>(polled[1]) == wakeKey.scan;
}
// Prints `messageText` (cut to 76 characters) centred on the cursor's row.
void showMessage(ConsoleSession& session);
// About `seconds` seconds, counted in tenths; a key ends it and is dropped.
void timedWait(ConsoleSession& session, int seconds);
// A tone of about 0.11 s.
void playTone(ConsoleSession& session, int hertz);
// Blanks columns 2 to 78 of the rows, clamped to the screen.
void clearRows(ConsoleSession& session, int firstRow, int lastRow);
// Adapts the program's message colours to the screen and makes them current.
void setUiColours(ConsoleSession& session, int& foreground, int& background);
