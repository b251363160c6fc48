# Runs every comparison of the benchmark suite against the programs built in
# the given build directory and prints one table of ratios (tintshow over the
# reference; below 1 means tintshow needs less). Pseudo-terminals are 80x25,
# the PC screen. Each pseudo-terminal figure is the median of several runs,
# tintshow and its reference taking turns so that both see the same machine.
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptyscreen import PtySession  # noqa: E402
import art_bench  # noqa: E402
import gallery_bench  # noqa: E402
import timing  # noqa: E402

ROWS, COLUMNS = 25, 80
LINES = 4000
START_PROMPT = "Strike any key to begin -- or [ESC] to cancel"
BANNER = None  # the version line, as the program prints it: see main()
PAUSE_PROMPT = "[C]ontinue, [N]onstop, [P]rev, [S]top"
BAR_MARKER = b"END OF FILE - [P]revious page or e[X]it"
LAST_FILE_BAR = " * * * * * * * * * END OF FILE - [P]revious page or e[X]it * * * * * * * * * *  "
TIME = "/usr/bin/time"

# PC colour number (0..7) to ANSI colour number.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
WORDS = ("caller sysop message door file bulletin menu conference upload download "
         "node board welcome news chat mail ratio time left today").split()
BOX = bytes([0xC4, 0xCD, 0xB3, 0xBA, 0xDA, 0xBF, 0xC0, 0xD9, 0xB0, 0xB1, 0xB2, 0xDB])


def environment():
    env = {k: v for k, v in os.environ.items() if not k.startswith("LESS") and k not in ("NO_COLOR", "COLORTERM")}
    env.update(TERM="xterm-256color", LESSHISTFILE="-", LESSCHARSET="dos", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return env


def sgr(background, foreground):
    """The plain-ANSI form of the display code @BF@."""
    fg = 30 + PC_TO_ANSI[foreground] if foreground < 8 else 90 + PC_TO_ANSI[foreground - 8]
    blink = "5;" if background > 7 else ""
    return f"\x1b[0;{blink}{fg};{40 + PC_TO_ANSI[background % 8]}m"


def make_files(directory):
    """Writes BENCH.BBS (4,000 display-file lines: colour codes, CP437 box
    glyphs, trailing blanks, empty lines), BONUS.BBS (a second match for the
    start-up run) and bench.ans, the same screen content as plain ANSI
    (in UTF-8 for the terminal, and in CP437 as bench437.ans for ansilove)."""
    rng = random.Random(162)
    display, ansi = bytearray(), bytearray()
    for n in range(LINES):
        shown, raw, cooked = 0, bytearray(), bytearray()
        limit = rng.randint(0, 78) if n % 40 else 0
        while shown < limit:
            kind = rng.random()
            if kind < 0.2:
                b, f = (rng.randint(8, 15) if rng.random() < 0.05 else rng.randint(0, 7)), rng.randint(0, 15)
                raw += f"@{b:X}{f:X}@".encode()
                cooked += sgr(b, f).encode()
                continue
            if kind < 0.3:
                piece = bytes(rng.choice(BOX) for _ in range(rng.randint(1, 12)))
            else:
                piece = (rng.choice(WORDS) + " ").encode()
            piece = piece[: limit - shown]
            raw += piece
            cooked += piece.decode("cp437").encode("utf-8")
            shown += len(piece)
        # The viewer drops trailing blanks and shows one blank after the text.
        while raw.endswith(b" ") and cooked.endswith(b" "):
            raw, cooked = raw[:-1], cooked[:-1]
        display += raw + (b"   " if n % 7 == 0 else b"") + b"\r\n"
        ansi += cooked + b" \r\n"
    with open(os.path.join(directory, "BENCH.BBS"), "wb") as out:
        out.write(display)
    with open(os.path.join(directory, "BONUS.BBS"), "wb") as out:
        out.write(b"@0E@A second display file.\r\n")
    with open(os.path.join(directory, "bench.ans"), "wb") as out:
        out.write(ansi)
    with open(os.path.join(directory, "bench437.ans"), "wb") as out:
        out.write(bytes(ansi).decode("utf-8").encode("cp437"))


def shown_lines(session, skip_bottom):
    """The text rows of the final screen, bottom bar and blank rows at the end left out."""
    rows = [session.screen.row_text(r).rstrip() for r in range(1, ROWS + 1 - skip_bottom)]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def tintshow_nonstop(binary, directory, wrapper=()):
    """Shows BENCH.BBS: a key at the start prompt, N at the first pause, a key
    at END OF FILE. Returns seconds from N to the bar, bytes of the whole
    session, bytes after N, and the final text rows."""
    s = PtySession([*wrapper, binary, "BENCH.BBS"], ROWS, COLUMNS, environment(), directory)
    s.shows(START_PROMPT)
    s.send(b" ")
    s.shows(PAUSE_PROMPT)
    before = s.received
    sent = time.monotonic()
    s.send(b"N")
    done = s.wait_raw(BAR_MARKER)
    s.row_starts(ROWS, LAST_FILE_BAR)
    after = s.received - before
    lines = shown_lines(s, 1)
    s.send(b" ")
    s.wait_exit()
    if s.child.returncode != 0:
        raise RuntimeError(f"tintshow ended with status {s.child.returncode}")
    return done - sent, s.received, after, lines


def cat_ansi(directory):
    s = PtySession(["cat", "bench.ans"], ROWS, COLUMNS, environment(), directory)
    s.wait_exit(hold=True)
    return s.last_data - s.first_data, s.received, shown_lines(s, 0)


def timed_run(argv, directory):
    """Seconds a program takes from spawn to exit; it must end with status 0."""
    return timing.seconds(argv, cwd=directory)


def png_height(path):
    with open(path, "rb") as f:
        return int.from_bytes(f.read(24)[20:24], "big")


def tintshow_png(binary, directory):
    """BENCH.BBS as one tall PNG: the whole file, every row as it scrolls past."""
    return timed_run([binary, "--export=png", "--whole", "BENCH.BBS"], directory)


def ansilove_png(directory):
    """The same content drawn by ansilove from its ANSI form."""
    return timed_run(["ansilove", "-q", "-o", "ansilove.png", "bench437.ans"], directory)


def peak_kilobytes(report):
    with open(report) as f:
        return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read()).group(1))


