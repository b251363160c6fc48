// The frame-diff renderer: plain ECMA-48 output (with the 24-bit colour
// sequences of ITU T.416 for the VGA palette), no terminfo.
#include "platform/terminal/FrameDiff.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/Cp437.h"

namespace {

// PC colour order: black, blue, green, cyan, red, magenta, brown, white.
constexpr std::array<int, 8> pcToAnsi = {
    0, 4, 2, 6, 1, 5, 3, 7,  // PC 0-7 -> ANSI
};

// The bits of an attribute a blank cell shows: its background, which takes
// in bit 7 when that bit means a bright background.
std::uint8_t blankLook(const FrameOptions& options) { return options.brightBackgrounds ? 0xF0 : 0x70; }

// Two blanks are equal when their backgrounds are, whatever their foregrounds: with mask 0x70,
// blanks in 0x17 and 0x1E both reduce to 0x10 and need no redraw. With mask 0xF0, 0x17 and 0x97
// differ.
bool looksSame(const Cell& a, const Cell& b, std::uint8_t blankBits) {
    if (cp437IsBlank(a.ch) && cp437IsBlank(b.ch)) return (a.attr & blankBits) == (b.attr & blankBits);
    return a == b;
}

// The same with the exact colours of both; a blank shows only its background.
bool looksSame(const Cell& a, CellRgb aRgb, const Cell& b, CellRgb bRgb, std::uint8_t blankBits) {
    if (!looksSame(a, b, blankBits)) return false;
    if (cp437IsBlank(a.ch) && cp437IsBlank(b.ch)) return aRgb.background == bRgb.background;
    return aRgb == bRgb;
}

bool showsExactColours(const TerminalCapabilities& caps) {
    return caps.colours != ColourDepth::none && (caps.directColour || caps.indexedColour);
}

// A row without exact colours reads as CellRgb{} in each cell, where a zero side means that the
// attribute's own colour applies. Columns count from 1.
CellRgb rgbIn(const std::optional<RowRgb>& row, int c) { return row ? row->cells[static_cast<std::size_t>(c - 1)] : CellRgb{}; }

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// The SGR state that shows one attribute, part by part, so that only the
// parts that change are sent.
struct Pen {
    bool reverse = false;
    bool bold = false;
    std::string foreground;  // SGR parameters, empty for the default
    std::string background;
    bool blink = false;
};

// Red is not masked, so the caller must clear the bits above the 24 of the colour. 0xFF8000 with
// selector 38 gives 38;2;255;128;0.
std::string rgbParameters(int selector, std::uint32_t rgb) {
    return std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) +
           ";" + std::to_string(rgb & 0xFF);
}

// Bit 7 becomes either a bright background or blink, not both. On a 16-colour terminal 0x9E gives
// 93 and 104 with bright backgrounds; without them it gives 93 and 44, and blinks if the terminal
// can.
Pen palettePen(std::uint8_t attr, const TerminalCapabilities& caps, const FrameOptions& options) {
    Pen pen;
    int fg = attributeForeground(attr);
    int bg = attributeBackground(attr);
    if (options.brightBackgrounds) {
        if (attributeBlinks(attr)) bg += 8;
    } else {
        pen.blink = caps.blinks && attributeBlinks(attr);
    }
    if (caps.colours != ColourDepth::none && options.palette == Palette::vga && caps.directColour) {
        pen.foreground = rgbParameters(38, vgaRgb(fg));
        pen.background = rgbParameters(48, vgaRgb(bg));
        return pen;
    }
    switch (caps.colours) {
    case ColourDepth::sixteen:
        pen.foreground = std::to_string(fg < 8 ? 30 + ansiColour(fg) : 90 + ansiColour(fg - 8));
        pen.background = std::to_string(bg < 8 ? 40 + ansiColour(bg) : 100 + ansiColour(bg - 8));
        break;
    case ColourDepth::eight:
        // No bright backgrounds here: a bright background shows as its dark form.
        pen.bold = fg >= 8;
        pen.foreground = std::to_string(30 + ansiColour(fg & 7));
        pen.background = std::to_string(40 + ansiColour(bg & 7));
        break;
    case ColourDepth::none:
        pen.reverse = (bg & 7) == 7;
        pen.bold = fg >= 8;
        break;
    }
    return pen;
}

