// The BBS colour dialects: the ones this program reads and writes, and
// WWIV's, which it only recognises; their names on the command line, and
// the dialect of a file detected from its name and bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codes {

enum class Dialect : std::uint8_t { wildcat, pcboard, pipe, ctrlA, ansi, wwiv };

// The dialects read and written; WWIV's palette codes have no fixed colour.
inline constexpr Dialect allDialects[] = {Dialect::wildcat, Dialect::pcboard, Dialect::pipe, Dialect::ctrlA,
                                          Dialect::ansi};

std::string_view dialectName(Dialect dialect);
// The dialect of a name as dialectName gives it (any case), or nothing.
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

struct DialectExtension {
    std::string_view text;  // with its ".", upper case; names match it in any case
    Dialect dialect;
};
// The extensions that are one dialect's own.
inline constexpr DialectExtension dialectExtensions[] = {
    {".BBS", Dialect::wildcat},
    {".PCB", Dialect::pcboard},
    {".ANS", Dialect::ansi},
    {".ICE", Dialect::ansi},
};

}  // namespace codes
