// The key decoder: CSI and SS3 key sequences of xterm-like terminals and of
// the Linux console, UTF-8 characters mapped to CP437, and plain bytes.
#include "platform/terminal/KeyDecoder.h"

#include <array>

#include "screen/Cp437.h"

namespace {

constexpr std::uint8_t scanUp = 72, scanDown = 80, scanLeft = 75, scanRight = 77;
constexpr std::uint8_t scanHome = 71, scanEnd = 79, scanPgUp = 73, scanPgDn = 81;
constexpr std::uint8_t scanIns = 82, scanDel = 83, scanF1 = 59, scanF11 = 133, scanF12 = 134;

constexpr Key noCharacter(std::uint8_t scan) { return Key{0, scan}; }

// CSI <n> ~ : the number and the key it stands for.
struct TildeKey {
    int number;
    std::uint8_t scan;
};
constexpr std::array<TildeKey, 20> tildeKeys = {{
    {1, scanHome}, {2, scanIns}, {3, scanDel}, {4, scanEnd},          // editing keys
    {5, scanPgUp}, {6, scanPgDn}, {7, scanHome}, {8, scanEnd},        // rxvt Home/End
    {11, scanF1}, {12, scanF1 + 1}, {13, scanF1 + 2}, {14, scanF1 + 3}, // F1-F4
    {15, scanF1 + 4}, {17, scanF1 + 5}, {18, scanF1 + 6}, {19, scanF1 + 7}, // F5-F8
    {20, scanF1 + 8}, {21, scanF1 + 9}, {23, scanF11}, {24, scanF12},  // F9-F12
}};

// Final letters of CSI and SS3 sequences.
struct LetterKey {
    char final;
    Key key;
};
constexpr std::array<LetterKey, 11> letterKeys = {{
    {'A', noCharacter(scanUp)}, {'B', noCharacter(scanDown)},        // arrows
    {'C', noCharacter(scanRight)}, {'D', noCharacter(scanLeft)},     //
    {'H', noCharacter(scanHome)}, {'F', noCharacter(scanEnd)},       // Home, End
    {'P', noCharacter(scanF1)}, {'Q', noCharacter(scanF1 + 1)},      // F1, F2
    {'R', noCharacter(scanF1 + 2)}, {'S', noCharacter(scanF1 + 3)},  // F3, F4
    {'Z', Key{0, 15}},                                               // Shift-Tab
}};

// Scan codes of the character keys, by keyboard row.
struct ScanRow {
    std::string_view plain;
    std::string_view shifted;
    std::uint8_t firstScan;
};
constexpr std::array<ScanRow, 4> scanRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 2},  // number row
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},  // top letter row
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30}, // home row
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},   // bottom row
}};

bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The bytes of a UTF-8 character from its lead byte, 0 when it leads none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 0;
}

std::optional<Key> letterKey(char final) {
    for (const LetterKey& k : letterKeys) {
        if (k.final == final) return k.key;
    }
    return std::nullopt;
}

}  // namespace

Key altKey(std::uint8_t ch) {
    // Alt with the number row has scan codes of its own: 1..9, 0, -, =.
    static constexpr std::string_view altNumberRow = "1234567890-=";
    std::size_t at = altNumberRow.find(static_cast<char>(ch));
    if (at != std::string_view::npos) return noCharacter(static_cast<std::uint8_t>(120 + at));
    if (ch == '\n' || ch == '\r') return noCharacter(28);
    if (ch == 0x7F) return noCharacter(14);
    return noCharacter(scanCodeOf(ch));
}

std::uint8_t scanCodeOf(std::uint8_t ch) {
    switch (ch) {
    case 27: return 1;
    case 8: return 14;
    case 9: return 15;
    case 13: return 28;
    case ' ': return 57;
    default: break;
    }
    for (const ScanRow& row : scanRows) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            if (row.plain[i] == static_cast<char>(ch) || row.shifted[i] == static_cast<char>(ch)) {
                return static_cast<std::uint8_t>(row.firstScan + i);
            }
        }
    }
    return 0;
}

void KeyDecoder::feed(std::string_view bytes) {
    buffer_.append(bytes);
    decode();
}

