// The rows of the option table, one option a line.
#include "app/OptionTable.h"

#include <array>

#include "codes/DialectTable.h"

namespace {
using A = OptionArgument;
using G = OptionGroup;
using codes::TextSink;

// The texts that list dialects, written from the dialect table.
constexpr void checkManual(TextSink& out) {
    // Fills the sink with the manual text of --check, literal prose alternating with lists that
    // codes:: writes from the dialect table, so a change in that table reaches the manual without
    // an edit here. It has to stay usable in a constant expression, because checkManualText below
    // is a constexpr variable built from its address. The pieces form one running paragraph and
    // their order is the order of the sentences.
    out << "A file named is checked whatever its name. A directory is walked for display files: names with a display-file or art extension (";
    // Nothing is put between two pieces here, so each literal carries its own spaces, commas and
    // brackets at the joints. This one ends with an opening bracket, the extensions follow with
    // the separator passed in, and the next literal starts with a comma and closes the bracket.
    codes::writeExtensions(out, ", ");
    // The figures, suffixes and file names in this prose are typed by hand. Unlike the extensions,
    // they don't follow a change in the code they describe and have to be edited here with it. The
    // literal ends in "A " because the dialect list comes next as the subject of its last
    // sentence.
    out << ", in any case) or matched by --include, leaving out dot-directories such as .git, editor backups (NAME~, #NAME#, .BAK, .ORIG, .SWP), binaries (a NUL byte in the first 4,096 bytes), CONFIGWC.BBS and the refused types; a quoted DOS pattern is matched in its directory. A FIFO, socket, device or directory named as a file is never read: it is named on standard error with its kind. Each finding is one line FILE:LINE:COL: SEVERITY: ID: message, sorted by file, line and column; LINE counts LF line ends and COL is the byte in the line; every occurrence on a line is a finding of its own. An error is something the viewer refuses or fails on, a warning something a caller sees other than meant (a code shown as written, another dialect's code, an LF line end, UTF-8, a line that ends in column 80 and so adds a blank row, bytes after the Ctrl-Z), a note something right but worth knowing (a host code the viewer does not simulate, a blinking background, a line that wraps, a SAUCE record); --list-rules names every rule. A ";
    codes::writeOtherLineDialects(out);
    // Starts with a space and the noun, so that the list before it reads as "A ... file is
    // checked". The default level given here, error, also stands in the help of the --fail-on row,
    // and the two have to change together.
    out << " file is checked in its own codes, as the viewer shows it. File names are shown as the file system spells them, with control characters as visible escapes. The status is 0 when no finding is at or above --fail-on (error unless set), 1 when one is, 2 when the run failed: a path that cannot be read, a bad option, a report that cannot be written. An error finding gave status 2 before; it gives 1 now, so a script can tell findings from a failed run.";
}
// The help of --dialect. It lands in OptionRow::help, which is a single line, so no piece of it
// may hold a line break.
constexpr void dialectHelp(TextSink& out) {
    out << "read the files as DIALECT (";
    // toHelp makes the same call, which keeps the names listed for --dialect and for --to
    // identical.
    codes::writeDialectNames(out);
    out << ") instead of by extension";
}
// The longer text of the same option, which goes into the row's manual field. It tells what
// happens when the option is left out, and that differs by mode: the first list shows each
// extension with its dialect, the second names the extensions that --check does not read as
// wildcat.
constexpr void dialectManual(TextSink& out) {
    out << "Without it the viewer, --export and a pipe take the dialect from the extension (";
    codes::writeExtensionsByDialect(out);
    out << ") and otherwise from the codes the file holds; --check reads ";
    // This list stands in the middle of a sentence, as the object of "reads", so the literals
    // around it supply the words and the spaces on both sides.
    codes::writeOtherExtensions(out);
    out << " files as their dialect and every other file as wildcat. ANSI art is laid onto an 80-column grid (or the width of its SAUCE record) first; a SAUCE record that asks for iCE colours shows bright backgrounds.";
}
// The help of --to, again held to one line. The names inside the brackets come from the dialect
// table, while xbin is added as prose after them. The row of this option has no choices, so the
// parser hands on whatever word is given and does not check it against this list.
constexpr void toHelp(TextSink& out) {
    out << "with --convert: the dialect to write (";
    codes::writeDialectNames(out);
    out << "), or xbin: art (ANSI, BIN, XBin, ADF, IDF, TND) as compressed XBin with its palette and font when they are not the defaults";
}
// Runs the writer during compilation and keeps the finished characters in an object with static
// storage. The rows hold only string_views, so the text has to outlive them, and a temporary would
// not. The writer is passed as a template argument, which gives each of the four texts a constant
// of its own. All four have to be defined before the table that reads them.
constexpr auto checkManualText = codes::constText<&checkManual>();
constexpr auto dialectHelpText = codes::constText<&dialectHelp>();
constexpr auto dialectManualText = codes::constText<&dialectManual>();
constexpr auto toHelpText = codes::constText<&toHelp>();

// The array takes its length from the rows listed, so a new option needs only a new row. The
// position of a row has meaning: the parser gives getopt 256 plus the index and turns the result
// back with the same table, and it lists the candidates for an abbreviation in this order ("--co"
// gives --color, --convert). Long names and short letters have to be unique. Fields go by
// position, so a row with choices but no manual text writes {} between them, as fail-on does. Rows
// of one group need not be adjacent: info is general but stands among the export rows.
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
    OptionRow{"quick",     0,   A::none,     "",        G::view,        "no start prompt before each file and no wait after the banner: each file's first page at once"},
    OptionRow{"quiet",     0,   A::none,     "",        G::view,        "no notice after the run: that a terminal's own colours may differ from the VGA's (what went wrong is still said)"},
    OptionRow{"watch",     0,   A::required, "FILE",    G::view,        "show FILE and show its page again each time it is saved",
              "The file is taken once it has been unchanged for about 0.4 s, so a save written in pieces is never shown half done. The page keeps its place as far as the file still has it; a file that cannot be loaded is named on the status row, and the next good save is shown."},
    OptionRow{"check",     0,   A::none,     "",        G::check,       "check display files and report findings; PATH is a file, a directory or a pattern",
              checkManualText.view()},
    OptionRow{"strict",    0,   A::none,     "",        G::check,       "with --check: the same as --fail-on=warning"},
    OptionRow{"fail-on",   0,   A::required, "LEVEL",   G::check,       "with --check: end with status 1 when a finding is at LEVEL or above (note, warning, error; default error)",
              {}, "note warning error"},
    OptionRow{"format",    0,   A::required, "FORMAT",  G::check,       "with --check: text (FILE:LINE:COL: SEVERITY: ID: message), json (one object a line), github (workflow annotations) or sarif (one SARIF 2.1.0 log)",
              "json objects carry version (2), file, line, column, endLine, endColumn (one past the end), offset and endOffset (bytes of the file from 0), screenColumn and screenEndColumn (1 to 80, where the finding is on the caller's screen), severity, id, message and, for a finding with a safe mend, fix (offset, endOffset, replacement). sarif writes the rules with their ids and descriptions and the results with their regions and fixes. github writes ::error, ::warning and ::notice lines that GitHub Actions shows as annotations; for the text form the package's documentation holds a problem matcher (tintshow-problem-matcher.json).",
              "text json github sarif"},
    OptionRow{"jobs",      'j', A::required, "N",       G::check,       "with --check or --export: files checked or drawn at once, each on a thread of its own (default: the number of cores; at most 256 for --check)",
              "With --export the files written, their names, the messages and the status are the same whatever the number; on a terminal, standard error shows how many files are done."},
    OptionRow{"list-rules", 0,  A::none,     "",        G::check,       "with --check: list the rules, each with its id, severity and why it matters ([fix] where --fix mends it); --format=json for JSON lines"},
    OptionRow{"disable",   0,   A::required, "IDS",     G::check,       "with --check: report nothing of these rules (ids separated by commas, or all)"},
    OptionRow{"enable",    0,   A::required, "IDS",     G::check,       "with --check: report these rules again (after --disable or a config file)"},
    OptionRow{"severity",  0,   A::required, "ID:LEVEL", G::check,      "with --check: report rule ID at LEVEL (note, warning, error)"},
    OptionRow{"exclude",   0,   A::required, "GLOB",    G::check,       "with --check: leave out walked files and directories whose path or name GLOB matches (repeatable)"},
    OptionRow{"include",   0,   A::required, "GLOB",    G::check,       "with --check: also take walked files whose path or name GLOB matches, whatever their extension (repeatable)"},
    OptionRow{"verbose",   0,   A::none,     "",        G::check,       "with --check: say on standard error how many files were checked and how many a walk left out, and why"},
    OptionRow{"fix",       0,   A::none,     "",        G::check,       "with --check: make every mend that is safe (a code in the wrong case, colour digits in lower case) in the file itself",
              "Each file is written whole to a temporary file beside it with its permission bits and renamed over it, so it is never left half written; a read-only file is named on standard error and left as it is. Standard error says how many findings each file had mended; the findings left are reported as usual. A second --fix changes nothing."},
    OptionRow{"no-config", 0,   A::none,     "",        G::check,       "with --check: read no .tintshow.toml file",
              "Without it each file is checked with the settings of the nearest .tintshow.toml in its directory or above: [rules] with disable = [\"ID\", ...] and enable = [...], [severity] with ID = \"LEVEL\", and [files.\"GLOB\"] tables with disable and enable for the files a shell pattern matches (against the path from the config file's directory or the name), and [walk] with exclude = [\"GLOB\", ...] and include = [...]: patterns matched in the same way that the walk of its directory and those below adds to --exclude and --include (an excluded directory is not entered). The command line's --disable, --enable and --severity come after them. A display file cannot hold an exception of its own (a comment would show), so per-file exceptions go there. A config file that cannot be read fails the run with status 2."},
    OptionRow{"diff",      0,   A::none,     "",        G::check,       "with --check: print what --fix would change as a unified diff (patch -p0 applies it) and change nothing"},
    OptionRow{"export",    0,   A::required, "FORMAT",  G::exportPages, "write each screen the viewer stops at as a file: txt, ansi, html or png; gallery writes a browsable site of a whole tree",
              "One file for each pause prompt, each pause and Enter code and each END OF FILE screen (art files: one file of the whole piece, see --pages), named NAME-001.EXT, NAME-002.EXT and so on after the display file's own name; a later file whose name without its extension is taken, also in other letter case, keeps its whole name (MENU.ASC-001.EXT). An existing file is replaced only by a complete new one, and never a file the run shows or one it wrote: the run stops there with status 2. Without --export, a standard output that is not a terminal gets the pages as ansi (txt when NO_COLOR is set). --export=gallery -o DIR PATH... writes a static site into DIR that any web server or a browser from file:// shows: an index page for each directory (subdirectories first, then thumbnails of the files' first screens in the viewer's listing order, with each file's dialect, SAUCE title, author, group and date, and the count of --check findings by severity) and a page for each file (every screen as selectable text in the bundled VGA font and as PNG, the SAUCE record, the findings with their lines, the file itself to download, links to the previous and next file). A second run into DIR draws again only the files whose bytes, name, neighbours or settings changed, and removes the pages of files that are gone.",
              "txt ansi html png gallery"},
    OptionRow{"output",    'o', A::required, "PATH",    G::exportPages, "with --export: the directory of the files, made when missing (default: the current one); with --convert: the file to write, whole or not at all (default: standard output)"},
    OptionRow{"no-status", 0,   A::none,     "",        G::exportPages, "with --export or a pipe: leave the status row out"},
    OptionRow{"whole",     0,   A::none,     "",        G::exportPages, "with --export or a pipe: the whole file as one tall screen with no prompts; a clear-screen code begins the next"},
    OptionRow{"color",     0,   A::required, "WHEN",    G::exportPages, "with a pipe: auto (the default: ANSI colour, plain text when NO_COLOR is set), always or never",
              "always gives ANSI colour whatever NO_COLOR says; never gives plain text.",
              "auto always never"},
    OptionRow{"rows",      0,   A::required, "N",       G::exportPages, "with a pipe: the rows of a page, the status row included (24 to 1000; default: the terminal's, else 25)"},
    OptionRow{"crlf",      0,   A::none,     "",        G::exportPages, "with a pipe: CR LF line ends, as DOS wrote them (LF without it)"},
    OptionRow{"max-pages", 0,   A::required, "N",       G::exportPages, "with --export, --serve or a pipe: at most N screens of one file (default 1000); a file with more is cut there, said, and the status is 2"},
    OptionRow{"9dot",      0,   A::none,     "",        G::exportPages, "with --export=png: cells 9 dots wide, line drawing joined up as in VGA text mode"},
    OptionRow{"pages",     0,   A::none,     "",        G::exportPages, "with --export: art files as the viewer's pages too, not one whole image a piece",
              "Art files are .ANS, .ICE, .BIN, .XB, .ADF, .IDF and .TND files, .ASC files with a SAUCE record, and files that begin with an XBin or TundraDraw header. Without --pages each is written whole as one output (NAME-001.EXT) at the width its SAUCE record or its format gives (up to 1,024 columns; BIN without a record 160), in its own palette, font and letter spacing and, in PNG and HTML, its exact 24-bit colours; display files keep one output a page. With --dialect every file is read in that dialect and written as pages."},
    OptionRow{"aspect",    0,   A::none,     "",        G::exportPages, "with --export=png: art whose SAUCE record says it was drawn for a CRT's 4:3 screen stretched 35% taller, as it showed there"},
    OptionRow{"scale",     0,   A::required, "N",       G::exportPages, "with --export=png: each dot of art N x N pixels (1 to 8)"},
    OptionRow{"font",      0,   A::required, "NAME",    G::exportPages, "with --export=png: draw art in the font NAME (as SAUCE names fonts: IBM VGA, IBM VGA50, IBM EGA, IBM EGA43, Amiga Topaz 1, ...) instead of the one its SAUCE record names",
              "Without it each piece is drawn in the font its SAUCE record names, or in its own font (XBin, ADF, IDF), else in IBM VGA. A name this program does not have (a code page such as IBM VGA 850) is drawn in IBM VGA with a warning naming it. The fonts come from the fonts-pc, fonts-pc-extra and fonts-amiga packages; --list-fonts names them."},
    OptionRow{"info",      0,   A::required, "FILE",    G::general,     "show what FILE is (its art format and size in cells) and its SAUCE record: title, author, group, date, size, font, flags and comments"},
    OptionRow{"list-fonts", 0,  A::none,     "",        G::exportPages, "list the fonts art can be drawn in, each with its package and whether it is installed, and end"},
    OptionRow{"24bit",     0,   A::none,     "",        G::exportPages, "with --export=txt or --export=ansi: exact colours (art's, and those of ANSI pages in 24-bit or 256-colour codes) as 24-bit SGR (38;2 and 48;2) instead of the nearest of the 16 VGA colours"},
    OptionRow{"follow",    0,   A::none,     "",        G::exportPages, "with --export=gallery or --serve: follow symbolic links (else they are left out)",
              "With --serve a link is followed only to a file or directory under the served root, even with --follow; without it no link is served at all."},
    OptionRow{"serve",     0,   A::none,     "",        G::exportPages, "serve the gallery of PATH (default: the current directory) live over HTTP, reloading open pages when a file changes",
              "The pages are those of --export=gallery, drawn when first asked for and kept by the file's hash; a browser's open page of a file reloads within a second of the file's change. Only GET and HEAD are answered, only files under PATH are served, and each request is logged on standard error. Ctrl-C ends the server with status 0."},
    OptionRow{"port",      0,   A::required, "N",       G::exportPages, "with --serve: the TCP port (default: 8437; 0 picks a free one and prints it)"},
    OptionRow{"bind",      0,   A::required, "ADDR",    G::exportPages, "with --serve: the address to listen on (default: 127.0.0.1; any other is reachable from elsewhere and warned of)"},
    OptionRow{"dialect",   0,   A::required, "DIALECT", G::view,        dialectHelpText.view(), dialectManualText.view()},
    OptionRow{"convert",   0,   A::none,     "",        G::convert,     "convert IN to another dialect: --convert --to=DIALECT [--from=DIALECT] [-o OUT] IN",
              "Standard error says which dialect IN was read as when --from is left out, and gives IN:LINE:COL: warning: followed by what was lost for everything the output cannot hold exactly: a pause that goes on by itself, an Enter prompt, paging codes, a variable with no counterpart (kept as its code's text), colours 00 and FF in pcboard, a glyph that ANSI takes for a control, text that reads as a code in the output dialect, codes of the input dialect this program does not know, ANSI art wider than 80 columns. The nearest equivalent is written instead. The status is 0 when the output was written, 2 when nothing was."},
    OptionRow{"to",        0,   A::required, "DIALECT", G::convert,     toHelpText.view()},
    OptionRow{"from",      0,   A::required, "DIALECT", G::convert,     "with --convert: the dialect of IN; detected from its extension and content when left out"},
};
}  // namespace

