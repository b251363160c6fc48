// The scripted keyboard.
#include "platform/host/ScriptedKeyboard.h"

void ScriptedKeyboard::press(const std::string& characters) {
    for (char c : characters) press(charKey(c));
}

bool ScriptedKeyboard::keyWaiting() { return !timed_.empty() && timed_.front().at <= clock_.now; }

Key ScriptedKeyboard::takeKey() {
    // onWait may press more keys or move the clock, so the waiting key is looked for again below.
    if (!keyWaiting() && onWait) onWait();
    // A timed key that is due goes before the answers; one not yet due is taken only when no
    // answers are left.
    if (keyWaiting() || (answers_.empty() && !timed_.empty())) {
        Timed t = timed_.front();
        timed_.pop_front();
        if (clock_.now < t.at) clock_.now = t.at;
        ++taken_;
        return t.key;
    }
    if (answers_.empty()) {
        if (!otherwise) throw ScriptEnded{};
        ++taken_;
        return *otherwise;
    }
    Key k = answers_.front();
    answers_.pop_front();
    ++taken_;
    return k;
}
