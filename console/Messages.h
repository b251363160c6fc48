// The key wait, the message line, timed waits, tones, row blanking and the
// message colours that the prompts and the error exits share. Rows and
// columns count from 1.
#pragma once

#include <string>

struct ConsoleState {
    std::string messageText;
    std::string acceptedKeys;
    bool escPressed = false;
    std::string lastKey;
    int screenRowLimit = 0;
    int adapterFlags = 0;
};

extern ConsoleState console;

// Flushes typed-ahead keys, shows the cursor, waits for a key that passes
// `acceptedKeys` (any key when empty; Esc always) and leaves it in `lastKey`.
void waitKey();
// waitKey that gives up after about `seconds` seconds, counted in tenths on
// the host's clock: false then, with `lastKey` empty.
bool waitKeyFor(int seconds);
// Prints `messageText` (cut to 76 characters) centred on the cursor's row.
void showMessage();
// About `seconds` seconds, counted in tenths; a key ends it and is dropped.
void timedWait(int seconds);
// A tone of about 0.11 s.
void playTone(int hertz);
// Blanks columns 2 to 78 of the rows, clamped to the screen.
void clearRows(int firstRow, int lastRow);
// Adapts the program's message colours to the screen and makes them current.
void setUiColours(int& foreground, int& background);
