"""The PNG export of 1,000 ANSI files of real size on N threads, against
ansilove drawing the same files with xargs -P N, for N from 1 to the
machine's cores (at most 8): the time of each, and how much -j N gains
over -j 1."""
import os
import shutil
import subprocess
import time


def make_ansi_files(directory, source, files=1000):
    """`files` ANSI files of 20 to 150 lines cut from `source` (CP437 ANSI),
    in one directory for each program, since ansilove writes its images
    beside the files."""
    with open(source, "rb") as f:
        lines = f.read().split(b"\r\n")[:-1]
    folders = [os.path.join(directory, "export-ours"), os.path.join(directory, "export-theirs")]
    for folder in folders:
        os.makedirs(folder, exist_ok=True)
    for n in range(files):
        start = (n * 37) % (len(lines) - 150)
        count = 20 + (n * 53) % 131
        data = b"".join(line + b"\r\n" for line in lines[start:start + count])
        for folder in folders:
            with open(os.path.join(folder, f"ART{n:04d}.ANS"), "wb") as out:
                out.write(data)
    return folders


def seconds(command):
    started = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900, check=True)
    return time.perf_counter() - started


def thread_counts():
    counts, n = [], 1
    while n <= min(8, os.cpu_count() or 1):
        counts.append(n)
        n *= 2
    return counts


def export_against_ansilove(binary, work, source, repeats):
    """{N: (median seconds of tintshow -j N, of ansilove with xargs -P N)}."""
    ours_dir, their_dir = make_ansi_files(work, source)
    out = os.path.join(work, "export-out")
    results = {}
    for jobs in thread_counts():
        ours, theirs = [], []
        for _ in range(repeats):
            shutil.rmtree(out, ignore_errors=True)
            ours.append(seconds([binary, "--export=png", "-j", str(jobs), "-o", out, os.path.join(ours_dir, "*.ANS")]))
            theirs.append(seconds(["bash", "-c", f"find '{their_dir}' -name '*.ANS' -print0 | "
                                                 f"xargs -0 -P {jobs} -n 1 ansilove -q"]))
        ours.sort()
        theirs.sort()
        results[jobs] = (ours[len(ours) // 2], theirs[len(theirs) // 2])
    outputs = len(os.listdir(out))
    return results, outputs
