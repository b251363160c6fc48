// The frame-diff renderer: plain ECMA-48 output, no terminfo.
#include "platform/terminal/FrameDiff.h"

#include <algorithm>
#include <array>

#include "screen/Cp437.h"

namespace {

// PC colour order: black, blue, green, cyan, red, magenta, brown, white.
constexpr std::array<int, 8> pcToAnsi = {
    0, 4, 2, 6, 1, 5, 3, 7,  // PC 0-7 -> ANSI
};

bool looksSame(const Cell& a, const Cell& b) {
    if (cp437IsBlank(a.ch) && cp437IsBlank(b.ch)) {
        return attributeBackground(a.attr) == attributeBackground(b.attr);
    }
    return a == b;
}

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

class FrameWriter {
public:
    FrameWriter(ShownFrame& shown, const TerminalCapabilities& caps, std::string& out)
        : s_(shown), caps_(caps), out_(out) {}

    void csi(int n, char final) {
        out_ += "\x1b[";
        if (n != 1) appendNumber(out_, n);
        out_ += final;
    }

    int regionBottom() const { return s_.regionTop ? s_.regionBottom : s_.size.rows; }

    void moveTo(int r, int c) {
        if (s_.cursorRow == r && s_.cursorColumn == c) return;
        if (s_.cursorRow == r && s_.cursorColumn != 0 && c > s_.cursorColumn) {
            if (!rewriteGap(r, c)) csi(c - s_.cursorColumn, 'C');
        } else if (s_.cursorRow == r && c == 1) {
            out_ += '\r';
        } else if (c == 1 && r == s_.cursorRow + 1 && s_.cursorRow != regionBottom()) {
            out_ += "\r\n";
        } else if (s_.cursorColumn == c && s_.regionTop == 0) {
            if (r < s_.cursorRow) csi(s_.cursorRow - r, 'A');
            else csi(r - s_.cursorRow, 'B');
        } else {
            out_ += "\x1b[";
            if (r != 1 || c != 1) appendNumber(out_, r);
            if (c != 1) {
                out_ += ';';
                appendNumber(out_, c);
            }
            out_ += 'H';
        }
        s_.cursorRow = r;
        s_.cursorColumn = c;
    }

    // Skipping a few unchanged cells is cheaper by writing them again when
    // they are plain ASCII already drawn with the current pen.
    bool rewriteGap(int r, int c) {
        int from = s_.cursorColumn;
        if (c - from > 3 || !s_.pen || !s_.rowKnown[r - 1] || from > screenColumns) return false;
        const Row& row = s_.rows[r - 1];
        for (int k = from; k < c; ++k) {
            const Cell& cell = row.cells[k - 1];
            if (cell.ch < 0x20 || cell.ch >= 0x7F || cell.attr != *s_.pen) return false;
        }
        for (int k = from; k < c; ++k) out_ += static_cast<char>(row.cells[k - 1].ch);
        return true;
    }

    void setPen(std::uint8_t want) {
        if (s_.pen && *s_.pen == want) return;
        std::string params;
        auto add = [&params](int n) {
            if (!params.empty()) params += ';';
            appendNumber(params, n);
        };
        std::optional<std::uint8_t> old = s_.pen;
        int fg = attributeForeground(want), bg = attributeBackground(want);
        bool blink = attributeBlinks(want);
        if (!old) add(0);
        switch (caps_.colours) {
        case ColourDepth::sixteen:
            if (!old || attributeForeground(*old) != fg) add(fg < 8 ? 30 + ansiColour(fg) : 90 + ansiColour(fg - 8));
            if (!old || attributeBackground(*old) != bg) add(40 + ansiColour(bg));
            break;
        case ColourDepth::eight:
            if (old ? (attributeForeground(*old) >= 8) != (fg >= 8) : fg >= 8) add(fg >= 8 ? 1 : 22);
            if (!old || (attributeForeground(*old) & 7) != (fg & 7)) add(30 + ansiColour(fg & 7));
            if (!old || attributeBackground(*old) != bg) add(40 + ansiColour(bg));
            break;
        case ColourDepth::none:
            if (old ? (attributeBackground(*old) == 7) != (bg == 7) : bg == 7) add(bg == 7 ? 7 : 27);
            if (old ? (attributeForeground(*old) >= 8) != (fg >= 8) : fg >= 8) add(fg >= 8 ? 1 : 22);
            break;
        }
        if (old ? attributeBlinks(*old) != blink : blink) add(blink ? 5 : 25);
        s_.pen = want;
        if (params.empty()) return;
        out_ += "\x1b[";
        out_ += params;
        out_ += 'm';
    }

    void drawCell(int r, int c, const Cell& want) {
        moveTo(r, c);
        if (cp437IsBlank(want.ch) && s_.pen) {
            // A blank shows only its background: keep the pen's foreground.
            setPen(static_cast<std::uint8_t>((*s_.pen & ~0x70) | (want.attr & 0x70)));
        } else {
            setPen(want.attr);
        }
        out_ += cp437Glyph(want.ch);
        s_.rows[r - 1].cells[c - 1] = Cell{want.ch, *s_.pen};
        s_.cursorColumn = c == s_.size.columns ? 0 : c + 1;
    }

