"""The gallery and the server measured beside their references: a gallery
of 1,000 ANSI files on all cores against ansilove drawing the same files
with xargs -P, and the server's answer times on loopback for a page it has
drawn already and for pages it draws on first asking."""
import http.client
import os
import re
import shutil
import signal
import subprocess
import time


def make_ansi_tree(directory, source, files=1000):
    """`files` ANSI files of 20 to 150 lines cut from `source` (CP437 ANSI),
    50 a directory; two copies of the tree, one for each program, since
    ansilove writes its images beside the files."""
    with open(source, "rb") as f:
        lines = f.read().split(b"\r\n")[:-1]
    trees = [os.path.join(directory, "ansi-ours"), os.path.join(directory, "ansi-theirs")]
    step = 0
    for n in range(files):
        start = (n * 37) % (len(lines) - 150)
        count = 20 + (n * 53) % 131
        data = b"".join(line + b"\r\n" for line in lines[start:start + count])
        for tree in trees:
            folder = os.path.join(tree, f"pack{n // 50:02d}")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, f"ART{n % 50:02d}.ANS"), "wb") as out:
                out.write(data)
        step += 1
    return trees


def seconds(command, **kw):
    started = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900, check=True, **kw)
    return time.perf_counter() - started


def gallery_against_ansilove(binary, work, source, repeats):
    """Median seconds of a fresh gallery of the tree and of ansilove over
    the same files, each on every core."""
    ours_tree, their_tree = make_ansi_tree(work, source)
    cores = str(os.cpu_count())
    site = os.path.join(work, "site")
    ours, theirs = [], []
    for _ in range(repeats):
        shutil.rmtree(site, ignore_errors=True)
        ours.append(seconds([binary, "--export=gallery", "-j", cores, "-o", site, ours_tree]))
        theirs.append(seconds(["bash", "-c", f"find '{their_tree}' -name '*.ANS' -print0 | "
                                             f"xargs -0 -P {cores} -n 1 ansilove -q"]))
    return ours, theirs, ours_tree


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))]


def served_times(binary, tree, work):
    """Answer times in seconds on one keep-alive connection: a page the
    server has drawn, asked for 300 times, and 200 pages asked for once."""
    log = open(os.path.join(work, "serve.log"), "w+")
    server = subprocess.Popen([binary, "--serve", tree, "--port=0"], stderr=log, stdout=subprocess.DEVNULL)
    try:
        port = None
        for _ in range(500):
            log.seek(0)
            found = re.search(r"serving .* at http://[^ ]*:(\d+)/", log.read())
            if found:
                port = int(found.group(1))
                break
            time.sleep(0.01)
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)

        def get(path):
            started = time.perf_counter()
            connection.request("GET", path)
            reply = connection.getresponse()
            reply.read()
            assert reply.status == 200, (path, reply.status)
            return time.perf_counter() - started

        get("/pack00/art00.ans.html")
        cached = [get("/pack00/art00.ans.html") for _ in range(300)]
        uncached = [get(f"/pack{n // 50:02d}/art{n % 50:02d}.ans.html") for n in range(50, 250)]
        return cached, uncached
    finally:
        server.send_signal(signal.SIGINT)
        server.wait(timeout=30)
        log.close()
