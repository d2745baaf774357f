#!/usr/bin/env python3
"""The example programs under examples/ assemble cleanly with the classic command line.

Each program is copied, with its own include file and those of examples/include, into
an empty folder (the classic INCLUDE finds a file by its name as written, relative to
the current folder) and assembled as "vorax NAME": the run must end with status 30 (no
Warning, Fatal or Critical message), print no message line, leave no error file, and
the object must hold the words listed below, worked out from the sources by hand.

Usage: check_classic.py --bin PATH --examples DIR
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Words at some addresses of each program (INHX8M object), from the instruction tables.
EXPECTED = {
    "blink12": {
        0x000: 0x0CF7,  # MOVLW 0FF ^ (1 << 3)
        0x001: 0x0006,  # TRIS PORTB
        0x002: 0x0466,  # LED 1 with an active-low LED: BCF PORTB,3
        0x1FF: 0x0A00,  # the reset vector: GOTO START
    },
    "pwm14": {
        0x000: 0x30FE,  # MOVLW 0FF ^ (1 << 0)
        0x001: 0x0066,  # TRIS PORTB
        0x002: 0x3040,  # MOVLF LEVEL, DUTY: MOVLW 64 ...
        0x003: 0x00A1,  # ... MOVWF 21
        0x00C: 0x2805,  # GOTO LOOP
        0x00D: 0x0AA1,  # assembled because RAMP is 1: INCF LEVEL,F
        0x00E: 0x2805,  # GOTO LOOP
    },
}
MESSAGE_LINE = re.compile(rb"^(Comment|Warning|Fatal|Critical): \[", re.M)


def object_words(path):
    words = {}
    with open(path, "rb") as f:
        for line in f.read().split(b"\r\n"):
            if line.startswith(b":"):
                raw = bytes.fromhex(line[1:].decode())
                if raw[3] == 0:
                    base = (raw[1] << 8 | raw[2]) // 2
                    for i in range(raw[0] // 2):
                        words[base + i] = raw[4 + 2 * i] | raw[5 + 2 * i] << 8
    return words


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--examples", required=True)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    faults = []
    for name, expected in EXPECTED.items():
        with tempfile.TemporaryDirectory(prefix="vorax-example-") as tmp:
            for path in glob.glob(os.path.join(args.examples, name, "*")) + \
                    glob.glob(os.path.join(args.examples, "include", "*.inc")):
                shutil.copy(path, tmp)
            run = subprocess.run([binary, name], cwd=tmp, capture_output=True, timeout=30)
            console = run.stdout + run.stderr
            if run.returncode != 30:
                faults.append(f"{name}: status {run.returncode}, expected 30")
            if MESSAGE_LINE.search(console):
                faults.append(f"{name}: message lines on the console")
            if os.path.exists(os.path.join(tmp, name + ".erl")):
                faults.append(f"{name}: an error file was left")
            words = object_words(os.path.join(tmp, name + ".obj"))
            for address, word in expected.items():
                if words.get(address) != word:
                    got = words.get(address)
                    faults.append(f"{name}: word at {address:03X} is "
                                  f"{'none' if got is None else f'{got:04X}'}, expected {word:04X}")
            if faults:
                faults.append(console.decode("latin-1"))
    for fault in faults:
        print(fault)
    print(f"{len(EXPECTED)} example programs checked; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