def tintshow_memory(binary, directory, report):
    tintshow_nonstop(binary, directory, (TIME, "-o", report, "-v"))
    return peak_kilobytes(report)


def less_memory(directory, report):
    """less on the same file, taken to its end so that all of it is read."""
    s = PtySession([TIME, "-o", report, "-v", "less", "BENCH.BBS"], ROWS, COLUMNS, environment(), directory)
    s.wait_for(lambda sc: "BENCH.BBS" in sc.row_text(ROWS), what="less's first page")
    s.send(b"G")
    s.wait_for(lambda sc: "(END)" in sc.row_text(ROWS), what="less at the end")
    s.send(b"q")
    s.wait_exit()
    return peak_kilobytes(report)


def tintshow_startup(binary, directory, wrapper=()):
    """Spawn to banner and start prompt on the screen; two files match, so
    there is no pause for a single match. ESC then cancels."""
    s = PtySession([*wrapper, binary, "B*.BBS"], ROWS, COLUMNS, environment(), directory)
    seen = s.wait_for(lambda sc: BANNER in sc.joined() and START_PROMPT in sc.joined(),
                      what="banner and start prompt")
    s.send(b"\x1b")
    s.wait_exit()
    return seen - s.started


def less_startup(directory):
    """Spawn to the first page with its prompt (the file name) on the bottom row."""
    s = PtySession(["less", "BENCH.BBS"], ROWS, COLUMNS, environment(), directory)
    seen = s.wait_for(lambda sc: "BENCH.BBS" in sc.row_text(ROWS), what="less's first page")
    s.send(b"q")
    s.wait_exit()
    return seen - s.started


def machine_line(build):
    """The core count and the compiler of the build, printed with the figures."""
    compiler = "unknown compiler"
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_CXX_COMPILER:"):
                path = line.split("=", 1)[1].strip()
                version = subprocess.run([path, "--version"], capture_output=True, text=True).stdout
                compiler = version.splitlines()[0] if version else path
    return f"{os.cpu_count()} cores; {compiler}"


