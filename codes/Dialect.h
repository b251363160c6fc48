// The BBS colour dialects: the ones this program reads and writes, and
// WWIV's, which it only recognises; what one row of the dialect table
// (codes/DialectTable.h) says of each, their names on the command line,
// and the dialect of a file detected from its name and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace codes {

class LineScanner;
class DialectWriter;
struct WriterOutput;

// One value a row of the dialect table, in the table's order.
enum class Dialect : std::uint8_t { wildcat, pcboard, pipe, ctrlA, ansi, wwiv };

// How a dialect's files are read.
enum class DialectLayout : std::uint8_t {
    lines,       // a line at a time, by its scanner, as the loader splits the file
    grid,        // laid onto an 80-column grid first, then shown as lines of our own
    recognised,  // only named where its codes stand: never read, never written
};

struct DialectRow {
    Dialect dialect;
    std::string_view name;        // on the command line and in messages
    std::string_view extensions;  // its own, upper case with ".", blank between; names match in any case
    DialectLayout layout;
    std::string_view expresses;   // what its codes can say, for the manual page
    // Its scanner (the line dialects only; nullptr otherwise). Substitution
    // only concerns this program's own variable codes.
    std::unique_ptr<LineScanner> (*scanner)(bool substitution);
    std::unique_ptr<DialectWriter> (*writer)(WriterOutput output);  // nullptr: never written (recognised only)
    // Its codes counted in a file's bytes, for detection by content; nullptr: never detected so.
    int (*codesIn)(std::string_view bytes);
    // Its codes standing in a file of another dialect: the byte every one
    // of them begins with, the length of the one at the start of `text` (0:
    // none; no function: its own scanner reads them), and the check's rule
    // and the words after the quoted code.
    char lead;
    std::size_t (*codeAt)(std::string_view text);
    std::string_view codeRule;
    std::string_view codeWhat;
    // The words after a quoted literal of its scanner: a lead byte that begins none of its codes.
    std::string_view notItsCode;
};

const DialectRow& dialectRow(Dialect dialect);
std::string_view dialectName(Dialect dialect);
// The dialect read and written of a name as dialectName gives it (any case), or nothing.
std::optional<Dialect> dialectNamed(std::string_view name);
// "wildcat, pcboard, pipe, ctrl-a, ansi", for messages.
std::string dialectNames();

struct Detection {
    Dialect dialect = Dialect::wildcat;
    std::string reason;  // "its extension .PCB", "its content: 12 pipe codes"
};

// The dialect of a file from its name's extension where that is one
// dialect's own, else from the codes its bytes hold.
Detection detectDialect(std::string_view fileName, std::string_view bytes);
// The dialect an extension is the own of (.BBS, .PCB, .ANS, .ICE), if any.
std::optional<Dialect> dialectOfExtension(std::string_view fileName);

}  // namespace codes
