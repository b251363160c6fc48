// VirtualTerminal over libvterm's screen layer.
#include "tests/terminal/VirtualTerminal.h"

#include <vterm.h>

#include <array>

#include "screen/Cp437.h"

namespace {

// The pointer is the `this` registered in the constructor. libvterm keeps that address, so the
// object must stay where it is, which is why copying is deleted.
VirtualTerminal* self(void* user) { return static_cast<VirtualTerminal*>(user); }

int onBell(void* user) {
    self(user)->noteBell();
    return 1;
}

int onProperty(VTermProp prop, VTermValue* value, void* user) {
    // The value is a union, and only boolean properties may be read through `boolean`; for a title
    // or a number 0 is passed on.
    int boolean = vterm_get_prop_type(prop) == VTERM_VALUETYPE_BOOL ? value->boolean : 0;
    self(user)->noteProperty(prop, boolean);
    return 1;
}

int onControl(unsigned char, void* user) {
    self(user)->noteUnrecognised();
    return 1;
}
int onCsi(const char*, const long[], int, const char*, char, void* user) {
    self(user)->noteUnrecognised();
    return 1;
}
int onString(const char*, size_t, void* user) {
    self(user)->noteUnrecognised();
    return 1;
}

// Filled by position, so the entries must follow the order of libvterm's members. A null entry
// means that event is not reported.
const VTermScreenCallbacks screenCallbacks = {
    nullptr, nullptr, nullptr, onProperty, onBell, nullptr, nullptr, nullptr,
};

// Also filled by position; onString stands twice because it takes both OSC and DCS strings.
const VTermParserCallbacks fallbacks = {
    nullptr, onControl, nullptr, onCsi, onString, onString, nullptr,
};

// The default test comes first because a default colour in libvterm also carries an ordinary
// colour value, which would otherwise be returned as if the program had set it.
int colourIndex(const VTermColor& c, bool isForeground) {
    if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // an RGB colour
}

// Gives 0 for a colour that is not RGB, which is also RGB black; the index -2 from colourIndex
// tells them apart.
std::uint32_t rgbOf(const VTermColor& c) {
    if (!VTERM_COLOR_IS_RGB(&c)) return 0;
    return (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

// ANSI has red in bit 0 and blue in bit 2, the PC the other way round, so the table swaps these
// bits: 1 becomes 4, 3 becomes 6, while 2 and 5 stay.
constexpr std::array<int, 8> ansiToPc = {
    0, 4, 2, 6, 1, 5, 3, 7,  // ANSI 0-7 -> PC
};

}  // namespace

// The mask drops brightness: 9 is looked up as 1 and gives 4, so a caller that wants the bright
// colour adds 8 itself.
int pcColourOfAnsi(int ansi) { return ansiToPc[ansi & 7]; }

// The callbacks are registered before the reset, so properties set by the reset already reach this
// object. The screen and the state belong to vt_, and vterm_free releases them with it.
VirtualTerminal::VirtualTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    vterm_screen_set_callbacks(screen_, &screenCallbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

// libvterm mis-decodes a UTF-8 character split across two writes, which a
// pseudo-terminal's reads do now and then; an unfinished character at the
// end is kept for the next write.
void VirtualTerminal::write(std::string_view bytes) {
    std::string data = heldBack_;
    data.append(bytes);
    std::size_t keep = 0;
    // Looks back over at most three bytes for the start of the last character. Data ending in E2
    // 94 finds E2 at back = 2 with length 3, so two bytes are kept; with E2 94 80 the length
    // equals back and nothing is kept.
    for (std::size_t back = 1; back <= 3 && back <= data.size(); ++back) {
        auto b = static_cast<unsigned char>(data[data.size() - back]);
        if ((b & 0xC0) == 0x80) continue;
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) keep = back;
        break;
    }
    heldBack_ = data.substr(data.size() - keep);
    vterm_input_write(vt_, data.data(), data.size() - keep);
    vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

// Title and icon name count separately, so a sequence that sets both adds two.
void VirtualTerminal::noteProperty(int prop, int boolean) {
    if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = boolean != 0;
    if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) ++titleChanges_;
}

// libvterm counts from 0, hence the subtractions. Only the first code point of a cell is returned;
// combining marks are left out.
ScreenCell VirtualTerminal::cellAt(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    ScreenCell out;
    out.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    out.fg = colourIndex(cell.fg, true);
    out.bg = colourIndex(cell.bg, false);
    out.fgRgb = rgbOf(cell.fg);
    out.bgRgb = rgbOf(cell.bg);
    out.bold = cell.attrs.bold;
    out.blink = cell.attrs.blink;
    out.reverse = cell.attrs.reverse;
    return out;
}

std::u32string VirtualTerminal::rowGlyphs(int row) const {
    std::u32string text;
    for (int c = 1; c <= columns_; ++c) text.push_back(cellAt(row, c).glyph);
    return text;
}

// Glyphs outside ASCII take several bytes, so a byte offset in this text is not a column;
// rowGlyphs has one element per column.
std::string VirtualTerminal::rowText(int row) const {
    std::string text;
    for (char32_t g : rowGlyphs(row)) appendUtf8(text, g);
    return text;
}

int VirtualTerminal::cursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return pos.row + 1;
}

int VirtualTerminal::cursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return pos.col + 1;
}
