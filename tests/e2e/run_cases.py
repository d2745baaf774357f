#!/usr/bin/env python3
"""End-to-end cases: each tests/e2e/cases/**/*.case file is one run of the binary.

A case file is a sequence of sections, each opened by a line "== KIND [ARGS]"; lines
before the first section are comments. Kinds:

  == args                 next line: the command-line arguments (shell words)
  == file NAME [crlf]     the lines up to the next section are written to NAME
                          (with CR LF line ends when "crlf" is given)
  == fifo NAME            NAME is made a FIFO, and the lines are written into it once,
                          while the run goes on, as soon as the run opens it
  == exit N               the exit status the run must end with
  == stderr | == stdout   the whole stream must be exactly these lines
  == lines PATH           these lines must appear in PATH in this order (PATH may be
                          stderr or stdout)
  == no-lines PATH        none of these lines may appear in PATH
  == expect PATH [hex]    PATH must hold exactly these lines, LF-ended; with "hex",
                          CR LF-ended and followed by one 0x1A byte
  == bytes PATH N         PATH must be N bytes long
  == hexdump PATH         PATH must hold exactly these bytes, written as hex pairs
                          separated by blanks; a group followed by *N stands N times
  == absent P1 P2 ...     paths that must not exist
  == present P1 P2 ...    paths that must exist
  == heavy                the run takes seconds of processor time even in an optimised
                          build; --skip-heavy passes over the case (the sanitizer
                          build's test does, its binary being many times slower)

A section's text lines may use the escapes \\t, \\f, \\r and \\xHH (and \\\\ for a
backslash); a line that ends with \\c has no line end after it. Streams are
normalised: the banner's second line becomes <NOTICE>, the time of "N lines compiled
in X.XX seconds" becomes <T>, and in .lst files the date of the page headers becomes
<DATE>.

A run that takes longer than TIMEOUT seconds is killed and fails its case.

Usage: run_cases.py --bin PATH [--cases DIR] [-k SUBSTRING] [--skip-heavy]
"""
import argparse
import errno
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
import time

TIMEOUT = 30

TIMING = re.compile(rb"^(\d+ lines compiled in )\d+\.\d\d( seconds)$", re.M)
DATE = re.compile(rb"(Cross-Assembler V4\.14 Released  ).{24}(  Page \d+)")
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{2}|[tfr\\])")


def unescape(text):
    def one(m):
        s = m.group(1)
        return {"t": "\t", "f": "\f", "r": "\r", "\\": "\\"}.get(s) or chr(int(s[1:], 16))
    return ESCAPE.sub(one, text)


NO_LINE_END = "\x00"


def parse_case(path):
    sections = []
    with open(path, encoding="latin-1") as f:
        for raw in f.read().split("\n"):
            if raw.startswith("== "):
                words = raw[3:].split()
                sections.append((words[0], words[1:], []))
            elif sections:
                if raw.endswith("\\c"):
                    raw = raw[:-2] + NO_LINE_END
                sections[-1][2].append(unescape(raw))
    # Trailing empty lines of a section belong to the case file's layout.
    for _, _, lines in sections:
        while lines and lines[-1] == "":
            lines.pop()
    return sections


def normalise(data, path=""):
    lines = data.split(b"\n")
    if len(lines) > 1 and lines[0].startswith(b"tzk1X/tzkXX Cross-Assembler"):
        lines[1] = b"<NOTICE>"
    data = TIMING.sub(rb"\1<T>\2", b"\n".join(lines))
    if path.endswith(".lst"):
        data = DATE.sub(rb"\1<DATE>\2", data)
    return data


def encode(lines, hex_file=False):
    end = b"\r\n" if hex_file else b"\n"
    out = b"".join(l.encode("latin-1") + end for l in lines).replace(NO_LINE_END.encode() + end, b"")
    return out + b"\x1a" if hex_file else out


def hexdump_bytes(lines):
    out = bytearray()
    for word in " ".join(lines).split():
        group, _, count = word.partition("*")
        out += bytes.fromhex(group) * (int(count) if count else 1)
    return bytes(out)


def feed_fifo(path, data, done):
    """Writes data into the FIFO at path once a reader has opened it. The open does not
    block (it fails until there is a reader), so a run that never opens the FIFO leaves
    no writer behind: the writer gives up when done is set."""
    while True:
        try:
            fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            break
        except OSError as e:
            if e.errno != errno.ENXIO or done.is_set():
                return
            time.sleep(0.005)
    try:
        os.set_blocking(fd, True)
        os.write(fd, data)
    except OSError:
        pass  # the reader went away
    finally:
        os.close(fd)