// A side in exact colours: 24-bit where the terminal takes it, else the
// nearest of xterm's 256 (shownRgb leaves none for other terminals).
std::string exactParameters(int selector, std::uint32_t colour, const TerminalCapabilities& caps) {
    if (caps.directColour) return rgbParameters(selector, colour & 0xFFFFFF);
    return std::to_string(selector) + ";5;" + std::to_string(nearestXterm(unpackRgb(colour)));
}

// Each side is replaced on its own, so a cell may have an exact foreground over a background from
// its attribute. Bold, reverse and blink still come from the attribute.
Pen penFor(std::uint8_t attr, CellRgb colours, const TerminalCapabilities& caps, const FrameOptions& options) {
    Pen pen = palettePen(attr, caps, options);
    if (colours.foreground) pen.foreground = exactParameters(38, colours.foreground, caps);
    if (colours.background) pen.background = exactParameters(48, colours.background, caps);
    return pen;
}

// Appends terminal sequences and records their effect in the ShownFrame in the same step. Later
// moves, pens and cell comparisons are worked out from that record, so a method that sends bytes
// without updating it would make the following output wrong.
class FrameWriter {
public:
    FrameWriter(ShownFrame& shown, const TerminalCapabilities& caps, const FrameOptions& options, std::string& out)
        : s_(shown), caps_(caps), options_(options), out_(out) {}

    // A count of 1 is the default of these sequences and is left out.
    void csi(int n, char final) {
        out_ += "\x1b[";
        if (n != 1) appendNumber(out_, n);
        out_ += final;
    }

    // The row where a line feed scrolls instead of moving the cursor down.
    int regionBottom() const { return s_.regionTop ? s_.regionBottom : s_.size.rows; }