    void setRegion(int top, int bottom) {
        if (top == 1 && bottom == s_.size.rows) {
            if (s_.regionTop == 0) return;
            out_ += "\x1b[r";
            s_.regionTop = s_.regionBottom = 0;
        } else {
            if (s_.regionTop == top && s_.regionBottom == bottom) return;
            out_ += "\x1b[";
            appendNumber(out_, top);
            out_ += ';';
            appendNumber(out_, bottom);
            out_ += 'r';
            s_.regionTop = top;
            s_.regionBottom = bottom;
        }
        // DECSTBM homes the cursor.
        s_.cursorRow = 1;
        s_.cursorColumn = 1;
    }

    // Scrolls the window up by n lines on the terminal and in the shown frame.
    void scrollWindow(int top, int bottom, int n) {
        setRegion(top, bottom);
        if (s_.cursorRow != bottom) moveTo(bottom, 1);
        out_.append(static_cast<std::size_t>(n), '\n');
        // The terminal may turn LF into CR LF (ONLCR): the column is not known.
        s_.cursorColumn = 0;
        auto first = s_.rows.begin() + (top - 1);
        std::rotate(first, first + n, s_.rows.begin() + bottom);
        auto firstKnown = s_.rowKnown.begin() + (top - 1);
        std::rotate(firstKnown, firstKnown + n, s_.rowKnown.begin() + bottom);
        bool filled = caps_.erasesWithColour && s_.pen.has_value();
        for (int r = bottom - n + 1; r <= bottom; ++r) {
            if (filled) s_.rows[r - 1].cells.fill(Cell{' ', *s_.pen});
            s_.rowKnown[r - 1] = filled;
        }
    }

private:
    ShownFrame& s_;
    const TerminalCapabilities& caps_;
    std::string& out_;
};

}  // namespace

int ansiColour(int pcColour) { return pcToAnsi[pcColour & 7]; }

std::uint8_t renderedAttribute(std::uint8_t attr, ColourDepth colours) {
    if (colours != ColourDepth::none) return attr;
    int fg = attributeForeground(attr) >= 8 ? 15 : 7;
    int bg = attributeBackground(attr) == 7 ? 7 : 0;
    return static_cast<std::uint8_t>(fg | (bg << 4) | (attr & 0x80));
}

FrameUpdate renderFrame(const std::optional<ShownFrame>& previous, const TextScreen& next,
                        const TerminalCapabilities& caps, TerminalSize size) {
    FrameUpdate update;
    ShownFrame& s = update.shown;
    std::string& out = update.bytes;
    bool whole = !previous || previous->size != size ||
                 previous->rows.size() != static_cast<std::size_t>(next.rows());
    if (whole) {
        s = ShownFrame{};
        s.size = size;
        s.rows.assign(static_cast<std::size_t>(next.rows()), Row{});
        s.rowKnown.assign(static_cast<std::size_t>(next.rows()), false);
        out += "\x1b[r\x1b[0m\x1b[2J";
    } else {
        s = *previous;
    }
    FrameWriter w(s, caps, out);

    int top = next.windowTop(), bottom = next.windowBottom();
    bool fits = size.rows >= next.rows() && size.columns >= screenColumns;
    if (!whole && fits && next.scrollCount() > s.scrollCount && top == s.windowTop &&
        bottom == s.windowBottom) {
        std::uint64_t n = next.scrollCount() - s.scrollCount;
        if (n < static_cast<std::uint64_t>(bottom - top + 1)) w.scrollWindow(top, bottom, static_cast<int>(n));
    }
    s.windowTop = top;
    s.windowBottom = bottom;
    s.scrollCount = next.scrollCount();

    bool visible = next.cursorVisible();
    if (!visible && s.cursorVisible != false) out += "\x1b[?25l";

    int lastRow = std::min(next.rows(), size.rows);
    int lastColumn = std::min(screenColumns, size.columns);
    for (int r = 1; r <= lastRow; ++r) {
        const Row& want = next.row(r);
        bool known = s.rowKnown[r - 1];
        for (int c = 1; c <= lastColumn; ++c) {
            Cell cell{want.cells[c - 1].ch, renderedAttribute(want.cells[c - 1].attr, caps.colours)};
            if (known && looksSame(s.rows[r - 1].cells[c - 1], cell)) continue;
            w.drawCell(r, c, cell);
        }
        s.rowKnown[r - 1] = true;
    }

    if (visible) {
        w.moveTo(std::min(next.cursorRow(), size.rows), std::min(next.cursorColumn(), size.columns));
        if (s.cursorVisible != true) out += "\x1b[?25h";
    }
    s.cursorVisible = visible;
    return update;
}
