// A terminal emulator in memory (libvterm): bytes in, screen cells out.
// Tests feed it a presenter's output, or a child process's output through
// a pseudo-terminal (PtySession). Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;
struct VTermState;

struct ScreenCell {
    char32_t glyph = U' ';  // an erased cell reads as a blank
    int fg = -1;            // ANSI colour index 0-15, -1 for the default colour, -2 for RGB
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    std::uint32_t fgRgb = 0;  // 0xRRGGBB when the colour was given as RGB
    std::uint32_t bgRgb = 0;
};

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void write(std::string_view bytes);
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    ScreenCell cellAt(int row, int column) const;
    std::u32string rowGlyphs(int row) const;
    // The row as UTF-8, trailing blanks kept.
    std::string rowText(int row) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }

    // Things a display file must never make the terminal do.
    int bells() const { return bells_; }
    int titleChanges() const { return titleChanges_; }
    int unrecognisedSequences() const { return unrecognised_; }

    // Callbacks from libvterm.
    void noteBell() { ++bells_; }
    void noteProperty(int prop, int boolean);
    void noteUnrecognised() { ++unrecognised_; }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    VTermState* state_;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    int bells_ = 0;
    int titleChanges_ = 0;
    int unrecognised_ = 0;
    std::string heldBack_;
};

// The PC colour (0-7) of an ANSI colour index (0-7).
int pcColourOfAnsi(int ansi);
