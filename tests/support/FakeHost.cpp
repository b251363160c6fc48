// The fake host for tests.
#include "tests/support/FakeHost.h"

void ScriptedKeyboard::press(const std::string& characters) {
    for (char c : characters) press(charKey(c));
}

bool ScriptedKeyboard::keyWaiting() { return !timed_.empty() && timed_.front().at <= clock_.now; }

Key ScriptedKeyboard::takeKey() {
    if (keyWaiting() || (answers_.empty() && !timed_.empty())) {
        Timed t = timed_.front();
        timed_.pop_front();
        if (clock_.now < t.at) clock_.now = t.at;
        ++taken_;
        return t.key;
    }
    if (answers_.empty()) throw ScriptEnded{};
    Key k = answers_.front();
    answers_.pop_front();
    ++taken_;
    return k;
}

FakeHost::FakeHost(int rows, bool colour) {
    installHost(rows, &presenter, &keyboard, &clock);
    host().showsColour = colour;
}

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
        text += hex[c.attr >> 4];
        text += hex[c.attr & 15];
        text += ' ';
    }
    return text;
}