std::optional<Key> KeyDecoder::next() {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::flushPending() {
    if (buffer_ == "\x1b") keys_.push_back(Key{27, 1});
    // Alt with "[" or "O" (Alt-Shift-O) looks like a sequence until the quiet time.
    if (buffer_ == "\x1b[" || buffer_ == "\x1bO") keys_.push_back(altKey(static_cast<unsigned char>(buffer_[1])));
    buffer_.clear();
}

void KeyDecoder::clear() {
    buffer_.clear();
    keys_.clear();
}

void KeyDecoder::decode() {
    while (!buffer_.empty()) {
        auto b = static_cast<unsigned char>(buffer_[0]);
        std::size_t used = 1;
        if (b == 0x1B) {
            used = decodeEscape();
        } else if (b >= 0x80) {
            used = decodeUtf8();
        } else if (b == '\r' || b == '\n') {
            keys_.push_back(Key{13, 28});
        } else if (b == 0x7F || b == 0x08) {
            keys_.push_back(Key{8, 14});
        } else {
            keys_.push_back(Key{b, scanCodeOf(b)});
        }
        if (used == 0) return;
        buffer_.erase(0, used);
    }
}

std::size_t KeyDecoder::decodeEscape() {
    if (buffer_.size() < 2) return 0;
    char kind = buffer_[1];
    if (kind == '[') {
        // The Linux console's F1-F5: ESC [ [ A..E.
        if (buffer_.size() >= 3 && buffer_[2] == '[') {
            if (buffer_.size() < 4) return 0;
            char f = buffer_[3];
            if (f >= 'A' && f <= 'E') keys_.push_back(noCharacter(static_cast<std::uint8_t>(scanF1 + (f - 'A'))));
            return 4;
        }
        std::size_t i = 2;
        int first = -1;
        int number = 0;
        bool inFirst = true;
        while (i < buffer_.size()) {
            auto c = static_cast<unsigned char>(buffer_[i]);
            if (c >= '0' && c <= '9') {
                if (inFirst) number = number * 10 + (c - '0');
                if (number > 1000) number = 1000;
            } else if (c >= 0x20 && c <= 0x3F) {
                if (inFirst) first = number;
                inFirst = false;
            } else if (isFinal(c)) {
                if (inFirst) first = (i > 2) ? number : -1;
                if (c == '~') {
                    for (const TildeKey& k : tildeKeys) {
                        if (k.number == first) keys_.push_back(noCharacter(k.scan));
                    }
                } else if (auto k = letterKey(static_cast<char>(c))) {
                    keys_.push_back(*k);
                }
                return i + 1;
            } else {
                // Not a sequence after all: drop what was read of it.
                return i;
            }
            ++i;
        }
        return 0;
    }
    if (kind == 'O') {
        std::size_t i = 2;
        while (i < buffer_.size() && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';')) ++i;
        if (i >= buffer_.size()) return 0;
        auto c = static_cast<unsigned char>(buffer_[i]);
        if (c == 'M') {
            keys_.push_back(Key{13, 28});
        } else if (auto k = letterKey(static_cast<char>(c))) {
            keys_.push_back(*k);
        }
        return isFinal(c) ? i + 1 : i;
    }
    return decodeAlt();
}

// ESC before a key that starts no sequence is how terminals send Alt with
// that key: an extended key, as the PC keyboard gives Alt combinations.
// ESC ESC is the Esc key, and the second ESC starts afresh.
std::size_t KeyDecoder::decodeAlt() {
    auto b = static_cast<unsigned char>(buffer_[1]);
    if (b == 0x1B) {
        keys_.push_back(Key{27, 1});
        return 1;
    }
    if (b < 0x80) {
        keys_.push_back(altKey(b));
        return 2;
    }
    std::size_t length = utf8Length(b);
    if (length == 0) length = 1;
    if (buffer_.size() < 1 + length) return 0;
    keys_.push_back(noCharacter(0));
    return 1 + length;
}

std::size_t KeyDecoder::decodeUtf8() {
    auto lead = static_cast<unsigned char>(buffer_[0]);
    std::size_t length = utf8Length(lead);
    if (length == 0) return 1;
    char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= buffer_.size()) return 0;
        auto c = static_cast<unsigned char>(buffer_[i]);
        if ((c & 0xC0) != 0x80) return i;  // broken sequence: drop its start
        cp = (cp << 6) | (c & 0x3F);
    }
    // The glyphs of the control bytes (such as the arrow of 27 or the note
    // of 13) are characters typed or pasted, never the Esc or Enter key.
    if (auto byte = cp437FromCodePoint(cp)) keys_.push_back(*byte < 0x20 ? noCharacter(0) : Key{*byte, 0});
    return length;
}
