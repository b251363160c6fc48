// Turns the bytes a terminal sends for key presses into PC keys (character
// code and scan code). Pure: the caller feeds bytes, takes keys, and after
// a short quiet time (about 40 ms) calls flushPending, which makes a lone
// ESC the Esc key and drops an unfinished sequence. ESC before a key that
// starts no sequence is Alt with that key, an extended key (character 0).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/Host.h"

class KeyDecoder {
public:
    void feed(std::string_view bytes);
    std::optional<Key> next();
    // Bytes that may still become a key when more arrive.
    bool pending() const { return !buffer_.empty(); }
    std::size_t pendingBytes() const { return buffer_.size(); }
    void flushPending();
    // Forgets everything: the keys decoded and the bytes still pending.
    void clear();

private:
    void decode();
    // Returns the bytes used, or 0 when the sequence is not complete yet.
    std::size_t decodeEscape();
    std::size_t decodeAlt();
    std::size_t decodeUtf8();

    std::string buffer_;
    std::deque<Key> keys_;
};

// The PC scan code of an ordinary character key (US layout), 0 when none.
std::uint8_t scanCodeOf(std::uint8_t ch);
// Alt with the key of this character, as the PC gives it: character 0 and
// the scan code of Alt with that key.
Key altKey(std::uint8_t ch);
