// The key decoder: what terminals send for each key, in the CSI, SS3 and
// Linux console forms, and the lone-ESC rule.
#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/KeyDecoder.h"

namespace {

std::vector<Key> decodeAll(KeyDecoder& d) {
    std::vector<Key> keys;
    while (auto k = d.next()) keys.push_back(*k);
    return keys;
}

std::vector<Key> decode(std::string_view bytes) {
    KeyDecoder d;
    d.feed(bytes);
    EXPECT_FALSE(d.pending()) << "left pending: " << bytes.size() << " bytes";
    return decodeAll(d);
}

}  // namespace

TEST(KeyDecoder, SequencesGiveTheirPcKeys) {
    struct Case {
        std::string_view bytes;
        Key key;
    };
    const Case cases[] = {
        {"\x1b[A", {0, 72}},    {"\x1b[B", {0, 80}},    {"\x1b[C", {0, 77}},    {"\x1b[D", {0, 75}},     // arrows, CSI
        {"\x1bOA", {0, 72}},    {"\x1bOB", {0, 80}},    {"\x1bOC", {0, 77}},    {"\x1bOD", {0, 75}},     // arrows, SS3
        {"\x1b[1;5A", {0, 72}}, {"\x1b[1;2D", {0, 75}},                                               // with modifiers
        {"\x1b[H", {0, 71}},    {"\x1b[F", {0, 79}},    {"\x1bOH", {0, 71}},    {"\x1bOF", {0, 79}},     // Home, End
        {"\x1b[1~", {0, 71}},   {"\x1b[4~", {0, 79}},   {"\x1b[7~", {0, 71}},   {"\x1b[8~", {0, 79}},    //
        {"\x1b[2~", {0, 82}},   {"\x1b[3~", {0, 83}},   {"\x1b[5~", {0, 73}},   {"\x1b[6~", {0, 81}},    // Ins Del PgUp PgDn
        {"\x1b[3;5~", {0, 83}},                                                                        //
        {"\x1bOP", {0, 59}},    {"\x1bOQ", {0, 60}},    {"\x1bOR", {0, 61}},    {"\x1bOS", {0, 62}},     // F1-F4, SS3
        {"\x1b[11~", {0, 59}},  {"\x1b[12~", {0, 60}},  {"\x1b[13~", {0, 61}},  {"\x1b[14~", {0, 62}},   // F1-F4, CSI
        {"\x1b[15~", {0, 63}},  {"\x1b[17~", {0, 64}},  {"\x1b[18~", {0, 65}},  {"\x1b[19~", {0, 66}},   // F5-F8
        {"\x1b[20~", {0, 67}},  {"\x1b[21~", {0, 68}},  {"\x1b[23~", {0, 133}}, {"\x1b[24~", {0, 134}},  // F9-F12
        {"\x1b[1;2P", {0, 59}},                                                                        //
        {"\x1b[[A", {0, 59}},   {"\x1b[[B", {0, 60}},   {"\x1b[[C", {0, 61}},   {"\x1b[[D", {0, 62}},    // Linux console F1-F5
        {"\x1b[[E", {0, 63}},                                                                          //
        {"\r", {13, 28}},       {"\n", {13, 28}},       {"\x7f", {8, 14}},      {"\b", {8, 14}},         // Enter, Backspace
        {"\t", {9, 15}},        {"a", {'a', 30}},       {"N", {'N', 49}},       {"5", {'5', 6}},         // ordinary keys
        {" ", {' ', 57}},       {"\x03", {3, 0}},                                                      //
        {"\xc3\xa9", {0x82, 0}}, {"\xe2\x96\x91", {0xB0, 0}},                                          // UTF-8 to CP437
    };
    for (const Case& c : cases) {
        std::vector<Key> keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys[0], c.key) << testing::PrintToString(c.bytes) << " gave " << int(keys[0].ch) << ","
                                  << int(keys[0].scan);
    }
}

