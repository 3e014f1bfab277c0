#!/usr/bin/env python3
"""The check for processes left behind (processes_left_behind.py) against
processes this test leaves on purpose: one that a test of the checked build
folder started and that outlived it, one of another build folder, one under
a test of the checked folder that still runs, and one handed to the system
by a test that still runs. Only the first is reported and ended. CTest runs
this test: its processes have CTest among their ancestors."""
import os
import subprocess
import sys
import tempfile
import time

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "processes_left_behind.py")


def orphan(build, test):
    """A sleeping process whose parent has ended, as a daemon a test started;
    its number."""
    env = dict(os.environ, TESSARA_TEST_BUILD_DIR=build, TESSARA_TEST_NAME=test)
    read, write = os.pipe()
    if os.fork() == 0:
        os.close(read)
        os.setsid()
        child = subprocess.Popen(["sleep", "120"], env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.write(write, str(child.pid).encode())
        os._exit(0)
    os.close(write)
    pid = int(os.read(read, 32).decode())
    os.close(read)
    os.wait()
    return pid


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as file:
            return file.read().split(b") ")[-1][:1] != b"Z"
    except OSError:
        return False


def main():
    with tempfile.TemporaryDirectory() as scratch:
        checked = os.path.join(scratch, "build")
        other = os.path.join(scratch, "other-build")
        os.makedirs(checked)
        os.makedirs(other)
        left = orphan(checked, "ended_test")
        foreign = orphan(other, "ended_test")
        detached = orphan(checked, "running_test")
        # Under this test, which CTest runs: the test "running_test" runs.
        running = subprocess.Popen(["sleep", "120"],
                                   env=dict(os.environ, TESSARA_TEST_BUILD_DIR=checked,
                                            TESSARA_TEST_NAME="running_test"))
        failures = []
        try:
            result = subprocess.run([sys.executable, CHECK, checked, "1"], capture_output=True, text=True,
                                    timeout=60)
            print(result.stdout, end="")
            if result.returncode != 1:
                failures.append(f"the check answered {result.returncode}, not 1")
            if f"  {left}: " not in result.stdout:
                failures.append("the process left behind was not named")
            for pid in (foreign, detached, running.pid):
                if f"  {pid}: " in result.stdout:
                    failures.append("a process of another build folder or of a running test was named")
            deadline = time.monotonic() + 10
            while alive(left) and time.monotonic() < deadline:
                time.sleep(0.1)
            if alive(left):
                failures.append("the process left behind still runs")
            if not alive(foreign) or not alive(detached) or running.poll() is not None:
                failures.append("a process of another build folder or of a running test was ended")
            quiet = subprocess.run([sys.executable, CHECK, checked, "1"], capture_output=True, text=True,
                                   timeout=60)
            if quiet.returncode != 0:
                failures.append(f"with nothing left behind the check answered {quiet.returncode}")
            # Its test ended: the detached process is left behind now.
            running.kill()
            running.wait()
            ended = subprocess.run([sys.executable, CHECK, checked, "1"], capture_output=True, text=True,
                                   timeout=60)
            if ended.returncode != 1 or f"  {detached}: " not in ended.stdout:
                failures.append("a process whose test had ended was not named")
        finally:
            for pid in (left, foreign, detached):
                try:
                    os.kill(pid, 9)
                except OSError:
                    pass
            running.kill()
            running.wait()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
