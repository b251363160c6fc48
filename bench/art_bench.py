"""PNG export of real ANSI art beside ansilove: a pack of 1,000 pieces cut
from the art that ships with the ansilove package, exported with -j N
against ansilove under xargs -P N, and one 160-column piece (a SAUCE width)
in 16 colours and the same piece in 24-bit colour codes. Cells are counted
from 0 here, rows down and columns across."""
import glob
import os
import shutil
import statistics

from timing import seconds

ART = "/usr/share/doc/ansilove/examples"
WIDE = 160
VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
# SGR colour numbers 30..37 and 40..47 in PC colour order.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def pieces():
    """The art of the package, each piece's bytes before its end-of-file
    mark and SAUCE record."""
    found = []
    for path in sorted(glob.glob(os.path.join(ART, "*", "*.ans"))):
        with open(path, "rb") as f:
            data = f.read()
        found.append(data.split(b"\x1a")[0])
    return found


def make_pack(directory, files=1000):
    """`files` ANSI files of 20 to 150 lines cut from the art's lines (each
    piece's first line resets the colours), all in one directory, twice:
    one copy for each program, since ansilove writes its images beside
    the files. Returns the two directories."""
    lines = []
    for art in pieces():
        rows = art.split(b"\r\n")
        if rows and not rows[-1]:
            rows.pop()
        rows[0] = b"\x1b[0m" + rows[0]
        lines += rows
    copies = [os.path.join(directory, "pack-ours"), os.path.join(directory, "pack-theirs")]
    for copy in copies:
        os.makedirs(copy, exist_ok=True)
    for n in range(files):
        start, count = (n * 37) % len(lines), 20 + (n * 53) % 131
        data = b"".join(lines[(start + k) % len(lines)] + b"\r\n" for k in range(count))
        for copy in copies:
            with open(os.path.join(copy, f"ART{n:04d}.ANS"), "wb") as out:
                out.write(data)
    return copies


def cells_of(art, columns=80):
    """The cells (glyph, foreground 0..15, background 0..7, blink) of ANSI
    art that moves only with CR, LF, wrapping and ESC[nC, as drawn on a
    screen `columns` wide. Returns a list of rows."""
    rows, row, column = [], 0, 0
    fg, bg, bold, blink = 7, 0, False, False
    blank = (0x20, 7, 0, False)

    def put(cell):
        while len(rows) <= row:
            rows.append([blank] * columns)
        rows[row][column] = cell

    i = 0
    while i < len(art):
        byte = art[i]
        if byte == 0x1B and art[i + 1:i + 2] == b"[":
            end = i + 2
            while end < len(art) and not (0x40 <= art[end] <= 0x7E):
                end += 1
            params = [int(p) if p.isdigit() else 0 for p in art[i + 2:end].decode("latin-1").split(";")]
            final = art[end:end + 1]
            if final == b"m":
                for p in params:
                    if p == 0:
                        fg, bg, bold, blink = 7, 0, False, False
                    elif p == 1:
                        bold = True
                    elif p == 5:
                        blink = True
                    elif 30 <= p <= 37:
                        fg = ANSI_TO_PC[p - 30]
                    elif 40 <= p <= 47:
                        bg = ANSI_TO_PC[p - 40]
            elif final == b"C":
                column = min(columns - 1, column + max(1, params[0]))
            i = end + 1
            continue
        i += 1
        if byte == 0x0D:
            column = 0
        elif byte == 0x0A:
            row, column = row + 1, 0
        else:
            put((byte, fg + (8 if bold else 0), bg, blink))
            column += 1
            if column == columns:
                row, column = row + 1, 0
    return rows


def tinted(colour, band):
    """A VGA colour moved off the palette, more or less by the band."""
    return tuple(min(255, max(0, c + (5 - band) * 3 + k)) for k, c in enumerate(colour))


def ansi_rows(rows, true_colour, shaded=False):
    """Rows of cells written back as ANSI art: one SGR a change of colour,
    every cell written, so that each row fills the width and no cell keeps
    the screen's own colours. In 24-bit colour the piece's 16 colours
    are each moved a little off the VGA palette, or, `shaded`, moved a
    different amount each 20 rows, as shading in 24-bit art does (about
    150 colours)."""
    out = bytearray()
    for r, cells in enumerate(rows):
        current = None
        for glyph, fg, bg, blink in cells:
            if true_colour:
                band = r // 20 if shaded else 0
                f, b = tinted(VGA[fg], band), tinted(VGA[bg], band)
                sgr = f"\x1b[0{';5' if blink else ''};38;2;{f[0]};{f[1]};{f[2]};48;2;{b[0]};{b[1]};{b[2]}m"
            else:
                bright = ";1" if fg > 7 else ""
                sgr = f"\x1b[0{bright}{';5' if blink else ''};{30 + ANSI_TO_PC[fg % 8]};{40 + ANSI_TO_PC[bg]}m"
            if sgr != current:
                out += sgr.encode()
                current = sgr
            out.append(glyph)
    return bytes(out) + b"\x1b[0m"


