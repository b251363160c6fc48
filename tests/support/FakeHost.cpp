// The fake host for tests.
#include "tests/support/FakeHost.h"

// Wires a host to the fake devices and turns a screen's text and attributes into strings that
// tests can compare.
FakeHost::FakeHost(int rows, bool colour) : host(rows, &presenter, &keyboard, &clock) { host.showsColour = colour; }

std::string screenText(const TextScreen& screen) {
    std::string text;
    for (int r = 1; r <= screen.rows(); ++r) {
        text += screen.rowText(r);
        text += '\n';
    }
    return text;
}

std::string rowAttributes(const TextScreen& screen, int row) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const Cell& c : screen.row(row).cells) {
        // High half first: attribute 0x1E adds "1E ", so each cell takes three characters.
        text += hex[c.attr >> 4];
        text += hex[c.attr & 15];
        text += ' ';
    }
    return text;
}
