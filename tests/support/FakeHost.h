// A host for tests: the screen model with no terminal, the scripted keyboard
// and the stepping clock of the headless session, and a presenter that
// counts. Rows and columns count from 1.
#pragma once

#include <string>

#include "platform/host/Host.h"
#include "platform/host/RecordingPresenter.h"
#include "platform/host/ScriptedKeyboard.h"
#include "platform/host/SteppingClock.h"

using FakeClock = SteppingClock;

// A host of the fakes below, for the session of one test.
struct FakeHost {
    FakeClock clock;
    ScriptedKeyboard keyboard{clock};
    RecordingPresenter presenter;
    Host host;
    explicit FakeHost(int rows = 25, bool colour = true);
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;
    TextScreen& screen() { return host.screen; }
};

// The screen as text rows joined by newlines, trailing blanks kept, for
// golden comparisons; and one row's attributes as hex digits.
std::string screenText(const TextScreen& screen);
std::string rowAttributes(const TextScreen& screen, int row);
