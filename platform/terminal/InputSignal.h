// Notice of terminal input without a system call: SIGIO, asked for on an
// open description of the terminal of the program's own (so the shell's
// never carries the flag), raises a flag that the keyboard looks at after
// each line. Only when the flag is up does the keyboard read the terminal.
#pragma once

class InputSignal {
public:
    // Asks for SIGIO on the terminal behind fd. When that cannot be had,
    // input may always be waiting and the keyboard reads every time.
    explicit InputSignal(int terminalFd);
    ~InputSignal();
    InputSignal(const InputSignal&) = delete;
    InputSignal& operator=(const InputSignal&) = delete;

    bool armed() const { return fd_ >= 0; }
    // True when input may have arrived since the last takeNotice.
    bool inputMayBeWaiting() const;
    // Lowers the flag; called just before the terminal is read, so input
    // that arrives after the read raises it again.
    void takeNotice();
    // Raises it again (the read left input behind).
    void renotice();

private:
    int fd_ = -1;
};