    // Picks a short sequence for the move from the recorded position. A recorded column of 0 means
    // unknown, which rules out the relative moves to the right; a carriage return or an absolute
    // move still works from there.
    void moveTo(int r, int c) {
        if (s_.cursorRow == r && s_.cursorColumn == c) return;
        if (s_.cursorRow == r && s_.cursorColumn != 0 && c > s_.cursorColumn) {
            if (!rewriteGap(r, c)) csi(c - s_.cursorColumn, 'C');
        } else if (s_.cursorRow == r && c == 1) {
            out_ += '\r';
        } else if (c == 1 && r == s_.cursorRow + 1 && s_.cursorRow != regionBottom()) {
            // At the bottom of the region, or of the screen when none is set, the line feed would
            // scroll the text, so that row is excluded.
            out_ += "\r\n";
        } else if (s_.cursorColumn == c && s_.regionTop == 0) {
            // Vertical moves stop at the margins of a scrolling region, so they are used only
            // while none is set.
            if (r < s_.cursorRow) csi(s_.cursorRow - r, 'A');
            else csi(r - s_.cursorRow, 'B');
        } else {
            out_ += "\x1b[";
            // Parameters equal to 1 are left out where possible: home is sent as ESC[H, row 7
            // column 1 as ESC[7H, but row 1 column 5 needs ESC[1;5H.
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
        // Up to three characters beat the move, which takes 3 bytes for one column and 4 for two
        // to nine. The cells must be known, and a cursor past screenColumns, possible on a wider
        // terminal, has no cells in the row to read.
        if (c - from > 3 || !s_.pen || !s_.rowKnown[r - 1] || from > screenColumns) return false;
        const Row& row = s_.rows[r - 1];
        const std::optional<RowRgb> noRgb;
        const std::optional<RowRgb>& rgb = s_.rgb.empty() ? noRgb : s_.rgb[r - 1];
        // All cells are checked before any is written, so that a refusal leaves the cursor where
        // the caller's relative move expects it.
        for (int k = from; k < c; ++k) {
            const Cell& cell = row.cells[k - 1];
            if (cell.ch < 0x20 || cell.ch >= 0x7F || cell.attr != *s_.pen || rgbIn(rgb, k) != s_.penRgb) return false;
        }
        for (int k = from; k < c; ++k) out_ += static_cast<char>(row.cells[k - 1].ch);
        return true;
    }

    // Sends only the difference between the old and new pens: on an eight-colour terminal, going
    // from 0x07 to 0x0F adds bold alone. When no pen is known, a reset comes first and the parts
    // that differ from the default follow it.
    void setPen(std::uint8_t want, CellRgb wantRgb) {
        if (s_.pen && *s_.pen == want && s_.penRgb == wantRgb) return;
        std::string params;
        auto add = [&params](std::string_view p) {
            if (!params.empty()) params += ';';
            params += p;
        };
        Pen next = penFor(want, wantRgb, caps_, options_);
        std::optional<Pen> old;
        if (s_.pen) {
            old = penFor(*s_.pen, s_.penRgb, caps_, options_);
        } else {
            add("0");
        }
        if (old ? old->reverse != next.reverse : next.reverse) add(next.reverse ? "7" : "27");
        if (old ? old->bold != next.bold : next.bold) add(next.bold ? "1" : "22");
        // A monochrome pen has no colour parameters at all.
        if ((!old || old->foreground != next.foreground) && !next.foreground.empty()) add(next.foreground);
        if ((!old || old->background != next.background) && !next.background.empty()) add(next.background);
        if (old ? old->blink != next.blink : next.blink) add(next.blink ? "5" : "25");
        // The attribute is recorded even when nothing is sent. With bright backgrounds on an
        // eight-colour terminal 0x17 and 0x97 have equal pens, yet drawCell stores this value in
        // the cell.
        s_.pen = want;
        s_.penRgb = wantRgb;
        if (params.empty()) return;
        out_ += "\x1b[";
        out_ += params;
        out_ += 'm';
    }

    void drawCell(int r, int c, const Cell& want, CellRgb wantRgb = {}) {
        moveTo(r, c);
        if (cp437IsBlank(want.ch) && s_.pen) {
            // A blank shows only its background: keep the pen's foreground.
            std::uint8_t bits = blankLook(options_);
            // With mask 0x70, a pen of 0x1E and a blank wanted in 0x47 give 0x0E | 0x40 = 0x4E, so
            // only the background is sent.
            setPen(static_cast<std::uint8_t>((*s_.pen & ~bits) | (want.attr & bits)),
                   CellRgb{s_.penRgb.foreground, wantRgb.background});
        } else {
            setPen(want.attr, wantRgb);
        }
        if (options_.cp437Bytes) {
            out_ += static_cast<char>(cp437TerminalByte(want.ch));
        } else {
            out_ += cp437Glyph(want.ch);
        }
        // The cell keeps the pen it was really drawn with, which for a blank may differ from the
        // wanted attribute. rewriteGap relies on this when it compares cells with the pen.
        s_.rows[r - 1].cells[c - 1] = Cell{want.ch, *s_.pen};
        // A row that already has exact colours is written even when this cell has none; otherwise
        // the cell's former colours would stay on record.
        if (s_.penRgb != CellRgb{} || (!s_.rgb.empty() && s_.rgb[r - 1])) shownRgbRow(r).cells[c - 1] = s_.penRgb;
        // After the last column terminals differ on where the cursor stands until the next
        // character, so the column becomes unknown.
        s_.cursorColumn = c == s_.size.columns ? 0 : c + 1;
    }

    // The exact colours shown in row r, made (none in any cell) if need be.
    RowRgb& shownRgbRow(int r) {
        if (s_.rgb.empty()) s_.rgb.resize(s_.rows.size());
        std::optional<RowRgb>& row = s_.rgb[r - 1];
        if (!row) row.emplace();
        return *row;
    }

    // A region of the full screen is recorded as none, with regionTop 0, which lets moveTo use
    // vertical moves again. An unchanged region returns early and leaves the cursor where it was.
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
        // A line feed scrolls only from the bottom row of the region, and any column will do, so
        // no move is sent when the cursor is already on that row.
        if (s_.cursorRow != bottom) moveTo(bottom, 1);
        out_.append(static_cast<std::size_t>(n), '\n');
        // The terminal may turn LF into CR LF (ONLCR): the column is not known.
        s_.cursorColumn = 0;
        auto first = s_.rows.begin() + (top - 1);
        // The record follows the terminal: with top 2, bottom 5 and n 1, rows 2 to 5 now hold the
        // old 3, 4, 5 and 2. The old row 2 has left the screen, and the loop below replaces it. n
        // must not exceed the height of the window, which renderFrame checks.
        std::rotate(first, first + n, s_.rows.begin() + bottom);
        auto firstKnown = s_.rowKnown.begin() + (top - 1);
        std::rotate(firstKnown, firstKnown + n, s_.rowKnown.begin() + bottom);
        if (!s_.rgb.empty()) {
            auto firstRgb = s_.rgb.begin() + (top - 1);
            std::rotate(firstRgb, firstRgb + n, s_.rgb.begin() + bottom);
        }
        // Where the terminal fills new lines with the current background, their content is known
        // to be blanks in the pen, and matching cells need no drawing. Otherwise, or without a
        // known pen, the rows are marked unknown and get redrawn whole.
        bool filled = caps_.erasesWithColour && s_.pen.has_value();
        for (int r = bottom - n + 1; r <= bottom; ++r) {
            if (filled) s_.rows[r - 1].cells.fill(Cell{' ', *s_.pen});
            s_.rowKnown[r - 1] = filled;
            // The rotation brought in the colours of a row that scrolled away; they go before the
            // fill's own background is recorded.
            if (!s_.rgb.empty()) s_.rgb[r - 1].reset();
            if (filled && s_.penRgb.background) shownRgbRow(r).cells.fill(CellRgb{0, s_.penRgb.background});
        }
    }

private:
    ShownFrame& s_;
    const TerminalCapabilities& caps_;
    const FrameOptions& options_;
    std::string& out_;
};

