# Writes the linker's ordering file for the program: the mangled names of
# the functions it runs while it starts (the benchmark's start-up, to the
# start prompt) and then while it shows the benchmark's file to its end,
# those of the start first. The runs are watched by valgrind's callgrind,
# so the C library's functions are listed too.
#
# valgrind's processor has fewer vector extensions than most machines, so
# the C library picks other variants of its string functions there than it
# does natively: every variant of a family seen is listed, grouped by
# extension, the widest first, so that the ones a machine picks lie together.
#
# Usage: hot_functions.py BUILD_DIR OUTPUT (the build holds app/tintshow)
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ratios  # noqa: E402

EXTENSIONS = ("evex512", "evex", "avx512", "avx2", "avx", "sse4_2", "sse42", "sse4_1", "ssse3", "sse2")
VARIANT = re.compile(r"^(__\w+?)_(" + "|".join(EXTENSIONS) + r")(_\w+)?$")
HEADER = """\
# The functions that a start and a whole file shown run, laid out first and
# together by the linker so that they share as few pages as they can. Made by
# `bash scripts/hot-functions` from the benchmark's runs: run it again after
# larger changes to the viewer (a name no longer there is skipped, a new
# function simply lies elsewhere).
"""


def executed(binary, scenario, work):
    """The mangled names of the functions callgrind saw run, in its order."""
    out = os.path.join(work, "callgrind.out")
    wrapper = ("valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
               "--callgrind-out-file=" + out, "-q")
    scenario(binary, work, wrapper)
    names = []
    with open(out) as profile:
        for line in profile:
            if line.startswith(("fn=", "cfn=")):
                names.append(line.split("=", 1)[1].strip())
    os.remove(out)
    return names


def main():
    build, output = sys.argv[1], sys.argv[2]
    binary = os.path.abspath(os.path.join(build, "app", "tintshow"))
    ratios.BANNER = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout.strip()
    symbols = set(subprocess.run(["nm", "--defined-only", "--format=just-symbols", binary],
                                 capture_output=True, text=True, check=True).stdout.split())
    with tempfile.TemporaryDirectory(prefix="tintshow-hot-") as work:
        ratios.make_files(work)
        start = executed(binary, ratios.tintshow_startup, work)
        shown = executed(binary, ratios.tintshow_nonstop, work)

    # Each group sorted by name, so that a new list differs from the last
    # only by the functions that came or went.
    listed, families = [], set()
    for group in (start, shown):
        for name in sorted(set(group)):
            variant = VARIANT.match(name)
            if variant:
                families.add(variant.group(1))
            elif name in symbols and name not in listed:
                listed.append(name)
    for extension in EXTENSIONS:
        listed += sorted(name for name in symbols
                         if (v := VARIANT.match(name)) and v.group(1) in families and v.group(2) == extension)
    # Names of the last list that this build does not define stay, after
    # the new ones: those of another way of linking (the static program's C
    # and C++ runtimes), which this build cannot see run.
    if os.path.exists(output):
        with open(output) as last:
            kept = [name for name in (line.strip() for line in last)
                    if name and not name.startswith("#") and name not in symbols and name not in listed]
        listed += kept
    with open(output, "w") as out:
        out.write(HEADER)
        out.writelines(name + "\n" for name in listed)
    print(f"{len(listed)} functions in {output}")


if __name__ == "__main__":
    main()
