// The scripted keyboard.
#include "platform/host/ScriptedKeyboard.h"

void ScriptedKeyboard::press(const std::string& characters) {
    for (char c : characters) press(charKey(c));
}

// Only the front entry is tested, so pressAt keys must be queued in time order: one for 5 s behind
// one for 9 s stays hidden until the other is taken.
bool ScriptedKeyboard::keyWaiting() { return !timed_.empty() && timed_.front().at <= clock_.now; }

bool ScriptedKeyboard::checkSource() {
    if (!source_) return false;
    if (source_->check()) return true;
    // Time must not move on to a due source while a key can still answer the read.
    if (!answers_.empty() || keyWaiting()) return false;
    for (int turn = 0; turn < 8; ++turn) {
        std::optional<std::chrono::nanoseconds> due = source_->due();
        if (!due) return false;
        if (clock_.now < *due) clock_.now = *due;
        if (source_->check()) return true;
    }
    return false;
}

Key ScriptedKeyboard::takeKey() {
    if (!keyWaiting() && onWait) onWait();
    if (checkSource()) return wakeKey;
    // Typed keys already due go before answers; later ones wait until the answers run out, then
    // pull the clock forward.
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
