#!/usr/bin/env python3
"""Writes a large source for the benchmark: many labels, each referenced many times.

Usage: gen_source.py LABELS REFS_PER_LABEL > big.asm

The program is valid for tzk40 (16384 words in the second pass): every label marks a
NOP, and the references are GOTOs back to earlier labels, wrapping within memory.
"""
import sys

labels = int(sys.argv[1])
refs = int(sys.argv[2])
out = sys.stdout
out.write("        LIST X=OFF\n")
words = 0
for i in range(labels):
    if words >= 16000:
        out.write("        ORG 0\n")
        words = 0
    out.write("L%05d  NOP\n" % i)
    words += 1
    for j in range(refs):
        out.write("        GOTO L%05d & 0x7FF\n" % ((i * 7 + j) % (i + 1)))
        words += 1
        if words >= 16000:
            out.write("        ORG 0\n")
            words = 0
out.write("        END\n")
