#!/usr/bin/env python3
"""Writes a program of exactly N lines for the speed benchmark (bench/speed.py).

Usage: gen_program.py N [--macro] [--seed=S] > prog.asm

The program is clean for tzk40 with /W-70: the lines of an ordinary program, drawn in
blocks of ten from a fixed seed, so the same N always gives the same file. A block
starts with its label and holds instructions with numeric and symbolic operands (EQU
constants), comments (alone and after a statement), calls of a three-line macro, and
branches back to the block's own label or forward to the next one. Every 4000 lines a
new bank starts with ORG 0, so the location counter stays within the 16,384 words of
memory (going back over earlier code is message 70, which /W-70 hides). With --macro,
most lines are macro calls: the expansion lines then outnumber the source lines.
"""
import random
import sys

COMMENTS = ("set up the timer prescaler", "clear the carry before the add", "mask the low nibble",
            "count down the outer loop", "select the next bank", "shift the result into place")
BYTE_OPS = ("ADDWF", "ANDWF", "IORWF", "XORWF", "SUBWF", "MOVF", "INCF", "DECF", "RLF", "RRF")
LITERAL_OPS = ("MOVLW", "ADDLW", "ANDLW", "IORLW", "XORLW", "SUBLW")
HEADER = [
    "; speed benchmark program (tzk40)",
    "FLAG    EQU     1",
    "ADDK    MACRO   VAL",
    "        MOVLW   VAL",
    "        ADDWF   0x21,1",
    "        INCF    0x22,1",
    "        ENDM",
    "        ORG     0",
]
BANK_LINES = 4000


def body_line(rng, block, macro_heavy, constants):
    kind = rng.random()
    if macro_heavy and kind < 0.7:
        return "        ADDK    %s" % rng.choice(constants + ["0x%02X" % rng.randrange(256)])
    if kind < 0.10:
        return "; " + rng.choice(COMMENTS)
    if kind < 0.18:
        return "        ADDK    %s" % rng.choice(constants + ["D'%d'" % rng.randrange(256)])
    if kind < 0.26:
        target = "L%d" % (block + rng.randrange(2))  # own label or the next block's
        return "        %s    %s" % (rng.choice(("GOTO", "CALL")), target)
    if kind < 0.34:
        return "        BSF     0x%02X,%d" % (rng.randrange(0x20, 0x40), rng.randrange(8))
    comment = "        ; " + rng.choice(COMMENTS) if kind > 0.9 else ""
    if kind < 0.6:
        return "        %-7s 0x%02X,%d%s" % (rng.choice(BYTE_OPS), rng.randrange(0x20, 0x40),
                                            rng.randrange(2), comment)
    operand = rng.choice(constants) if constants and rng.random() < 0.4 else "0x%02X" % rng.randrange(256)
    return "        %-7s %s%s" % (rng.choice(LITERAL_OPS), operand, comment)


def main(argv):
    n = int(argv[0])
    macro_heavy = "--macro" in argv
    seed = 1
    for a in argv[1:]:
        if a.startswith("--seed="):
            seed = int(a.split("=", 1)[1])
    rng = random.Random(seed)
    out = sys.stdout
    lines = list(HEADER)
    constants = []
    block = 0
    while len(lines) < n - 1:
        if len(lines) % BANK_LINES < 10 and len(lines) >= BANK_LINES:
            lines.append("        ORG     0")
        lines.append("L%d" % block)
        for _ in range(9):
            if rng.random() < 0.05:
                name = "C_%d" % len(constants)
                lines.append("%-7s EQU     D'%d'" % (name, rng.randrange(256)))
                constants.append(name)
            else:
                lines.append(body_line(rng, block, macro_heavy, constants))
        block += 1
    # Cut to N lines: the labels that the last blocks' branches name are put back if the
    # cut took them, and comment lines fill up to the END.
    del lines[max(n - 3, 0):]
    for label in ("L%d" % (block - 1), "L%d" % block):
        if label not in lines[-12:]:
            lines.append(label)
    while len(lines) < n - 1:
        lines.append(";")
    lines.append("        END")
    out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