// A row with exact colours in the model or on the terminal: its cells are
// compared in them too.
void drawExactRow(FrameWriter& w, ShownFrame& s, int r, const Row& want, const RowRgb* wantRgb, int lastColumn,
                  const TerminalCapabilities& caps, const FrameOptions& options) {
    bool known = s.rowKnown[r - 1];
    bool bit7 = bit7Shown(caps, options);
    std::uint8_t blankBits = blankLook(options);
    for (int c = 1; c <= lastColumn; ++c) {
        // The wanted attribute is reduced to what the terminal can show before comparing, because
        // the recorded cells hold reduced attributes too.
        Cell cell{want.cells[c - 1].ch, renderedAttribute(want.cells[c - 1].attr, caps.colours, bit7)};
        CellRgb colours = wantRgb ? shownRgb(wantRgb->cells[c - 1], cell.attr, caps, options) : CellRgb{};
        CellRgb was = s.rgb.empty() ? CellRgb{} : rgbIn(s.rgb[r - 1], c);
        if (known && looksSame(s.rows[r - 1].cells[c - 1], was, cell, colours, blankBits)) continue;
        w.drawCell(r, c, cell, colours);
    }
    // A row that no longer shows any goes back to the plain comparison.
    if (s.rgb.empty() || !s.rgb[r - 1]) return;
    const auto& cells = s.rgb[r - 1]->cells;
    if (std::all_of(cells.begin(), cells.end(), [](CellRgb c) { return c == CellRgb{}; })) s.rgb[r - 1].reset();
}

}  // namespace

int ansiColour(int pcColour) { return pcToAnsi[pcColour & 7]; }

// The mask keeps just the 24 colour bits, as rgbParameters would print anything above them as part
// of red.
std::uint32_t vgaRgb(int pcColour) { return packRgb(vgaPalette[static_cast<std::size_t>(pcColour & 15)]) & 0xFFFFFF; }

CellRgb shownRgb(CellRgb colours, std::uint8_t renderedAttr, const TerminalCapabilities& caps, const FrameOptions& options) {
    if (!showsExactColours(caps)) return {};
    if (caps.directColour) return colours;
    // This has to be the same background number that palettePen picks: with bright backgrounds
    // 0x9E is compared with colour 9, otherwise with colour 1.
    int background = attributeBackground(renderedAttr) + (options.brightBackgrounds && attributeBlinks(renderedAttr) ? 8 : 0);
    if (colours.foreground && unpackRgb(colours.foreground) == vgaPalette[static_cast<std::size_t>(attributeForeground(renderedAttr))])
        colours.foreground = 0;
    if (colours.background && unpackRgb(colours.background) == vgaPalette[static_cast<std::size_t>(background)])
        colours.background = 0;
    return colours;
}

// On a monochrome terminal many attributes fall together, which saves redraws: 0x1E becomes 0x0F
// and 0x70 becomes 0x77. A set bit 7 is kept if it shows, so 0xF0 becomes 0xF7.
std::uint8_t renderedAttribute(std::uint8_t attr, ColourDepth colours, bool bit7Shown) {
    if (!bit7Shown) attr &= 0x7F;
    if (colours != ColourDepth::none) return attr;
    int fg = attributeForeground(attr) >= 8 ? 15 : 7;
    int bg = attributeBackground(attr) == 7 ? 7 : 0;
    return static_cast<std::uint8_t>(fg | (bg << 4) | (attr & 0x80));
}