def run_case(binary, path):
    problems = []
    sections = parse_case(path)
    with tempfile.TemporaryDirectory(prefix="vorax-e2e-") as work:
        args = []
        writers = []
        done = threading.Event()
        for kind, words, lines in sections:
            if kind == "args":
                args = shlex.split(lines[0]) if lines else []
            elif kind in ("file", "fifo"):
                full = os.path.join(work, words[0])
                os.makedirs(os.path.dirname(full), exist_ok=True)
                data = encode(lines).replace(b"\n", b"\r\n") if "crlf" in words[1:] else encode(lines)
                if kind == "fifo":
                    os.mkfifo(full)
                    writers.append(threading.Thread(target=feed_fifo, args=(full, data, done), daemon=True))
                else:
                    with open(full, "wb") as f:
                        f.write(data)
        for writer in writers:
            writer.start()
        try:
            proc = subprocess.run([binary] + args, cwd=work, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=TIMEOUT,
                                  env={k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"})
        except subprocess.TimeoutExpired:
            return [f"the run did not end within {TIMEOUT} seconds"]
        finally:
            done.set()
            for writer in writers:
                writer.join()
        streams = {"stderr": normalise(proc.stderr), "stdout": normalise(proc.stdout)}

        def content(p):
            if p in streams:
                return streams[p]
            full = os.path.join(work, p)
            if not os.path.isfile(full):
                return None
            with open(full, "rb") as f:
                return normalise(f.read(), p)

        for kind, words, lines in sections:
            if kind == "exit":
                if proc.returncode != int(words[0]):
                    problems.append(f"exit {proc.returncode}, expected {words[0]}")
            elif kind in ("stderr", "stdout"):
                if streams[kind] != encode(lines):
                    problems.append(f"{kind} differs:\n{streams[kind].decode('latin-1')}")
            elif kind in ("expect", "lines", "no-lines", "bytes", "hexdump"):
                got = content(words[0])
                if got is None:
                    problems.append(f"{words[0]} missing")
                    continue
                if kind == "expect":
                    want = normalise(encode(lines, "hex" in words[1:]), words[0])
                    if got != want:
                        problems.append(f"{words[0]} differs:\n{got.decode('latin-1')}")
                elif kind == "hexdump":
                    if got != hexdump_bytes(lines):
                        problems.append(f"{words[0]} differs:\n{got.hex(' ')}")
                elif kind == "bytes":
                    if len(got) != int(words[1]):
                        problems.append(f"{words[0]} is {len(got)} bytes, expected {words[1]}")
                else:
                    have = [l.rstrip(b"\r").decode("latin-1") for l in got.split(b"\n")]
                    if kind == "lines":
                        i = 0
                        for line in lines:
                            while i < len(have) and have[i] != line:
                                i += 1
                            if i == len(have):
                                problems.append(f"{words[0]}: not found in order: {line!r}\n"
                                                + got.decode("latin-1"))
                                break
                            i += 1
                    else:
                        for line in lines:
                            if line in have:
                                problems.append(f"{words[0]}: unwanted line {line!r}")
            elif kind in ("absent", "present"):
                for p in words:
                    if os.path.exists(os.path.join(work, p)) != (kind == "present"):
                        problems.append(f"{p} should {'exist' if kind == 'present' else 'not exist'}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--cases", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases"))
    ap.add_argument("-k", default="")
    ap.add_argument("--skip-heavy", action="store_true")
    a = ap.parse_args()
    binary = os.path.abspath(a.bin)
    passed = failed = skipped = 0
    for root, _, names in sorted(os.walk(a.cases)):
        for name in sorted(names):
            if not name.endswith(".case") or a.k not in os.path.relpath(os.path.join(root, name), a.cases):
                continue
            path = os.path.join(root, name)
            if a.skip_heavy and any(kind == "heavy" for kind, _, _ in parse_case(path)):
                skipped += 1
                continue
            problems = run_case(binary, path)
            if problems:
                failed += 1
                print(f"FAIL {os.path.relpath(path, a.cases)}")
                for p in problems:
                    print("   " + p.replace("\n", "\n   "))
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed" + (f", {skipped} heavy skipped" if skipped else ""))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
