#!/usr/bin/env python3
"""What bash itself puts on the command line when Tab is pressed after TEXT, with the completion
loaded: an interactive bash in a pseudo-terminal, in a folder of its own, the line then kept as a
comment and read back from its history. Readline quotes what it inserts, which a test of the
completion's list alone cannot see.
Usage: completion_typed.py COMPLETION_FILE TEXT [FILE...]   (the FILEs made empty in the folder)"""
import os
import pty
import select
import sys
import tempfile
import time


def read_all(fd):
    out = b""
    while select.select([fd], [], [], 0.5)[0]:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out.decode(errors="replace")


def main(completion, text, files):
    folder = tempfile.mkdtemp()
    for name in files:
        open(os.path.join(folder, name), "w").close()
    try:
        pid, fd = pty.fork()
    except OSError as error:  # a root with no /dev/pts: nothing can be typed here
        print(f"SKIPPED: no pseudo-terminal to type in here ({error})")
        return 77
    if pid == 0:
        os.chdir(folder)
        os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"],
                   {"PATH": os.environ["PATH"], "TERM": "dumb", "PS1": "$ ", "HOME": folder,
                    "HISTFILE": "/dev/null", "INPUTRC": "/dev/null"})
    steps = [f"source '{completion}'\n", text + "\t", "\x01# \n", "history 2\n"]
    output = ""
    for step in steps:
        os.write(fd, step.encode())
        time.sleep(0.5)
        output = read_all(fd)
    os.write(fd, b"exit\n")
    os.waitpid(pid, 0)
    for line in output.splitlines():
        mark = line.find("# ")
        if mark >= 0 and line.strip()[0].isdigit():
            print(line[mark + 2:])
            return 0
    print("FAIL: bash's history did not show the line:\n" + output, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]))
