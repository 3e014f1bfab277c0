#!/usr/bin/env python3
"""Runs after the tests of one build folder: fails when a process that one of
them started still runs once that test has ended, and ends such processes.

A test of the build folder BUILD carries TESSARA_TEST_BUILD_DIR=BUILD and its
name in TESSARA_TEST_NAME in its environment (CTest sets them), and
everything it starts inherits them. Such a process belongs to a test that
still runs while a CTest process is among its ancestors, or while a process of
a test of that name still has one (a program a test starts detached is handed
to the system at once). Processes of other build folders (another name in the
variable) and processes started by hand are never looked at.

Usage: processes_left_behind.py BUILD [GRACE_SECONDS]
"""
import os
import signal
import sys
import time


def environment(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as file:
            return file.read().split(b"\0")
    except OSError:
        return []


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as file:
            text = file.read()
    except OSError:
        return 0
    # "pid (name) state ppid ...": the name may hold blanks and brackets.
    fields = text[text.rfind(b")") + 2:].split()
    return int(fields[1]) if len(fields) > 1 else 0


def program_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return ""


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            return file.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return ""


def under_ctest(pid):
    seen = set()
    while pid > 1 and pid not in seen:
        seen.add(pid)
        if os.path.basename(program_of(pid)) == "ctest":
            return True
        pid = parent_of(pid)
    return False


def test_name(variables):
    for variable in variables:
        if variable.startswith(b"TESSARA_TEST_NAME="):
            return variable[len(b"TESSARA_TEST_NAME="):]
    return None


def left_behind(marker):
    me = os.getpid()
    marked = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != me:
            variables = environment(int(entry))
            if marker in variables:
                marked[int(entry)] = variables
    outside = [pid for pid in marked if not under_ctest(pid)]
    if not outside:
        return []
    running = {test_name(marked[pid]) for pid in marked if pid not in outside}
    running.discard(None)
    return [pid for pid in outside if test_name(marked[pid]) not in running]


def end(pids, marker, signal_number):
    # Asked again right before the signal: a number that meanwhile went to
    # another process, or a process whose test started again, is left alone.
    still = set(left_behind(marker))
    for pid in pids:
        if pid in still:
            try:
                os.kill(pid, signal_number)
            except OSError:
                pass


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = os.path.realpath(sys.argv[1])
    grace = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    marker = b"TESSARA_TEST_BUILD_DIR=" + os.fsencode(build)
    # A test's helpers may still be on their way out (a signal sent at the
    # test's end): only what outlasts the grace time is left behind.
    deadline = time.monotonic() + grace
    found = left_behind(marker)
    while found and time.monotonic() < deadline:
        time.sleep(0.5)
        found = left_behind(marker)
    if not found:
        print(f"no process of a test of {build} runs")
        return 0
    print(f"processes started by tests of {build} still run after their test:")
    for pid in found:
        print(f"  {pid}: {program_of(pid)}: {command_of(pid)}")
    end(found, marker, signal.SIGTERM)
    time.sleep(3)
    end(left_behind(marker), marker, signal.SIGKILL)
    print("they were ended")
    return 1


if __name__ == "__main__":
    sys.exit(main())
