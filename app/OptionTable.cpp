// The rows of the option table, one option a line.
#include "app/OptionTable.h"

#include <array>

namespace {
using A = OptionArgument;
using G = OptionGroup;

constexpr std::array rows{
    // name          short  argument     value      group            help
    OptionRow{"help",      'h', A::none,     "",        G::general,     "print this help and end"},
    OptionRow{"version",   0,   A::none,     "",        G::general,     "print the version and end"},
    OptionRow{"baud",      0,   A::required, "N",       G::view,        "show the text as it arrived over a modem of N bits a second (300 to 115200), character by character",
              "Each byte of the file takes ten bit times as the BBS sends it: a sample value as its text, a colour as its ANSI escape sequence, each line end as CR LF. The keys act as while lines scroll; the speed keys still add their delay after each line."},
    OptionRow{"ice",       0,   A::none,     "",        G::view,        "backgrounds 8-F as bright colours, not blinking: for terminals that cannot blink",
              "Blink stays the default, as a PC showed it. Many terminals do not blink at all and show such text with a dark background; --ice shows the bright backgrounds the art was drawn with, and the status bar then ends in iCE. A file whose own record asks for bright backgrounds gets them too."},
    OptionRow{"palette",   0,   A::required, "NAME",    G::view,        "colours: terminal (its own 16, the default) or vga (the VGA's exact RGB values)",
              "vga sends each colour as 24-bit RGB, so that no terminal theme can repaint it; it needs a terminal that takes 24-bit colour (COLORTERM set to truecolor or 24bit, or a terminal database entry that says so). Elsewhere the terminal's 16 colours are used.",
              "terminal vga"},
    OptionRow{"cp437",     0,   A::none,     "",        G::view,        "send characters as CP437 bytes, for a terminal that shows CP437 itself",
              "The bytes 0x80-0xFF go out unchanged instead of as UTF-8. The glyphs of control bytes are sent as printable bytes of like shape, so a file's control bytes never act as controls. A locale whose character set is CP437 turns this on as well, also for the pages a pipe gets. With --export=txt or --export=ansi the files are written in CP437 bytes in the same way (without it they are UTF-8, whatever the locale)."},
    OptionRow{"watch",     0,   A::required, "FILE",    G::view,        "show FILE and show its page again each time it is saved",
              "The file is taken once it has been unchanged for about 0.4 s, so a save written in pieces is never shown half done. The page keeps its place as far as the file still has it; a file that cannot be loaded is named on the status row, and the next good save is shown."},
    OptionRow{"check",     0,   A::none,     "",        G::check,       "check display files and report findings; PATH is a file, a directory or a pattern",
              "A directory is walked for the files the viewer would show (CONFIGWC.BBS and the refused types left out); a quoted DOS pattern is matched in its directory. Each finding is one line FILE:LINE:COL: SEVERITY: ID: message, sorted by file, line and column; LINE counts LF line ends and COL is the byte in the line. An error is something the viewer refuses or fails on, a warning something a caller sees other than meant (a code shown as written, another dialect's code, an LF line end, UTF-8, a wrapped line, bytes after the Ctrl-Z), an info something right but worth knowing (a host code the viewer does not simulate, a blinking background, a SAUCE record). A pcboard, pipe or ctrl-a file is checked in its own codes, as the viewer shows it: its codes shown as written, other dialects' codes (this program's own @-codes among them), line ends, UTF-8, wide lines. The status is 0 without errors, 1 with --strict and warnings, 2 with errors or a path that cannot be read (named on standard error)."},
    OptionRow{"strict",    0,   A::none,     "",        G::check,       "with --check: end with status 1 when there are warnings"},
    OptionRow{"format",    0,   A::required, "FORMAT",  G::check,       "with --check: text (FILE:LINE:COL: SEVERITY: ID: message) or json (one object a line)",
              {}, "text json"},
    OptionRow{"jobs",      'j', A::required, "N",       G::check,       "with --check or --export=gallery: files checked or drawn at once (default: the number of cores)"},
    OptionRow{"export",    0,   A::required, "FORMAT",  G::exportPages, "write each screen the viewer stops at as a file: txt, ansi, html or png; gallery writes a browsable site of a whole tree",
              "One file for each pause prompt, each pause and Enter code and each END OF FILE screen, named NAME-001.EXT, NAME-002.EXT and so on after the display file's own name; a later file whose name without its extension is taken, also in other letter case, keeps its whole name (MENU.ASC-001.EXT). An existing file is replaced only by a complete new one, and never a file the run shows or one it wrote: the run stops there with status 2. Without --export, a standard output that is not a terminal gets the pages as ansi (txt when NO_COLOR is set). --export=gallery -o DIR PATH... writes a static site into DIR that any web server or a browser from file:// shows: an index page for each directory (subdirectories first, then thumbnails of the files' first screens in the viewer's listing order, with each file's dialect, SAUCE title, author, group and date, and the count of --check findings by severity) and a page for each file (every screen as selectable text in the bundled VGA font and as PNG, the SAUCE record, the findings with their lines, the file itself to download, links to the previous and next file). A second run into DIR draws again only the files whose bytes, name, neighbours or settings changed, and removes the pages of files that are gone.",
              "txt ansi html png gallery"},
    OptionRow{"output",    'o', A::required, "PATH",    G::exportPages, "with --export: the directory of the files, made when missing (default: the current one); with --convert: the file to write, whole or not at all (default: standard output)"},
    OptionRow{"no-status", 0,   A::none,     "",        G::exportPages, "with --export or a pipe: leave the status row out"},
    OptionRow{"whole",     0,   A::none,     "",        G::exportPages, "with --export or a pipe: the whole file as one tall screen with no prompts; a clear-screen code begins the next"},
    OptionRow{"9dot",      0,   A::none,     "",        G::exportPages, "with --export=png: cells 9 dots wide, line drawing joined up as in VGA text mode"},
    OptionRow{"follow",    0,   A::none,     "",        G::exportPages, "with --export=gallery or --serve: follow symbolic links (else they are left out)",
              "With --serve a link is followed only to a file or directory under the served root, even with --follow; without it no link is served at all."},
    OptionRow{"serve",     0,   A::none,     "",        G::exportPages, "serve the gallery of PATH (default: the current directory) live over HTTP, reloading open pages when a file changes",
              "The pages are those of --export=gallery, drawn when first asked for and kept by the file's hash; a browser's open page of a file reloads within a second of the file's change. Only GET and HEAD are answered, only files under PATH are served, and each request is logged on standard error. Ctrl-C ends the server with status 0."},
    OptionRow{"port",      0,   A::required, "N",       G::exportPages, "with --serve: the TCP port (default: 8437; 0 picks a free one and prints it)"},
    OptionRow{"bind",      0,   A::required, "ADDR",    G::exportPages, "with --serve: the address to listen on (default: 127.0.0.1; any other is reachable from elsewhere and warned of)"},
    OptionRow{"dialect",   0,   A::required, "DIALECT", G::view,        "read the files as DIALECT (wildcat, pcboard, pipe, ctrl-a, ansi) instead of by extension",
              "Without it the viewer, --export and a pipe take the dialect from the extension (.BBS wildcat, .PCB pcboard, .ANS and .ICE ansi) and otherwise from the codes the file holds; --check reads .PCB, .ANS and .ICE files as their dialect and every other file as wildcat. ANSI art is laid onto an 80-column grid (or the width of its SAUCE record) first; a SAUCE record that asks for iCE colours shows bright backgrounds."},
    OptionRow{"convert",   0,   A::none,     "",        G::convert,     "convert IN to another dialect: --convert --to=DIALECT [--from=DIALECT] [-o OUT] IN",
              "Standard error says which dialect IN was read as when --from is left out, and gives IN:LINE:COL: warning: followed by what was lost for everything the output cannot hold exactly: a pause that goes on by itself, an Enter prompt, paging codes, a variable with no counterpart (kept as its code's text), colours 00 and FF in pcboard, a glyph that ANSI takes for a control, text that reads as a code in the output dialect, codes of the input dialect this program does not know, ANSI art wider than 80 columns. The nearest equivalent is written instead. The status is 0 when the output was written, 2 when nothing was."},
    OptionRow{"to",        0,   A::required, "DIALECT", G::convert,     "with --convert: the dialect to write (wildcat, pcboard, pipe, ctrl-a, ansi)"},
    OptionRow{"from",      0,   A::required, "DIALECT", G::convert,     "with --convert: the dialect of IN; detected from its extension and content when left out"},
};
}  // namespace

std::span<const OptionRow> optionTable() { return rows; }

const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

std::vector<std::string_view> choicesOf(const OptionRow& row) {
    std::vector<std::string_view> words;
    std::string_view rest = row.choices;
    while (!rest.empty()) {
        std::size_t end = rest.find(' ');
        words.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return words;
}

std::string choiceList(const OptionRow& row) {
    std::vector<std::string_view> words = choicesOf(row);
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
        list += words[i];
    }
    return list;
}

std::string_view groupHeading(OptionGroup group) {
    switch (group) {
        case OptionGroup::general: return "General options";
        case OptionGroup::view: return "Viewing";
        case OptionGroup::check: return "Checking";
        case OptionGroup::exportPages: return "Exporting pages";
        case OptionGroup::convert: return "Converting between dialects";
    }
    return "";
}
