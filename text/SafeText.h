// Outside text (file names, paths, messages of the system) made safe to
// show on a terminal: nothing in the result is a control byte, so a name
// cannot set the window title, clear the screen or move the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Printable ASCII and valid UTF-8 of printable characters stay as they are.
// C0 controls and DEL become caret escapes ("^[" for ESC, "^?" for DEL), C1
// controls and the characters that reorder text (U+0080..U+009F, U+2028,
// U+2029, U+202A..U+202E, U+2066..U+2069) "\u009B", and every byte that is
// not valid UTF-8 (raw C1 bytes among them) "\xHH".
std::string safeText(std::string_view outside);

// The length of the valid UTF-8 sequence at the start of `text` and its
// code point; 0 when the first byte begins none (or `text` is empty).
std::size_t utf8SequenceAt(std::string_view text, std::uint32_t& codePoint);
