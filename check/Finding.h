// One finding of the check. Positions are what an editor shows: lines
// counted by LF from 1, columns the 1-based byte in the line, an end one
// past the finding's last byte; the same span as file offsets (from 0, end
// exclusive) and, where the finding is something on the caller's screen,
// as screen columns (1 to 80, end exclusive, on the row the span ends on).
#pragma once

#include <cstddef>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Severity : std::uint8_t {
    note,     // right, but worth knowing
    warning,  // a caller sees something other than the author meant
    error,    // the viewer refuses the file or fails on it
};

std::string_view severityName(Severity severity);
// The severity of a name as severityName gives it, or nothing.
std::optional<Severity> severityNamed(std::string_view name);

// The one safe mend of a finding: the bytes [offset, endOffset) of the file
// replaced by `replacement`.
struct Fix {
    std::size_t offset = 0;
    std::size_t endOffset = 0;
    std::string replacement;
};

// A file's name as its findings report it, made safe for a terminal: one
// copy shared by all of them (a file may have thousands).
class FileName {
public:
    FileName() = default;
    FileName(std::string name) : text_(std::make_shared<const std::string>(std::move(name))) {}
    FileName(std::string_view name) : FileName(std::string(name)) {}
    FileName(const char* name) : FileName(std::string(name)) {}
    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    operator std::string_view() const { return view(); }
    // Findings of one file share the text, so most comparisons end at once.
    friend bool operator==(const FileName& a, const FileName& b) { return a.text_ == b.text_ || a.view() == b.view(); }
    friend std::strong_ordering operator<=>(const FileName& a, const FileName& b) {
        return a.text_ == b.text_ ? std::strong_ordering::equal : a.view() <=> b.view();
    }

private:
    std::shared_ptr<const std::string> text_;
};

struct Finding {
    FileName file;
    int line = 0;
    int column = 0;
    Severity severity = Severity::warning;
    std::string_view id;  // a literal of the rule table
    std::string message;
    int endLine = 0;  // 0: the same as line and column, an empty span
    int endColumn = 0;
    std::size_t offset = 0;
    std::size_t endOffset = 0;
    int screenColumn = 0;  // 0: not a place on the screen
    int screenEndColumn = 0;
    std::optional<Fix> fix;
};

// A finding at one place, with the rest of its fields left empty.
Finding findingAt(FileName file, int line, int column, std::string_view id, std::string message);

// Sorted by file, line, column, then id and message, so every run gives
// the same order.
bool operator<(const Finding& a, const Finding& b);

}  // namespace check