def google_benchmark(executable, log_dir):
    """Runs a Google Benchmark executable; returns {name: real time in ms},
    the median for a benchmark run in repetitions."""
    name = os.path.basename(executable)
    out_json = os.path.join(log_dir, name + ".json")
    with open(os.path.join(log_dir, name + ".log"), "w") as log:
        subprocess.run([executable, "--benchmark_out=" + out_json, "--benchmark_out_format=json"],
                       stdout=log, stderr=subprocess.STDOUT, check=True, timeout=600)
    with open(out_json) as f:
        runs = json.load(f)["benchmarks"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    times = {r["name"]: r["real_time"] * scale[r["time_unit"]] for r in runs if r.get("run_type") == "iteration"}
    times.update({r["run_name"].split("/")[0]: r["real_time"] * scale[r["time_unit"]] for r in runs
                  if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"})
    return times


def bytes_per_second(executable, log_dir, *benchmarks):
    """Runs a Google Benchmark executable once; returns the named benchmarks' bytes per second."""
    google_benchmark(executable, log_dir)
    with open(os.path.join(log_dir, os.path.basename(executable) + ".json")) as f:
        runs = json.load(f)["benchmarks"]
    return [next(r["bytes_per_second"] for r in runs if r["name"].split("/")[0] == name and r.get("run_type") == "iteration")
            for name in benchmarks]


def make_tree(directory, files=3000):
    """A BBS's worth of display files: `files` files of 20 to 150 lines each
    taken from BENCH.BBS, 30 a directory. Returns their total size."""
    with open(os.path.join(directory, "BENCH.BBS"), "rb") as f:
        lines = f.read().split(b"\r\n")[:-1]
    rng = random.Random(4000)
    tree = os.path.join(directory, "tree")
    total = 0
    for n in range(files):
        folder = os.path.join(tree, f"conf{n // 30:03d}")
        os.makedirs(folder, exist_ok=True)
        start = rng.randrange(len(lines) - 150)
        data = b"".join(line + b"\r\n" for line in lines[start:start + rng.randint(20, 150)])
        with open(os.path.join(folder, f"SCREEN{n % 30:02d}.BBS"), "wb") as out:
            out.write(data)
        total += len(data)
    return tree, total


def copy_examples(source, directory, copies=100):
    """The project's example display files copied `copies` times, one
    directory a copy. Returns the tree and its total size."""
    tree = os.path.join(directory, "examples-tree")
    total = 0
    names = sorted(n for n in os.listdir(source) if n.upper().endswith(".BBS"))
    for n in range(copies):
        folder = os.path.join(tree, f"copy{n:03d}")
        os.makedirs(folder, exist_ok=True)
        for name in names:
            shutil.copyfile(os.path.join(source, name), os.path.join(folder, name))
            total += os.path.getsize(os.path.join(source, name))
    return tree, total


def seconds_of(command, output=None):
    return timing.seconds(command, check=False, output=output)


def mib_per_second(size, seconds):
    return f"{size / seconds / 2**20:,.0f} MiB/s"


class Table:
    """The rows as printed; with BENCH_TABLE set, each row is also added to
    that file as a row of a Markdown table, for the documentation."""
    def __init__(self):
        self.rows = []
        self.markdown = os.environ.get("BENCH_TABLE")
        if self.markdown:
            with open(self.markdown, "w") as out:
                out.write("| measure | tintshow | reference | ratio |\n|---|---|---|---|\n")

    def add(self, what, ours, reference, ratio):
        self.rows.append((what, ours, reference, f"{ratio:.2f}"))
        print(f"  {what:<46} {ours:>12}  {reference:>16}  {ratio:7.2f}", flush=True)
        if self.markdown:
            with open(self.markdown, "a") as out:
                out.write(f"| {what} | {ours} | {reference} | {ratio:.2f} |\n")


def ms(seconds):
    return f"{seconds * 1e3:.1f} ms"


def main():
    build = os.path.abspath(sys.argv[1])
    repeats = int(os.environ.get("BENCH_REPEATS", "5"))
    binary = os.path.join(build, "app", "tintshow")
    global BANNER
    BANNER = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout.strip()
    work = tempfile.mkdtemp(prefix="tintshow-bench-")
    try:
        make_files(work)
        report = os.path.join(work, "time.txt")
        table = Table()
        print(f"  machine: {machine_line(build)}")
        print(f"  {'measure':<46} {'tintshow':>12}  {'reference':>16}  {'ratio':>7}")

        ours, theirs = [], []
        for _ in range(repeats):
            ours.append(tintshow_nonstop(binary, work))
            theirs.append(cat_ansi(work))
        seconds, total, after = (statistics.median(run[i] for run in ours) for i in range(3))
        cat_seconds, cat_bytes = (statistics.median(run[i] for run in theirs) for i in range(2))
        our_lines, cat_lines = ours[-1][3], theirs[-1][2]
        table.add("4,000 lines nonstop in a pty: time", ms(seconds), "cat " + ms(cat_seconds), seconds / cat_seconds)
        table.add("4,000 lines nonstop: bytes after N", f"{after:,.0f} B", f"cat {cat_bytes:,.0f} B", after / cat_bytes)
        table.add("whole session: bytes", f"{total:,.0f} B", f"cat {cat_bytes:,.0f} B", total / cat_bytes)
        tail = min(len(our_lines), len(cat_lines), ROWS - 2)
        same = tail > 0 and our_lines[-tail:] == cat_lines[-tail:]
        print(f"  (last {tail} rows of the final screens {'agree' if same else 'DIFFER'})")

        if shutil.which("ansilove"):
            ours, theirs = [], []
            for _ in range(repeats):
                ours.append(tintshow_png(binary, work))
                theirs.append(ansilove_png(work))
            a, b = statistics.median(ours), statistics.median(theirs)
            table.add("4,000 lines as one PNG", ms(a), "ansilove " + ms(b), a / b)
            heights = png_height(os.path.join(work, "BENCH-001.png")), png_height(os.path.join(work, "ansilove.png"))
            print(f"  (images {heights[0]} and {heights[1]} pixels high)")
        else:
            print("  (ansilove is not installed: no PNG comparison)")

        store = google_benchmark(os.path.join(build, "bench", "linestore_bench"), build)
        for what, a, b in (("load 4,000 lines and fetch each", "storeLoadAndFetch", "vectorLoadAndFetch"),
                           ("1,000,000 puts and gets", "storePutGet", "vectorPutGet")):
            table.add(what, f"{store[a]:.3f} ms", f"vector {store[b]:.3f} ms", store[a] / store[b])

        listing = google_benchmark(os.path.join(build, "bench", "listing_bench"), build)
        table.add("list and sort 10,000 files", f"{listing['listAndSort']:.2f} ms",
                  f"ls {listing['lsNames']:.2f} ms", listing["listAndSort"] / listing["lsNames"])
        table.add("list and sort 10,000 files (vs ls -l)", f"{listing['listAndSort']:.2f} ms",
                  f"ls -l {listing['lsLong']:.2f} ms", listing["listAndSort"] / listing["lsLong"])
        table.add("list 100,000 mixed-case names (vs ls -l)", f"{listing['listMixedCase']:.2f} ms",
                  f"ls -l {listing['lsMixedCase']:.2f} ms", listing["listMixedCase"] / listing["lsMixedCase"])

        dense, denser = bytes_per_second(os.path.join(build, "bench", "interpreter_bench"), build,
                                         "interpretDenseLines", "interpretDenserLines")
        goal = 300 * 2**20
        table.add("interpreter, a code every 11 bytes", f"{dense / 2**20:,.0f} MiB/s", "goal 300 MiB/s", goal / dense)
        table.add("interpreter, a code every 7 bytes", f"{denser / 2**20:,.0f} MiB/s", "goal 300 MiB/s", goal / denser)

        # The check against grep on the same trees, on one core and on all,
        # both writing to a regular file: to /dev/null grep would stop each
        # file at its first "@" and not count its lines.
        report = os.path.join(work, "check-report.txt")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
        trees = [("3,000 files", *make_tree(work)), ("examples x100", *copy_examples(source, work))]
        for label, tree, size in trees:
            for jobs, cores in (("1", "1 core"), (str(os.cpu_count()), f"{os.cpu_count()} cores")):
                ours, greps = [], []
                for _ in range(repeats):
                    ours.append(seconds_of([binary, "--check", "--no-config", "-j", jobs, tree], report))
                    greps.append(seconds_of(["grep", "-rc", "@", tree], report))
                a, b = statistics.median(ours), statistics.median(greps)
                table.add(f"--check, {label} ({size / 2**20:.1f} MiB), {cores}", mib_per_second(size, a),
                          "grep -c @ " + mib_per_second(size, b), a / b)

        # Real art as PNG: a pack of 1,000 pieces on 1 to 8 cores, and one
        # 160-column piece in 16 and in 24-bit colours. Both programs write
        # to memory (tmpfs) where there is one, so that the figures are of
        # the programs and not of what else the machine has for its disk
        # (tintshow flushes its outputs to the disk, ansilove does not).
        if shutil.which("ansilove") and art_bench.pieces():
            memory = tempfile.mkdtemp(prefix="tintshow-bench-", dir="/dev/shm") if os.path.isdir("/dev/shm") else work
            try:
                figures, pngs = art_bench.pack_against_ansilove(binary, memory, repeats, max(1, repeats // 2))
                for jobs, (a, b) in figures.items():
                    table.add(f"PNG export of 1,000 ANSI files, -j {jobs}", ms(a), f"ansilove -P {jobs} " + ms(b),
                              a / b)
                single = figures[1][0]
                for jobs, (a, _) in figures.items():
                    if jobs > 1:
                        table.add(f"PNG export, speed-up of -j {jobs} over -j 1", f"{single / a:.2f}x",
                                  f"goal {0.7 * jobs:.1f}x", 0.7 * jobs * a / single)
                print(f"  ({pngs[0]} and {pngs[1]} images written{'' if memory == work else ' to tmpfs'})")
                (theirs, ours, exact, shaded), sizes, height = art_bench.wide_against_ansilove(binary, memory,
                                                                                               repeats * 2)
                table.add("PNG of a 160-column piece", ms(ours), "ansilove " + ms(theirs), ours / theirs)
                table.add("the same piece in 24-bit colour codes", ms(exact), "16 colours " + ms(ours), exact / ours)
                table.add("the same piece in 24-bit shades", ms(shaded), "16 colours " + ms(ours), shaded / ours)
                print(f"  ({height} rows; images {', '.join(f'{w}x{h}' for w, h in sizes)})")
                if memory != work:
                    (theirs, ours, *_), _, _ = art_bench.wide_against_ansilove(binary, work, repeats * 2)
                    table.add("the 160-column piece onto the disk", ms(ours), "ansilove " + ms(theirs), ours / theirs)
            finally:
                if memory != work:
                    shutil.rmtree(memory, ignore_errors=True)

        # The gallery of a pack of ANSI art, and the server's answer times.
        if shutil.which("ansilove"):
            ours, theirs, tree = gallery_bench.gallery_against_ansilove(binary, work, os.path.join(work, "bench437.ans"),
                                                                        max(1, repeats // 2))
            a, b = statistics.median(ours), statistics.median(theirs)
            table.add(f"gallery of 1,000 ANSI files, {os.cpu_count()} cores", ms(a), "ansilove xargs -P " + ms(b), a / b)
            cached, uncached = gallery_bench.served_times(binary, tree, work)
            p99 = gallery_bench.percentile
            table.add("--serve, a drawn page, p99 on loopback", ms(p99(cached, 99)), "goal 5.0 ms", p99(cached, 99) / 5e-3)
            table.add("--serve, a page drawn when asked, p99", ms(p99(uncached, 99)), "goal 50.0 ms",
                      p99(uncached, 99) / 50e-3)

        our_kb, less_kb = [], []
        for _ in range(max(1, repeats // 2)):
            our_kb.append(tintshow_memory(binary, work, report))
            less_kb.append(less_memory(work, report))
        a, b = statistics.median(our_kb), statistics.median(less_kb)
        table.add("peak memory, whole file shown", f"{a:,.0f} KiB", f"less {b:,.0f} KiB", a / b)

        our_start, less_start = [], []
        for _ in range(repeats * 2):
            our_start.append(tintshow_startup(binary, work))
            less_start.append(less_startup(work))
        a, b = statistics.median(our_start), statistics.median(less_start)
        table.add("start-up to the first screen", ms(a), "less " + ms(b), a / b)
        return 0 if same else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