bool bit7Shown(const TerminalCapabilities& caps, const FrameOptions& options) {
    return caps.blinks || options.brightBackgrounds;
}

std::string_view regionReset(const TerminalCapabilities& caps) { return caps.scrollRegion ? "\x1b[r" : ""; }

// Works on a copy of the previous frame: it replays scrolling first, then draws the cells that
// still differ, and places the cursor last. The bytes must reach the terminal before the returned
// frame is passed in as previous, since the next call trusts it to match the screen.
FrameUpdate renderFrame(const std::optional<ShownFrame>& previous, const TextScreen& next,
                        const TerminalCapabilities& caps, TerminalSize size, const FrameOptions& options) {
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
        out += regionReset(caps);
        out += "\x1b[0m\x1b[2J";
    } else {
        s = *previous;
    }
    FrameWriter w(s, caps, options, out);
    std::uint8_t blankBits = blankLook(options);

    int top = next.windowTop(), bottom = next.windowBottom();
    bool fits = size.rows >= next.rows() && size.columns >= screenColumns;
    // Scrolling is replayed only if the window has not moved and the terminal holds the full
    // model, so that model rows and terminal rows coincide.
    if (!whole && fits && next.scrollCount() > s.scrollCount && top == s.windowTop &&
        bottom == s.windowBottom) {
        std::uint64_t n = next.scrollCount() - s.scrollCount;
        // Scrolling by the full height or more would keep no row: in a window of rows 1 to 24, 23
        // lines still save one, 24 save nothing.
        if (n < static_cast<std::uint64_t>(bottom - top + 1)) {
            if (caps.scrollRegion) {
                w.scrollWindow(top, bottom, static_cast<int>(n));
            } else if (caps.lineFeedScrolls && top == 1 && bottom >= next.rows() - 1 && size.rows == next.rows()) {
                // The whole screen scrolls with it; the status row that moves
                // up into the window is then redrawn like any changed row.
                w.scrollWindow(1, size.rows, static_cast<int>(n));
            }
            // Otherwise the window's rows are redrawn where they changed.
        }
    }
    s.windowTop = top;
    s.windowBottom = bottom;
    s.scrollCount = next.scrollCount();

    bool visible = next.cursorVisible();
    // Hidden before the drawing, so that it is not seen jumping between cells. An unknown state
    // counts as different from hidden and sends the sequence too.
    if (!visible && s.cursorVisible != false) out += "\x1b[?25l";

    bool bit7 = bit7Shown(caps, options);
    int lastRow = std::min(next.rows(), size.rows);
    int lastColumn = std::min(screenColumns, size.columns);
    bool exact = showsExactColours(caps);
    for (int r = 1; r <= lastRow; ++r) {
        const Row& want = next.row(r);
        // Read after the scrolling step, which may have marked rows as unknown.
        bool known = s.rowKnown[r - 1];
        const RowRgb* wantRgb = exact ? next.rowRgb(r) : nullptr;
        // A row still showing exact colours from an earlier frame goes this way even if the model
        // has none now, because the plain comparison looks at attributes only and would leave them
        // standing.
        if (wantRgb || (!s.rgb.empty() && s.rgb[r - 1])) {
            drawExactRow(w, s, r, want, wantRgb, lastColumn, caps, options);
            s.rowKnown[r - 1] = true;
            continue;
        }
        for (int c = 1; c <= lastColumn; ++c) {
            Cell cell{want.cells[c - 1].ch, renderedAttribute(want.cells[c - 1].attr, caps.colours, bit7)};
            if (known && looksSame(s.rows[r - 1].cells[c - 1], cell, blankBits)) continue;
            w.drawCell(r, c, cell);
        }
        s.rowKnown[r - 1] = true;
    }

    if (visible) {
        // Drawing leaves the cursor after the last cell written, so it is placed here, held within
        // a terminal smaller than the model, and shown only once it is there.
        w.moveTo(std::min(next.cursorRow(), size.rows), std::min(next.cursorColumn(), size.columns));
        if (s.cursorVisible != true) out += "\x1b[?25h";
    }
    s.cursorVisible = visible;
    return update;
}