def sauce(columns, rows, size):
    """A SAUCE record (with its end-of-file mark) of ANSI art `columns` wide."""
    def field(text, length):
        return text.encode("cp437").ljust(length, b" ")
    record = (b"SAUCE00" + field("A 160-column piece", 35) + field("bench", 20) + field("tintshow", 20) +
              b"20270101" + size.to_bytes(4, "little") + bytes([1, 1]) + columns.to_bytes(2, "little") +
              rows.to_bytes(2, "little") + bytes(4) + bytes([0, 0]) + b"IBM VGA".ljust(22, b"\0"))
    assert len(record) == 128
    return b"\x1a" + record


def make_wide(directory):
    """WIDE16.ANS: the art's pieces stacked in two columns of 80, 160 wide
    by SAUCE, in the 16 colours; WIDE24.ANS: the same cells in 24-bit
    colour codes; SHADED.ANS: in 24-bit shades. Returns the paths and the
    piece's rows."""
    stacks = [[], []]
    arts = pieces()
    for n, art in enumerate(arts):
        stacks[0] += cells_of(art)
        stacks[1] += cells_of(arts[(n + 2) % len(arts)])
    blank = [(0x20, 7, 0, False)] * 80
    height = max(len(s) for s in stacks)
    rows = [(stacks[0][r] if r < len(stacks[0]) else blank) + (stacks[1][r] if r < len(stacks[1]) else blank)
            for r in range(height)]
    paths = []
    for name, true_colour, shaded in (("WIDE16.ANS", False, False), ("WIDE24.ANS", True, False),
                                      ("SHADED.ANS", True, True)):
        body = ansi_rows(rows, true_colour, shaded)
        path = os.path.join(directory, name)
        with open(path, "wb") as out:
            out.write(body + sauce(WIDE, height, len(body)))
        paths.append(path)
    return paths, height


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def pack_against_ansilove(binary, work, repeats, their_repeats):
    """{N: (tintshow's seconds, ansilove's)} for the pack exported with
    -j N and drawn by ansilove under xargs -P N, N = 1, 2, 4, 8 up to the
    core count: medians of `repeats` runs of tintshow and of the first
    `their_repeats` of ansilove (the slower one), taking turns. Each
    run of tintshow writes into an empty directory. Also returns how many
    images each wrote; the trees are removed."""
    ours, theirs = make_pack(work)
    out = os.path.join(work, "pack-png")
    figures = {}
    for jobs in (n for n in (1, 2, 4, 8) if n <= (os.cpu_count() or 1)):
        a, b = [], []
        for n in range(repeats):
            shutil.rmtree(out, ignore_errors=True)
            a.append(seconds([binary, "--export=png", "-j", str(jobs), "-o", out, os.path.join(ours, "*.ANS")]))
            if n < their_repeats:
                b.append(seconds(["bash", "-c", f"find '{theirs}' -name '*.ANS' -print0 | "
                                                f"xargs -0 -P {jobs} -n 1 ansilove -q"]))
        figures[jobs] = statistics.median(a), statistics.median(b)
    pngs = len(glob.glob(os.path.join(out, "*.png"))), len(glob.glob(os.path.join(theirs, "*.png")))
    for tree in (ours, theirs, out):
        shutil.rmtree(tree, ignore_errors=True)
    return figures, pngs


def wide_against_ansilove(binary, work, repeats):
    """Median seconds of the 160-column piece as one PNG, taking turns:
    ansilove (which takes the width from SAUCE with -S) in 16 colours, and
    tintshow in 16 colours, in 24-bit colours and in 24-bit shades; and
    the images' sizes."""
    paths, height = make_wide(work)
    out = os.path.join(work, "wide-png")
    os.makedirs(out, exist_ok=True)
    times = [[] for _ in range(len(paths) + 1)]
    for _ in range(repeats):
        times[0].append(seconds(["ansilove", "-q", "-S", "-o", os.path.join(out, "ansilove.png"), paths[0]]))
        for kept, path in zip(times[1:], paths):
            kept.append(seconds([binary, "--export=png", "-o", out, path]))
    sizes = [png_size(os.path.join(out, name))
             for name in ("ansilove.png", "WIDE16-001.png", "WIDE24-001.png", "SHADED-001.png")]
    return [statistics.median(t) for t in times], sizes, height
