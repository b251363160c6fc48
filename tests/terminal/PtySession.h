// A child process on a pseudo-terminal whose output is read back through a
// terminal emulator (VirtualTerminal). Tests spawn a program, send it key
// bytes, wait on a predicate over the screen (never a fixed sleep) and look
// at its cells, its exit status and the terminal modes it left behind.
// Rows and columns count from 1.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/VirtualTerminal.h"

class PtySession {
public:
    static constexpr std::chrono::seconds defaultTimeout{20};

    PtySession() = default;
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Starts argv[0] (searched in PATH) on a new terminal of the given size.
    // env entries are set (an empty value unsets the variable); TERM
    // defaults to xterm-256color. stdin, stdout and stderr are the terminal.
    void spawn(const std::vector<std::string>& argv, int rows = 25, int columns = 80,
               const std::map<std::string, std::string>& env = {}, const std::string& cwd = {});

    void send(std::string_view bytes);
    // Sends a signal to the child.
    void signal(int signalNumber);
    // Closes the terminal's master side: the child sees a hang-up.
    void hangUp();
    // Changes the terminal's size; the child gets SIGWINCH.
    void resize(int rows, int columns);

    // Reads the child's output until predicate holds; false on timeout.
    bool waitFor(const std::function<bool(const PtySession&)>& predicate,
                 std::chrono::milliseconds timeout = defaultTimeout);
    bool waitForText(int row, const std::string& text, std::chrono::milliseconds timeout = defaultTimeout);
    // Reads all output until the child has exited; false on timeout.
    bool waitForExit(std::chrono::milliseconds timeout = defaultTimeout);

    // The exit status once the child has exited normally.
    std::optional<int> exitStatus() const { return exitStatus_; }
    bool exited() const { return exited_; }
    // The signal that ended the child, 0 when none did.
    int exitSignal() const { return exitSignal_; }
    // The child's process id, -1 before spawn.
    pid_t pid() const { return child_; }

    const VirtualTerminal& terminal() const { return *terminal_; }
    VirtualTerminal& terminal() { return *terminal_; }
    ScreenCell cellAt(int row, int column) const { return terminal_->cellAt(row, column); }
    std::string rowText(int row) const { return terminal_->rowText(row); }
    // Everything the child wrote.
    const std::string& output() const { return output_; }

    // The terminal modes when the child started, and now.
    const termios& modesAtSpawn() const { return modesAtSpawn_; }
    termios modesNow() const;

private:
    // Reads what is there, waiting up to timeout for the first bytes.
    bool pump(std::chrono::milliseconds timeout);
    void reap();

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    bool exited_ = false;
    std::optional<int> exitStatus_;
    int exitSignal_ = 0;
    std::unique_ptr<VirtualTerminal> terminal_;
    std::string output_;
    termios modesAtSpawn_{};
};

// True when the two sets of terminal modes agree in everything a program
// could have changed.
bool sameModes(const termios& a, const termios& b);
