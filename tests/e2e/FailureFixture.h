// The tintshow executable under hostile input, faults and signals, on a
// pseudo-terminal read back by libvterm. Each test gets its own world-readable
// temporary directory with generated fixtures. Every wait is bounded and is a
// predicate over the screen; the child is killed when a test fails early.
// Rows and columns count from 1.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/terminal/PtySession.h"

// Where a session is when a test interrupts it.
enum class Stage { startPrompt, pausePrompt, endOfFilePrompt, scrolling };

class FailureTest : public ::testing::Test {
protected:
    static constexpr std::chrono::seconds timeout{30};
    // The unprivileged user that the access tests run the program as.
    static constexpr unsigned nobody = 65534;

    FailureTest();
    ~FailureTest() override;

    std::filesystem::path path(const std::string& name) const { return directory / name; }
    void writeBytes(const std::string& name, std::string_view bytes) const;
    // Lines "line 1" to "line count", each ended by CR LF.
    void writeNumberedLines(const std::string& name, int count) const;

    // Runs tintshow with the given command line in the fixture directory,
    // as `nobody` when asked (only when running as root).
    void start(const std::vector<std::string>& arguments, bool asNobody = false);
    // What the program wrote on standard error (a file, not the screen).
    std::string standardError() const;
    std::filesystem::path errorFile() const;
    // Whether this process can start a child that drops root for `nobody`;
    // always true when not running as root.
    static bool canRunAsNobody();

    bool waitForRowStart(int row, std::string_view text);
    bool waitForRowText(int row, std::string_view text);
    // Waits until any row of the text window shows text.
    bool waitForAnyRow(std::string_view text);
    // The message showMessage centres on the row: asserted by its column.
    ::testing::AssertionResult centredOnRow(int row, std::string_view text) const;
    std::string screenDump() const;

    // The way through the pager's prompts to the given one, for a two-file
    // session whose first file has more than 48 lines.
    void goTo(Stage stage);

    // Exit status 0 and the terminal as it was before the program: the same
    // modes byte for byte, a visible cursor in column 1, no scrolling region,
    // plain colours.
    void expectTerminalGivenBack();

    std::filesystem::path directory;
    // A file the program reads as its standard input (empty: the terminal).
    std::string standardInput;
    // COLORTERM for the program (empty: unset).
    std::string colourTerm;
    PtySession session;
};

// Writes the bytes to a new file readable by everybody.
void writeFileBytes(const std::filesystem::path& file, std::string_view bytes);

// The modes in the form `stty -g` prints, so that differences read plainly.
std::string modesText(const termios& modes);
