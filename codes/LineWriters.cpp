// How the line dialects spell each token, and what each cannot spell: a
// warning and the nearest equivalent, never a silent loss.
#include "codes/LineWriters.h"

#include <cstdio>
#include <string>

#include "codes/pcboard/PcboardTable.h"

namespace codes {

namespace {
// Turns colours, text, controls, variables and line ends into the bytes of four line dialects,
// appending them to out_.bytes. A wildcat or PCBoard colour code carries the whole attribute, so
// those writers look at the new colour alone; pipe and Ctrl-A codes carry a part of it, so those
// writers compare the old colour with the new and write the parts that differ. Controls go through
// a switch or a table, and variables are first turned back into their @-code by variableCode.
// Where a dialect has no equal code, warn is given the place in the source.
constexpr std::string_view lineEnd = "\r\n";
// A bell can come as Control::bell or as a variable whose code is this text, so the writers
// compare variableCode's result with it.
constexpr std::string_view bellCode = "@BELL@";

std::string hexByte(int value) {
    char text[3];
    // The mask keeps the value to two digits, which with the closing NUL fill the three bytes: 30
    // gives "1E".
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

}  // namespace

std::string_view controlName(Control control) {
    switch (control) {
        case Control::clearScreen: return "clear screen";
        case Control::pause: return "pause";
        case Control::enter: return "enter prompt";
        case Control::noPause: return "paging off";
        case Control::noStop: return "no-stop code";
        case Control::timedPause: return "pause that goes on after 10 seconds";
        case Control::pagingOn: return "paging on";
        case Control::bell: return "bell";
        case Control::newLine: return "new line";
    }
    // Reached for a value that is none of the enumerators. With no default in the switch,
    // compilers can warn when a new control has no name here.
    return "code";
}

// ---- this program's @-codes
void WildcatWriter::writeAttribute(std::uint8_t, std::uint8_t to, Place) { out_.bytes += "@" + hexByte(to) + "@"; }
void WildcatWriter::writeText(std::string_view bytes, Place) { out_.bytes += bytes; }
void WildcatWriter::writeControl(Control control, std::string_view, Place at) {
    // The cases cover the whole of Control. A new enumerator needs its own case, or it would pass
    // through here with neither bytes nor a warning.
    switch (control) {
        case Control::clearScreen: out_.bytes += "@CLS@"; return;
        case Control::pause: out_.bytes += "@PAUSE@"; return;
        case Control::enter: out_.bytes += "@ENTER@"; return;
        case Control::noPause: out_.bytes += "@NOPAUSE@"; return;
        case Control::noStop: out_.bytes += "@NOSTOP@"; return;
        case Control::timedPause:
            warn(at, "pause that goes on after 10 seconds has no counterpart in wildcat; written as @PAUSE@, which waits for a key");
            out_.bytes += "@PAUSE@";
            return;
        case Control::pagingOn: warn(at, "paging on has no counterpart in wildcat; left out"); return;
        case Control::bell: out_.bytes += bellCode; return;
        case Control::newLine: out_.bytes += lineEnd; return;
    }
}
void WildcatWriter::writeVariable(std::uint16_t row, std::string_view bytes, Place) { out_.bytes += variableCode(row, bytes); }
void WildcatWriter::writeLineEnd(Place) { out_.bytes += lineEnd; }

// ---- PCBoard
void PcboardWriter::writeAttribute(std::uint8_t, std::uint8_t to, Place at) {
    // @X00 and @XFF save and restore, so those two bytes need a stand-in.
    if (to == 0x00) {
        // 80 is 00 with the blink bit added, so foreground and background both stay black.
        warn(at, "colour 00 (black on black) has no pcboard code; written as @X80 (blinking black on black)");
        out_.bytes += "@X80";
    } else if (to == 0xFF) {
        // 7F is FF with the blink bit cleared; white on light grey stays.
        warn(at, "colour FF (blinking white on light grey) has no pcboard code; written as @X7F, without blink");
        out_.bytes += "@X7F";
    } else {
        out_.bytes += "@X" + hexByte(to);
    }
}
void PcboardWriter::writeSaveRestore(ColourChange::Op op, Place) {
    // Whatever is not a save is written as a restore, so callers must pass one of these two
    // operations.
    out_.bytes += op == ColourChange::Op::save ? "@X00" : "@XFF";
}
void PcboardWriter::writeText(std::string_view bytes, Place) { out_.bytes += bytes; }
void PcboardWriter::writeControl(Control control, std::string_view, Place at) {
    if (control == Control::newLine) {
        out_.bytes += lineEnd;
        return;
    }
    // The first row with this control wins. Controls without a row fall through to the enter
    // prompt's own case and then to the warning.
    for (const PcboardControl& row : pcboardControls) {
        if (row.control != control) continue;
        out_.bytes += row.code;
        return;
    }
    if (control == Control::enter) {
        out_.bytes += "@WAIT@";
        return;
    }
    warn(at, std::string(controlName(control)) + " has no counterpart in pcboard; left out");
}
void PcboardWriter::writeVariable(std::uint16_t row, std::string_view bytes, Place at) {
    std::string_view code = variableCode(row, bytes);
    // The bell is settled before the table is searched; what neither step matches goes to
    // keepVariableAsText.
    if (code == bellCode) {
        out_.bytes += "@BEEP@";
        return;
    }
    for (const PcboardVariable& v : pcboardVariables) {
        if (v.ours != code) continue;
        out_.bytes += v.code;
        return;
    }
    keepVariableAsText(row, bytes, at, "pcboard");
}
void PcboardWriter::writeLineEnd(Place) { out_.bytes += lineEnd; }

// ---- pipe codes
void PipeWriter::writeAttribute(std::uint8_t from, std::uint8_t to, Place) {
    // Two digits at least, zero-filled: 7 becomes "|07". The values passed stay within 0..31, so
    // the four bytes hold the bar, two digits and the NUL.
    auto code = [this](int n) {
        char text[4];
        std::snprintf(text, sizeof text, "|%02d", n);
        out_.bytes += text;
    };
    bool foreground = (from & 0x0F) != (to & 0x0F);
    bool background = (from & 0xF0) != (to & 0xF0);
    // The foreground code is also written when nothing differs, so a call leaves at least one code
    // in the output.
    if (foreground || !background) code(to & 0x0F);
    // Backgrounds follow the 16 foreground numbers: from 07 to 1E writes "|14" and then "|17" (16
    // + 1). Blinking backgrounds 8..15 come out as 24..31.
    if (background) code(16 + (to >> 4));
}
void PipeWriter::writeText(std::string_view bytes, Place) { out_.bytes += bytes; }
void PipeWriter::writeControl(Control control, std::string_view, Place at) {
    switch (control) {
        case Control::clearScreen: out_.bytes += "|CL"; return;
        case Control::pause: out_.bytes += "|PA"; return;
        // A line end inside a line has a code of its own here, so the output line goes on;
        // writeLineEnd writes the real CR LF.
        case Control::newLine: out_.bytes += "|CR"; return;
        case Control::timedPause:
        case Control::enter:
            warn(at, std::string(controlName(control)) + " has no counterpart in pipe; written as |PA, which waits for any key");
            out_.bytes += "|PA";
            return;
        default: warn(at, std::string(controlName(control)) + " has no counterpart in pipe; left out"); return;
    }
}
void PipeWriter::writeVariable(std::uint16_t row, std::string_view bytes, Place at) {
    // Tested before keepVariableAsText, because a bell has no text to keep.
    if (variableCode(row, bytes) == bellCode) {
        warn(at, "bell has no counterpart in pipe; left out");
        return;
    }
    keepVariableAsText(row, bytes, at, "pipe");
}
void PipeWriter::writeLineEnd(Place) { out_.bytes += lineEnd; }

// ---- Ctrl-A codes
void CtrlAWriter::writeAttribute(std::uint8_t from, std::uint8_t to, Place) {
    // Both strings are indexed by PC colour number. Background digits follow the ANSI order, so
    // blue (1) gives '4' and red (4) gives '1'.
    static constexpr char ansiLetters[] = "KBGCRMYW";  // by PC colour number
    static constexpr char ansiDigits[] = "04261537";
    // Remembered to find out at the end whether a code was written.
    std::size_t before = out_.bytes.size();
    auto code = [this](char c) {
        out_.bytes += '\x01';
        out_.bytes += c;
    };
    // High intensity and blink are only ever turned off by "normal".
    if (((from & 0x08) && !(to & 0x08)) || ((from & 0x80) && !(to & 0x80))) {
        code('N');
        // "Normal" drops more than the bit that had to go, so the tests below compare with the
        // default colour and write again what the new colour still needs.
        from = defaultAttribute;
    }
    if ((to & 0x08) && !(from & 0x08)) code('H');
    if ((to & 0x80) && !(from & 0x80)) code('I');
    if ((to & 0x07) != (from & 0x07)) code(ansiLetters[to & 0x07]);
    // From 07 to 1E the tests write Ctrl-A H for the bright bit, Ctrl-A Y for colour 6 and Ctrl-A
    // 4 for background 1.
    if ((to & 0x70) != (from & 0x70)) code(ansiDigits[(to >> 4) & 0x07]);
    // The tests above cover all eight bits, so nothing written means that both colours are equal;
    // the foreground letter is then repeated.
    if (out_.bytes.size() == before) code(ansiLetters[to & 0x07]);
}
void CtrlAWriter::writeText(std::string_view bytes, Place at) {
    std::size_t introducer = bytes.find('\x01');
    // One warning for a stretch of text, at its first 01 byte: index 5 in text that starts at
    // column 10 is reported at column 15.
    if (introducer != std::string_view::npos)
        warn({at.line, at.column + static_cast<int>(introducer)}, "byte 01 of the text begins a code in ctrl-a; kept as it is");
    out_.bytes += bytes;
}
void CtrlAWriter::writeControl(Control control, std::string_view, Place at) {
    switch (control) {
        // The hex escape ends at "L" because that is no hex digit. A letter from A to F straight
        // after \x01 would be read as part of the number.
        case Control::clearScreen: out_.bytes += "\x01L"; return;
        case Control::pause: out_.bytes += "\x01P"; return;
        case Control::newLine: out_.bytes += lineEnd; return;
        case Control::timedPause:
        case Control::enter:
            warn(at, std::string(controlName(control)) + " has no counterpart in ctrl-a; written as Ctrl-A P, which waits for any key");
            out_.bytes += "\x01P";
            return;
        default: warn(at, std::string(controlName(control)) + " has no counterpart in ctrl-a; left out"); return;
    }
}
void CtrlAWriter::writeVariable(std::uint16_t row, std::string_view bytes, Place at) {
    if (variableCode(row, bytes) == bellCode) {
        warn(at, "bell has no counterpart in ctrl-a; left out");
        return;
    }
    keepVariableAsText(row, bytes, at, "ctrl-a");
}
void CtrlAWriter::writeLineEnd(Place) { out_.bytes += lineEnd; }

}  // namespace codes
