#!/usr/bin/env python3
"""Runs that count past 16 bits, on sources generated at test time.

  lines     bench/gen_lines.py's source of 300,000 lines, whose listing runs past line
            65,535 with macros and labels defined on one side and used on the other,
            assembled with the defaults and with /F ice. Checked against a model of
            the source worked out here: the summary, the listing's line numbers and
            addresses, the cross-reference, the ICE symbol table and the map file.
  messages  65,536 Fatal messages, the second half queued under LIST L=0 and flushed
            at once: the summary, the exit status, the error file and the listing's
            page after the flush.

Usage: long_sources.py --bin VORAX --gen GEN_LINES_PY {lines|messages}
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def run(binary, folder, args):
    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    p = subprocess.run([binary] + args, cwd=folder, env=env, capture_output=True, timeout=120)
    return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")


def read(folder, name, mode="r"):
    with open(os.path.join(folder, name), mode) as f:
        return f.read()


def summary(stderr):
    """The lines from "N lines compiled" on, with the time left out."""
    at = stderr.find(" lines compiled in ")
    start = stderr.rfind("\n", 0, at) + 1
    return re.sub(r"in \d+\.\d\d seconds", "in <T> seconds", stderr[start:])


# --- lines -------------------------------------------------------------------------

INSTRUCTIONS = {"NOP", "GOTO", "MOVF", "MOVWF", "MOVLW", "CLRW"}


def model(source):
    """What the rules make of the generated source. Every line is listed and numbered
    once, the lines of a macro definition included; a call lists the macro's body
    lines after it, numbered too. A definition emits nothing; an instruction line (in
    the source or a body) emits one word, from address 0. A label's value is its
    address, a macro's value the count of listing lines before its MACRO line, and a
    symbol's definition line the number of its line. Every name of a symbol that the
    second pass reads is a reference, the label of its own line included; the body
    lines name parameters only, and the comments nothing.

    Returns the listing as (number, address or None) and the symbols as name ->
    [value, definition line, references]."""
    lines = [line.split(";")[0] for line in source.split("\n")[:-1]]
    names = {line.split()[0] for line in lines if line and not line[0].isspace()}
    macros, symbols, refs, listing = {}, {}, {}, []
    number = address = 0
    defining = None
    for line in lines:
        number += 1
        words = line.replace(",", " ").split()
        label = words.pop(0) if line and not line[0].isspace() else None
        op = words[0] if words else None
        for name in ([label] if label else []) + words:
            if name in names:
                refs.setdefault(name, []).append(number)
        if defining:
            if op == "ENDM":
                defining = None
            else:
                macros[defining].append(op)
            listing.append((number, None))
        elif op == "MACRO":
            symbols[label] = [number - 1, number]
            macros[label] = []
            defining = label
            listing.append((number, None))
        elif op in macros:
            listing.append((number, None))
            for _ in macros[op]:
                number += 1
                listing.append((number, address))
                address += 1
        elif op in INSTRUCTIONS:
            if label:
                symbols[label] = [address, number]
            listing.append((number, address))
            address += 1
        else:
            check(op is None or op == "END", "model: unexpected line %r" % line)
            listing.append((number, None))
    for name, facts in symbols.items():
        facts.append(refs.get(name, []))
    return listing, symbols


def listing_columns(lst, separator):
    """(number, address or None) of every listing line: the lines that start with their
    number, then the separator ("   " or ": ")."""
    rows = []
    for line in lst.split("\n"):
        m = re.match(r"(\d+)" + separator + r"(?:([0-9A-F]{4})(?:  |- )|      )", line)
        if m:
            rows.append((int(m.group(1)), int(m.group(2), 16) if m.group(2) else None))
    return rows


def cross_reference(symbols):
    """The listing's cross-reference section as its documented layout writes it."""
    text = "Cross-Reference Listing\nLABEL        VALUE        DEFN        REFERENCES\n"
    for name in sorted(symbols):
        value, defn, refs = symbols[name]
        text += "%-12.12s %-5d        %-5d       " % (name, value, defn)
        for i, ref in enumerate(refs):
            if i > 0 and i % 6 == 0:
                text += "\n" + " " * 38
            text += "%-5d  " % ref
        text += "\n"
    return text + "\f"


