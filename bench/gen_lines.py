#!/usr/bin/env python3
"""Writes a source of N lines whose listing runs past line 65,535: macros defined and
called on both sides of listing line 65,536, labels referenced across it.

Usage: gen_lines.py N > long.asm      (N at least 100)

The listing counts the lines of each macro expansion too, so the two sections around
the boundary are placed by that count: one ends just before listing line 65,536 (when
N allows; else at a third of the source), the other starts just after it (else at two
thirds). Every line outside the four sections is a comment. The program assembles for
the default model (tzk10) without a message: it emits 22 words.

    section     defines                       uses
    top         macro EARLY, label FIRST      LAST (forward), EARLY
    before      macro NEAR, label BEFORE      NEAR, EARLY
    after       macro AFTER, label PASSED     NEAR, EARLY, BEFORE, FIRST, AFTER
    end         label LAST                    NEAR, AFTER, EARLY, PASSED, BEFORE, FIRST
"""
import sys

BOUNDARY = 65536

TOP = [
    "EARLY   MACRO   reg",
    "        MOVF    reg, 0",
    "        MOVWF   reg",
    "        ENDM",
    "FIRST   NOP",
    "        GOTO    LAST",
    "        EARLY   0x10",
]
BEFORE = [
    "NEAR    MACRO   k",
    "        MOVLW   k",
    "        ENDM",
    "BEFORE  NOP",
    "        NEAR    1",
    "        EARLY   0x11",
]
AFTER = [
    "        NEAR    2",
    "        EARLY   0x12",
    "        GOTO    BEFORE",
    "        GOTO    FIRST",
    "AFTER   MACRO",
    "        CLRW",
    "        ENDM",
    "PASSED  NOP",
    "        AFTER",
]
END = [
    "        NEAR    3",
    "        AFTER",
    "        EARLY   0x13",
    "        GOTO    PASSED",
    "        GOTO    BEFORE",
    "LAST    GOTO    FIRST",
    "        END",
]
# Lines each call adds to the listing: the macro's body lines.
EXPANSION = {"EARLY": 2, "NEAR": 1, "AFTER": 1}


def added_by(line):
    words = line.split()
    return EXPANSION.get(words[0], 0) if words and line[0] == " " else 0


def listed_by(lines):
    return sum(1 + added_by(line) for line in lines)


def main():
    n = int(sys.argv[1])
    if n < 100:
        sys.exit("gen_lines.py: N must be at least 100")
    if n >= BOUNDARY + 200:
        before_end, after_start = BOUNDARY - 20, BOUNDARY + 20
    else:
        before_end, after_start = n // 3, 2 * n // 3
    out = []
    listed = 0  # listing lines so far, expansions included

    def put(lines):
        nonlocal listed
        out.extend(lines)
        listed += listed_by(lines)

    def fill(count, room):
        # Comments up to listing line count, leaving room lines for what follows.
        nonlocal listed
        while listed < count and len(out) < n - room:
            out.append("; %d" % (len(out) + 1))
            listed += 1

    put(TOP)
    fill(before_end - listed_by(BEFORE), len(BEFORE) + len(AFTER) + len(END))
    put(BEFORE)
    fill(after_start, len(AFTER) + len(END))
    put(AFTER)
    fill(float("inf"), len(END))
    put(END)
    sys.stdout.write("\n".join(out) + "\n")


main()
