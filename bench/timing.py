"""Spawn-to-exit times of programs. The wait blocks in waitpid: a wait
with a timeout in subprocess polls, sleeping up to 50 ms a time, which
would round every figure up to its next poll; a timer kills a program
that hangs instead."""
import subprocess
import threading
import time


def seconds(command, cwd=None, check=True, limit=900):
    """Seconds from spawn to exit, output thrown away; with `check`, a
    status other than 0 raises."""
    started = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    timer = threading.Timer(limit, child.kill)
    timer.start()
    try:
        status = child.wait()
    finally:
        timer.cancel()
    elapsed = time.perf_counter() - started
    if check and status != 0:
        raise subprocess.CalledProcessError(status, command)
    return elapsed
