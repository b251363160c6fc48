// The terminal database through setupterm. term.h defines a macro for every
// capability name (lines, columns, blink, ...), so it comes last and
// nothing here is named after a capability.
#include "tests/platform/TerminfoReference.h"

#include <string_view>

#include <curses.h>
#include <term.h>

namespace {

bool hasString(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::optional<TerminfoEntry> libraryTerminfo(const char* term) {
    if (term == nullptr || std::string_view(term).empty()) return std::nullopt;
    int status = 0;
    TERMINAL* before = cur_term;
    // -1 as the descriptor: nothing is asked of a device, only the entry read.
    if (setupterm(term, -1, &status) != OK) {
        // A refused entry may still have been made the current one.
        if (cur_term != nullptr && cur_term != before) del_curterm(cur_term);
        cur_term = before;
        // A printing terminal ("hc") is refused with status 1; its entry
        // exists, and says it can do nothing of what matters here.
        if (status == 1) return TerminfoEntry{};
        return std::nullopt;
    }
    TerminfoEntry entry;
    int count = tigetnum("colors");
    entry.colours = count > 0 ? count : 0;
    entry.movesCursor = hasString("cup") && tigetflag("hc") <= 0;
    entry.scrollRegion = hasString("csr");
    entry.backColourErase = tigetflag("bce") > 0;
    entry.blinks = hasString("blink");
    entry.directColour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0 || entry.colours >= 1 << 24;
    entry.lineFeedScrolls = hasString("ind") && std::string_view(tigetstr("ind")) == "\n";
    del_curterm(cur_term);
    cur_term = before;
    return entry;
}
