#!/usr/bin/env python3
"""Round trip of the disassembler: object -> source -> the same object, byte for byte.

Every program is assembled with "/P MODEL /F FORMAT", its object disassembled with the
same /P and /F (--disassemble ... --output=re.asm) and the source assembled again with
them; the object files of the two assemblies (both files of an INHX8S pair) must be
identical. All three runs use --status=posix and must end with 0 (no Fatal or Critical
message). The programs, for all four formats:

  - the example programs under examples/ and the e2e programs under tests/e2e/programs,
    with the model they are written for (also without /P and /F for the 12-bit examples
    of 512 words, whose LIST P= then decides: the disassembly is made for tzk10);
  - a program generated here for each of the eight models that holds every instruction
    of the model's core with operands at the ends of their fields, every
    pseudo-instruction, DATA of 16-bit values (0x0FFF, the ICE image's empty word,
    among them), ZERO, RES, an ORG that starts a new record where the words go on
    without a gap, blocks in several pages with branches inside them, a block placed
    after a block above it, and the last word of memory.

Usage: roundtrip.py --bin PATH --root SOURCE_TREE
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

FORMATS = ["inhx8m", "inhx16", "inhx8s", "ice"]

# Memory with /P, TRIS registers and core of each model (docs/manual.md, section 4.4).
MODELS = {
    "tzk10": (512, [5, 6], 12), "tzk11": (512, [5, 6, 7], 12),
    "tzk20": (1024, [5, 6], 12), "tzk30": (2048, [5, 6, 7], 12),
    "tzk31": (2048, [5, 6], 12), "tzk40": (16384, [5, 6, 7], 14),
    "tzk41": (8192, [5, 6, 7], 14), "tzk42": (8192, [5, 6, 7], 14),
}

BYTE_OPS = ["SUBWF", "DECF", "IORWF", "ANDWF", "XORWF", "ADDWF", "MOVF", "COMF", "INCF",
            "DECFSZ", "RRF", "RLF", "SWAPF", "INCFSZ"]
BIT_OPS = ["BCF", "BSF", "BTFSC", "BTFSS"]
LITERAL_OPS_12 = ["RETLW", "MOVLW", "IORLW", "ANDLW", "XORLW"]
LITERAL_OPS_14 = LITERAL_OPS_12 + ["ADDLW", "SUBLW"]
IMPLICIT_12 = ["NOP", "CLRW", "OPTION", "SLEEP", "CLRWDT"]
IMPLICIT_14 = IMPLICIT_12 + ["RETURN", "RETFIE"]
FLAG_PSEUDO = ["CLRC", "SETC", "CLRDC", "SETDC", "CLRZ", "SETZ", "SKPC", "SKPNC", "SKPDC",
               "SKPNDC", "SKPZ", "SKPNZ"]
BRANCH_PSEUDO = ["B", "BC", "BNC", "BDC", "BNDC", "BZ", "BNZ"]
TWO_WORD_PSEUDO = ["NEGF", "ADDCF", "SUBCF", "ADDDCF", "SUBDCF"]


def generated_program(model):
    size, tris, core = MODELS[model]
    top_f = 0x1F if core == 12 else 0x7F
    lines = [f"        LIST    P={model}", "START   NOP"]
    add = lines.append
    for op in IMPLICIT_12 if core == 12 else IMPLICIT_14:
        add(f"        {op}")
    for op in BYTE_OPS:
        for f in (0, 1, top_f):
            for d in ("W", "F"):
                add(f"        {op}   0x{f:02X}, {d}")
    for op in BIT_OPS:
        for b in range(8):
            add(f"        {op}   0x{(3 if b % 2 else top_f):02X}, {b}")
    for op in LITERAL_OPS_12 if core == 12 else LITERAL_OPS_14:
        for k in (0, 0x5A, 0xFF):
            add(f"        {op}   0x{k:02X}")
    for f in (0, 0x10, top_f):
        add(f"        MOVWF   0x{f:02X}")
        add(f"        CLRF    0x{f:02X}")
    for t in tris:
        add(f"        TRIS    {t}")
    if core == 14:
        for k in range(4):
            add(f"        SETLAT  {k}")
    add("BACK    CALL    START")
    add("        GOTO    BACK")
    add("        CALL    FWD")
    add("        GOTO    FWD")
    add("        GOTO    0x0F0           ; no word there: no label")
    add("        ORG     $               ; a new record, no gap")
    add("FWD     MOVLW   1")
    for op in FLAG_PSEUDO:
        add(f"        {op}")
    add("        MOVFW   9")
    add("        TSTF    9")
    for op in BRANCH_PSEUDO:
        add(f"        {op}      BACK")
    for op in TWO_WORD_PSEUDO:
        add(f"        {op}    0x0C, F")
    add("        LCALL   FWD")
    add('        DATA    0x1234, 0xFFFF, 0x0FFF, 0x8000, "AB", 0x3FFF, 0x0FFF')
    add("        ZERO    3")
    add("        RES     2")
    add("        DATA    7, 1")
    # A block placed after the one above it, and blocks in further pages.
    add("        ORG     0x180")
    add("HIGH    RETLW   0x42")
    add("        GOTO    HIGH")
    add("        ORG     0x140")
    add("        CALL    HIGH - 0x100    ; the lower half of the page")
    pages = [0x200, 0x400, 0x600] if core == 12 else [0x800, 0x1000, 0x1800]
    for page in pages:
        if page + 0x20 < size:
            add(f"        ORG     0x{page:04X}")
            add(f"P{page:04X}   MOVLW   0x{page >> 8:02X}")
            add(f"        GOTO    P{page:04X}")
            add(f"        CALL    P{page:04X}")
            add(f"        LCALL   START")
    add(f"        ORG     0x{size - 1:04X}")
    add("        GOTO    START           ; the last word of memory")
    add("        END")
    return "\n".join(lines) + "\n"


def object_files(name, fmt):
    return [name + ".obh", name + ".obl"] if fmt == "inhx8s" else [name + ".obj"]


def run(binary, args, cwd):
    return subprocess.run([binary] + args, cwd=cwd, capture_output=True, timeout=60)


def round_trip(binary, folder, name, options, fmt_for_read, label):
    """Assembles folder/name, disassembles, assembles again; a list of faults."""
    faults = []
    first = run(binary, ["--status=posix"] + options + [name], folder)
    if first.returncode != 0:
        return [f"{label}: the program fails to assemble ({first.returncode}):\n"
                + first.stderr.decode("latin-1")]
    originals = {}
    for path in object_files(name, fmt_for_read):
        with open(os.path.join(folder, path), "rb") as f:
            originals[path[len(name):]] = f.read()
    read_name = object_files(name, fmt_for_read)[0]
    dis = run(binary, ["--disassemble", read_name, "--output=re.asm"] + options, folder)
    if dis.returncode != 0:
        return [f"{label}: the disassembly fails ({dis.returncode}):\n" + dis.stderr.decode("latin-1")]
    again = run(binary, ["--status=posix"] + options + ["re"], folder)
    if again.returncode != 0:
        return [f"{label}: the disassembly fails to assemble ({again.returncode}):\n"
                + again.stderr.decode("latin-1")]
    for ext, data in originals.items():
        with open(os.path.join(folder, "re" + ext), "rb") as f:
            if f.read() != data:
                faults.append(f"{label}: re{ext} differs from {name}{ext}")
    if faults:
        with open(os.path.join(folder, "re.asm"), encoding="latin-1") as f:
            faults.append(f.read())
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--root", required=True)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    root = args.root
    includes = glob.glob(os.path.join(root, "examples", "include", "*.inc"))
    # (label, files to copy, main source name, model, also without /P and /F)
    programs = [
        ("blink", [os.path.join(root, "examples", "blink.asm")], "blink", "tzk10", True),
        ("blink12", glob.glob(os.path.join(root, "examples", "blink12", "*")) + includes,
         "blink12", "tzk11", True),
        ("pwm14", glob.glob(os.path.join(root, "examples", "pwm14", "*")) + includes,
         "pwm14", "tzk40", False),
        ("prog12", [os.path.join(root, "tests", "e2e", "programs", "prog12.asm")], "prog12",
         "tzk30", False),
        ("prog14", [os.path.join(root, "tests", "e2e", "programs", "prog14.asm")], "prog14",
         "tzk40", False),
    ]
    faults, trips = [], 0
    with tempfile.TemporaryDirectory(prefix="vorax-roundtrip-") as tmp:
        cases = []
        for label, files, name, model, classic in programs:
            cases.append((label, files, None, name, model, classic))
        for model in MODELS:
            cases.append((f"generated {model}", [], generated_program(model), "gen", model, False))
        for label, files, text, name, model, classic in cases:
            variants = [([ "/P", model, "/F", fmt], fmt) for fmt in FORMATS]
            if classic:
                variants.append(([], "inhx8m"))
            for options, fmt in variants:
                folder = tempfile.mkdtemp(dir=tmp)
                for path in files:
                    shutil.copy(path, folder)
                if text is not None:
                    with open(os.path.join(folder, name + ".asm"), "w", newline="\n") as f:
                        f.write(text)
                trips += 1
                faults += round_trip(binary, folder, name, options, fmt,
                                     f"{label} {' '.join(options) or '(no options)'}")
    for fault in faults:
        print(fault)
    print(f"{trips} round trips; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
