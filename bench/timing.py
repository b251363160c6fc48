"""Spawn-to-exit times of programs. The wait blocks in waitpid: a wait
with a timeout in subprocess polls, sleeping up to 50 ms a time, which
would round every figure up to its next poll; a timer kills a program
that hangs instead."""
import subprocess
import threading
import time


def seconds(command, cwd=None, check=True, limit=900, output=None):
    """Seconds from spawn to exit, output thrown away (to /dev/null, or
    to the regular file named by `output`, emptied first); with `check`, a
    status other than 0 raises. Some programs notice an output of /dev/null
    and skip work (GNU grep stops each file at its first match), so where
    the work includes the output, name a file."""
    sink = open(output, "wb") if output else None
    started = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, stdout=sink or subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    timer = threading.Timer(limit, child.kill)
    timer.start()
    try:
        status = child.wait()
    finally:
        timer.cancel()
        if sink:
            sink.close()
    elapsed = time.perf_counter() - started
    if check and status != 0:
        raise subprocess.CalledProcessError(status, command)
    return elapsed