def check_lines(binary, gen, folder):
    n = 300000
    source = subprocess.run([sys.executable, gen, str(n)], capture_output=True, check=True).stdout.decode()
    check(source.count("\n") == n, "the generator wrote %d lines, not %d" % (source.count("\n"), n))
    with open(os.path.join(folder, "long.asm"), "w") as f:
        f.write(source)
    listing, symbols = model(source)
    total = listing[-1][0]
    # The generator's sections: 300,000 lines, 13 of them added by the expansions.
    check(total == n + 13, "model: %d listing lines" % total)
    check(symbols["LAST"][1] > 65536 and symbols["AFTER"][0] > 65536 and
          symbols["NEAR"][0] < 65536 < symbols["NEAR"][2][-1],
          "model: the symbols do not straddle line 65,536: %r" % symbols)

    status, out, err = run(binary, folder, ["long"])
    check(status == 30, "exit status %d, not 30" % status)
    check(summary(err) == "%d lines compiled in <T> seconds\n"
                          "No errors were found by the assembler\n" % total,
          "summary: %r" % summary(err))
    check("] : line " not in out + err, "a message was reported")
    check(not os.path.exists(os.path.join(folder, "long.erl")), "long.erl was kept")
    lst = read(folder, "long.lst")
    check(listing_columns(lst, "   ") == listing, "listing numbers or addresses differ from the model")
    xref = lst[lst.find("Cross-Reference Listing"):]
    check(xref == cross_reference(symbols), "cross-reference:\n%s\nexpected:\n%s" % (xref, cross_reference(symbols)))

    status, out, err = run(binary, folder, ["/F", "ice", "long"])
    check(status == 30, "ice: exit status %d, not 30" % status)
    lst = read(folder, "long.lst")
    check(listing_columns(lst, ": ") == listing, "ice: listing numbers or addresses differ from the model")
    # The symbol count takes in the five predefined symbols.
    table = "\nCross Reference\n%d\n\nSymbol       Def.        Value\n\n" % (len(symbols) + 5)
    for name in sorted(symbols):
        table += "%-12.12s %04d        %08X\n" % (name, symbols[name][1], symbols[name][0])
    check(read(folder, "long.ref") == table, "ice: long.ref:\n%s\nexpected:\n%s" % (read(folder, "long.ref"), table))
    # A map record per line that shows an address; its 16-bit line field holds the low
    # 16 bits of the line's number.
    records = b"".join(struct.pack("<5H", number & 0xFFFF, address, 0, 0, 0)
                       for number, address in listing if address is not None)
    check(read(folder, "long.map", "rb") == records, "ice: long.map differs from the model")


# --- messages ------------------------------------------------------------------------

def check_messages(binary, folder):
    # ENDM outside a definition: message 28 (Fatal), nothing emitted.
    half = 32768
    source = "\tENDM\n" * half + "\tLIST L=0\n" + "\tENDM\n" * half + "\tLIST L=1\n\tNOP\n\tEND\n"
    with open(os.path.join(folder, "prog.asm"), "w") as f:
        f.write(source)
    status, out, err = run(binary, folder, ["prog"])
    fatals = 2 * half
    # 30 + 65,536, capped so that the caller's 8 bits do not read as success.
    check(status == 255, "exit status %d, not 255" % status)
    check(summary(err) == "%d lines compiled in <T> seconds\n%d errors found by the parser\n   %d Fatals\n"
          % (fatals + 4, fatals, fatals), "summary: %r" % summary(err))
    # The first half is written after each line; the second half waits under LIST
    # L=0 (whose own line is not listed, so its messages name listing line 32,769)
    # and is written after the LIST L=1 line, file line 65,538.
    text = " : Bad or misplaced instruction"
    expected = ["PROG.ASM(%d,0);Fatal: [Fatal %d] : line %d%s" % (i, i, i, text) for i in range(1, half + 1)]
    expected += ["PROG.ASM(%d,0);Fatal: [Fatal %d] : line %d%s" % (fatals + 2, i, half + 1, text)
                 for i in range(half + 1, fatals + 1)]
    erl = read(folder, "prog.erl").split("\n") if os.path.exists(os.path.join(folder, "prog.erl")) else ["(none)"]
    check(erl[:-1] == expected and erl[-1] == "", "prog.erl: %d lines, first difference at %s" % (
        len(erl) - 1, next((i for i, (x, y) in enumerate(zip(erl, expected)) if x != y), None)))
    # The flush put 32,768 message lines on the page: the next line starts a new one.
    lst = read(folder, "prog.lst")
    nop = "%d   0000  0000  \tNOP\n" % (half + 2)
    check("Line   PC    Opcode\n\n" + nop in lst, "the line after the flush starts no page")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--gen", required=True)
    parser.add_argument("what", choices=["lines", "messages"])
    args = parser.parse_args()
    binary = os.path.abspath(args.bin)
    with tempfile.TemporaryDirectory() as folder:
        if args.what == "lines":
            check_lines(binary, os.path.abspath(args.gen), folder)
        else:
            check_messages(binary, folder)
    for failure in FAILURES:
        print("FAIL:", failure[:4000])
    print("%s: %s" % (args.what, "ok" if not FAILURES else "%d failures" % len(FAILURES)))
    return 1 if FAILURES else 0


sys.exit(main())