// A view of the static array, not a copy. Indexes and addresses are the same on each call and last
// for the whole run, which is why ParsedOptions can keep the option names as string_views into
// these rows.
std::span<const OptionRow> optionTable() { return rows; }

// Compares the whole name, with its case and without dashes: "dialect" finds its row, while
// "--dialect", "Dialect" and "dial" find none. Abbreviations are worked out by getopt in the
// parser, not here.
const OptionRow* findOption(std::string_view name) {
    // The loop variable has to be a reference, since its address is returned. With a copy the
    // pointer would refer to a local that is gone after the return.
    for (const OptionRow& row : rows)
        if (row.name == name) return &row;
    // An unknown name is an ordinary result, so a caller has to test the pointer before using it.
    return nullptr;
}

// Cuts the text at its spaces without copying letters. The views point into the characters behind
// row.choices, which for the table are literals, so they stay valid after the vector or a copied
// row is gone. choiceNamed in the parser relies on this when it returns one of these words after
// the vector has been destroyed.
std::vector<std::string_view> choicesOf(const OptionRow& row) {
    std::vector<std::string_view> words;
    std::string_view rest = row.choices;
    // A row that takes any value has empty choices, so the loop is not entered and the result is
    // an empty vector. For "terminal vga" it runs twice: the space is found at 8, "terminal" is
    // stored and "vga" remains; then no space is found, "vga" is stored and nothing remains.
    while (!rest.empty()) {
        std::size_t end = rest.find(' ');
        // Without a further space, end is npos, and substr then takes everything that is left, so
        // the last word needs no case of its own. Two spaces in a row would store an empty word,
        // so the table puts exactly one between words.
        words.push_back(rest.substr(0, end));
        // The npos case has to be told apart: npos + 1 wraps round to 0, the rest would stay the
        // same text and the loop would not end. In the other case the + 1 steps over the space
        // itself.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return words;
}

// Joins the words with commas and puts "or" before the last. The parser uses it in its messages,
// so --palette=x is answered with "takes terminal or vga, not x". No choices give an empty string
// and a single one gives the bare word.
std::string choiceList(const OptionRow& row) {
    std::vector<std::string_view> words = choicesOf(row);
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The separator is written before each word but the first, so none is left over at the
        // end. With the three words of "note warning error", i = 1 compares 2 with 3 and adds a
        // comma, and i = 2 compares 3 with 3 and adds " or ", giving "note, warning or error".
        // Adding 1 to i instead of taking 1 from size() keeps the unsigned arithmetic from
        // wrapping.
        if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
        list += words[i];
    }
    return list;
}

// Returns views of string literals, which a caller may keep. Since the table mixes the groups, a
// list with one heading per group has to collect the rows by their group field; printing a heading
// whenever the group changes would repeat some.
std::string_view groupHeading(OptionGroup group) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a group is added to OptionGroup.
    switch (group) {
        case OptionGroup::general: return "General options";
        case OptionGroup::view: return "Viewing";
        case OptionGroup::check: return "Checking";
        // The enumerator has the longer name because export alone is a keyword of C++.
        case OptionGroup::exportPages: return "Exporting pages";
        case OptionGroup::convert: return "Converting between dialects";
    }
    // Reached only for a value without a case above, and needed because the function must return
    // something on that path too. Such a group would get an empty heading rather than an error.
    return "";
}
