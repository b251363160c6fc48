#!/usr/bin/env python3
"""Writes the example display files into examples/: DOS text files in CP437
with CRLF line ends and @-codes. Run it from anywhere."""

import os
import re

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")

# CP437 box drawing and shading, by name.
TL, TR, BL, BR, H, V = "\u2554", "\u2557", "\u255a", "\u255d", "\u2550", "\u2551"
LT, RT = "\u2560", "\u2563"
STL, STR, SBL, SBR, SH, SV = "\u250c", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502"
LIGHT, MEDIUM, DARK, FULL = "\u2591", "\u2592", "\u2593", "\u2588"
DOT = "\u2219"


def write(name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp437")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


SAMPLES = {"@USER@": "John Filesucker", "@SYSOP@": "Bored Operator", "@DOWNK@": "1523", "@UPK@": "61"}


def visible(text):
    """The text as it shows on screen: colour codes removed, the variables
    used inside boxes replaced by their sample values."""
    for code, sample in SAMPLES.items():
        text = text.replace(code, sample)
    return re.sub(r"@[0-9A-F]{2}@", "", text)


def padded(text, width):
    return text + " " * (width - len(visible(text)))


def boxed(width, text, frame, colour):
    """One row of a double-line box: frame, text padded to width, frame."""
    return f"{frame}{V}{colour}{padded(text, width)}{frame}{V}"


def welcome():
    w = 60
    left = " " * 9
    rows = [
        "@CLS@",
        "",
        f"{left}@09@{TL}{H * w}{TR}",
        left + boxed(w, "", "@09@", "@0F@"),
        left + boxed(w, "W E L C O M E   T O".center(w), "@09@", "@0E@"),
        left + boxed(w, "", "@09@", "@0F@"),
        left + boxed(w, "T H E   T I N T   B O X".center(w), "@09@", "@1F@"),
        left + boxed(w, "a display-file viewer's demonstration board".center(w), "@09@", "@0B@"),
        left + boxed(w, "", "@09@", "@0F@"),
        f"{left}@09@{LT}{H * w}{RT}",
        left + boxed(w, f"  {DOT} Colours:   @0C@red @0A@green @0E@yellow @0B@cyan @0D@magenta", "@09@", "@07@"),
        left + boxed(w, f"  {DOT} Blinking:  @8E@look here", "@09@", "@07@"),
        left + boxed(w, f"  {DOT} Shading:   {LIGHT * 6}{MEDIUM * 6}{DARK * 6}{FULL * 6}", "@09@", "@07@"),
        left + boxed(w, f"  {DOT} Reversed:  @70@ black on white @07@ and @4F@ white on red ", "@09@", "@07@"),
        left + boxed(w, "", "@09@", "@0F@"),
        f"{left}@09@{BL}{H * w}{BR}",
        "",
        f"{left}  @0E@{STL}{SH * 54}{STR}",
        f"{left}  @0E@{SV}@0F@{padded('  A colour lasts until the next colour code.', 54)}@0E@{SV}",
        f"{left}  @0E@{SV}@0F@{padded('  An @ that begins no code shows as text,', 54)}@0E@{SV}",
        f"{left}  @0E@{SV}@0F@{padded('  and so does an address like sysop@tintbox.example.', 54)}@0E@{SV}",
        f"{left}  @0E@{SBL}{SH * 54}{SBR}",
        "@07@",
    ]
    write("WELCOME.BBS", rows)


def menuRow(key1, text1, key2, text2):
    cell1 = padded(f" @0F@[{key1}]@07@ {text1}", 32)
    cell2 = padded(f" @0F@[{key2}]@07@ {text2}", 32)
    return f"@0E@  {SV}{cell1}@0E@{SV}   {SV}{cell2}@0E@{SV}"


def menu():
    rows = [
        "@CLS@@1F@ MAIN MENU " + " " * 47 + "@TIME@  @DATE@ @07@",
        "",
        "@0B@  Welcome back, @0F@@USER@@0B@ (@ALIAS@) from @FROM@.",
        "@0B@  You are on node @0F@@NODE@@0B@ and have @0F@@LEFT@@0B@ minutes left today.",
        "@0B@  Last call: @0F@@LASTCALL@@0B@   Calls: @0F@@CALLS@@0B@   Security: @0F@@SEC@",
        "@0B@  Line: @0F@@CONNECT@@0B@  (the connect string ends its own row)",
        "",
        f"@0E@  {STL}{SH * 32}{STR}   {STL}{SH * 32}{STR}",
        menuRow("M", "Messages", "F", "Files"),
        menuRow("B", "Bulletins", "D", "Download (@DOWNK@K so far)"),
        menuRow("C", "Chat with @SYSOP@", "U", "Upload (@UPK@K so far)"),
        menuRow("Q", "Questionnaire", "G", "Goodbye"),
        f"@0E@  {SBL}{SH * 32}{SBR}   {SBL}{SH * 32}{SBR}",
        "",
        "@0A@  Who else is on: @NODE001@ (node 1)",
        "@0A@  System: @BBS@ running version @VER@",
        "@07@  Callers to date: @TCALLS@   Messages: @TMSG@   Files: @TFILE@",
        "",
        "@0E@  Your choice? @BELL@@07@",
    ]
    write("MENU.BBS", rows)


def bulletin():
    rows = [
        # 78 columns: the blank the viewer adds after every line fills the 79th,
        # and the line stays on one row.
        "@CLS@@1E@ BULLETIN 1 " + DOT + " NEWS FROM THE SYSOP " + " " * 44 + "@07@",
        "",
        # One line here puts a short heading, not a long line, at the first
        # pause, so that the prompt after it does not wrap and scroll the
        # title away.
        "@0B@ What changed on the board this month, and what comes next:",
    ]
    topics = [
        ("New file areas", "Three new file areas have opened: utilities, text adventures and "
                           "ANSI art. Uploads to the art area earn double credit this month."),
        ("Hardware", "The board moved to a faster machine last weekend. If you saw a busy "
                     "signal on Saturday, that was us swapping cards."),
        ("Door games", "The trading game has been reset. Scores from the last season are "
                       "kept in the hall of fame bulletin."),
        ("Message bases", "Please keep the general base friendly. Off-topic threads move to "
                          "the lounge after a week."),
        ("Ratios", "The upload ratio stays at one to ten. Callers with a good record may "
                   "ask for a higher daily limit."),
        ("Meetings", "The next users' meeting is at the pizza place on Main Street, the "
                     "first Friday of the month, at seven."),
        ("Thanks", "Thanks to everyone who sent in a display file. The best ones are shown "
                   "at log-on in rotation."),
    ]
    number = 0
    for title, body in topics:
        number += 1
        rows.append(f"@0E@ {number}. {title}")
        words = body.split()
        line = ""
        for word in words:
            if len(line) + len(word) + 1 > 66:
                rows.append("@07@    " + line)
                line = word
            else:
                line = (line + " " + word).strip()
        rows.append("@07@    " + line)
        rows.append("")
    rows.append("@0B@ Line numbers, so that paging back and forth can be followed:")
    for n in range(1, 31):
        shade = (LIGHT, MEDIUM, DARK)[n % 3]
        rows.append(f"@0{'9ABCDE'[n % 6]}@  {shade * 3} bulletin line {n:2d} of 30 {shade * 3}")
    rows.append("")
    rows.append("@0F@ -- @SYSOP@, sysop of @BBS@")
    write("BULLETIN.BBS", rows)


def prompts():
    rows = [
        "@CLS@@1F@ PROMPTS " + " " * 69 + "@07@",  # 78 columns, as the bulletin's title
        "",
        " A display file can stop and wait for the caller.",
        "",
        " The pause code waits here: @PAUSE@",
        " After the pause prompt the text stays yellow until the next colour code.",
        "@07@",
        " The enter code accepts only Enter (or Esc): @ENTER@",
        "@07@ Back in white on black.",
        "",
        " Codes the viewer removes without a trace: [@NOPAUSE@][@NOSTOP@]",
        " A prompt in the middle of a line: before @ENTER@ after",
        "@07@",
        " That is all.",
    ]
    write("PROMPTS.BBS", rows)


def sauce(title, author, text_size):
    """A SAUCE record: what art editors append after the Ctrl-Z."""
    record = b"SAUCE00" + title.encode().ljust(35) + author.encode().ljust(20) + b"".ljust(20)
    record += b"19950203" + text_size.to_bytes(4, "little") + bytes([1, 0]) + (80).to_bytes(2, "little")
    record += (25).to_bytes(2, "little") + bytes(4) + bytes([0, 0]) + bytes(22)
    assert len(record) == 128
    return record


def mistakes():
    """One case of each kind of finding that tintshow --check reports."""
    lines = [
        "@CLS@@0E@ One mistake of each kind that tintshow --check finds.@07@",
        "",
        " @cls@ is in lower case, and codes are upper case.",
        " Welcome back, @USR@!",
        " @1f@Colour digits are upper-case hex digits.@07@",
        " @HELLO@ is no code at all.",
        " @IFSEC 10@Only callers of level 10 see this line on the BBS.@ENDIF@",
        " @X1EA PCBoard colour code.@07@",
        " |14A pipe colour code.@07@",
        " \x01YA Ctrl-A colour code.",
        " \x031A WWIV colour code.",
        " \x1b[1;33mAn ANSI escape sequence.",
        " @9E@Blinking yellow on blue.@07@",
        " A box line saved as UTF-8: \u2500\u2500\u2500\u2500\u2500\u2500",
        " Wider than the screen: @COMPANY@, @ADDR1@, @CITY@",
        " This line ends in LF alone,\nso the viewer runs it into this one.",
        " The end.",
    ]
    text = b""
    for line in lines:
        text += line.encode("utf-8") + b"\r\n"  # UTF-8 on purpose: the box line
    after = b"Notes after the end of the text.\r\n"
    with open(os.path.join(HERE, "MISTAKES.BBS"), "wb") as f:
        f.write(text + b"\x1a" + after + sauce("One mistake of each kind", "Bored Operator", len(text)))


if __name__ == "__main__":
    mistakes()
    welcome()
    menu()
    bulletin()
    prompts()