TEST(KeyDecoder, UnknownSequencesAndUnmappedCharactersAreSwallowed) {
    for (std::string_view bytes : {"\x1b[200~", "\x1b[<0;3;4M", "\x1b[99X", "\x1bOx", "\xe2\x82\xac", "\xff", "\x80"}) {
        EXPECT_TRUE(decode(bytes).empty()) << testing::PrintToString(bytes);
    }
    // What follows a swallowed sequence still counts.
    EXPECT_EQ(decode("\x1b[9999zq"), (std::vector<Key>{{'q', 16}}));
}

TEST(KeyDecoder, LoneEscapeWaitsForTheFlush) {
    KeyDecoder d;
    d.feed("\x1b");
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.next(), std::nullopt);
    d.flushPending();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(decodeAll(d), (std::vector<Key>{{27, 1}}));
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
    KeyDecoder d;
    for (char b : std::string_view("\x1b[1;5A\x1bOP\xc3\xa9")) {
        d.feed(std::string_view(&b, 1));
    }
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(decodeAll(d), (std::vector<Key>{{0, 72}, {0, 59}, {0x82, 0}}));
}

TEST(KeyDecoder, EscapeBeforeAnotherKeyOrSequence) {
    EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<Key>{{27, 1}, {0, 72}}));
    EXPECT_EQ(decode("\x1b\x1bq"), (std::vector<Key>{{27, 1}, {0, 16}}));
    // An unfinished sequence is dropped by the flush, not shown as keys.
    KeyDecoder d;
    d.feed("\x1b[1;");
    EXPECT_TRUE(d.pending());
    d.flushPending();
    EXPECT_TRUE(decodeAll(d).empty());
}

// Alt with a key reaches the program as an extended key (character 0), never
// as Esc followed by the key, so no Alt combination quits at a prompt.
TEST(KeyDecoder, AltCombinationsAreExtendedKeys) {
    struct Case {
        std::string_view bytes;
        Key key;
    };
    const Case cases[] = {
        {"\x1bx", {0, 45}},  {"\x1bX", {0, 45}},  {"\x1bq", {0, 16}},   {"\x1bn", {0, 49}},   // letters
        {"\x1b" "1", {0, 120}}, {"\x1b" "0", {0, 129}}, {"\x1b-", {0, 130}}, {"\x1b=", {0, 131}},  // number row
        {"\x1b\r", {0, 28}}, {"\x1b\x7f", {0, 14}}, {"\x1b ", {0, 57}},  {"\x1b\xc3\xa9", {0, 0}},  // Enter, Backspace, blank, é
    };
    for (const Case& c : cases) {
        std::vector<Key> keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys[0], c.key) << testing::PrintToString(c.bytes) << " gave " << int(keys[0].ch) << ","
                                  << int(keys[0].scan);
    }
    // Alt with "[" or "O" is told from a sequence only by the quiet time.
    for (std::string_view bytes : {"\x1b[", "\x1bO"}) {
        KeyDecoder d;
        d.feed(bytes);
        EXPECT_TRUE(d.pending());
        d.flushPending();
        EXPECT_EQ(decodeAll(d), (std::vector<Key>{altKey(static_cast<std::uint8_t>(bytes[1]))}));
    }
}

// The CP437 glyphs of control bytes typed or pasted as characters are keys
// without a character; only the Esc and Enter keys themselves give 27 and 13.
TEST(KeyDecoder, GlyphsOfControlBytesAreOrdinaryKeys) {
    for (std::string_view glyph : {"\xe2\x86\x90", "\xe2\x99\xaa", "\xe2\x98\xba", "\xe2\x86\x92"}) {  // ← ♪ ☺ →
        EXPECT_EQ(decode(glyph), (std::vector<Key>{{0, 0}})) << testing::PrintToString(glyph);
    }
    EXPECT_EQ(decode("\xe2\x8c\x82"), (std::vector<Key>{{0x7F, 0}}));  // ⌂ is no control
}

TEST(KeyDecoder, ClearForgetsKeysAndPendingBytes) {
    KeyDecoder d;
    d.feed(" \x1b");
    d.clear();
    EXPECT_FALSE(d.pending());
    d.flushPending();
    EXPECT_EQ(d.next(), std::nullopt);
}
