#!/usr/bin/env python3
"""Writes the seed corpus of a fuzz target, made from the project's own sources.

The seeds are the main sources of the end-to-end cases (tests/e2e/cases/**/*.case),
the examples (examples/*.asm) and some sources of the differential check's generator
(tools/diffcheck/gen.py, valid and faulty ones). For fuzz_args each seed is the case's
arguments without its input name, a NUL, then the source.

The other files of the cases and the examples' include files (the files they INCLUDE,
named relative to the folder the assembler runs in) are written under --files; the
harness copies that folder into the one it runs in (VORAX_FUZZ_FILES, set by
tests/fuzz/run.sh), so that INCLUDE lines of the seeds find them.

    make_seeds.py --target source|args --seeds DIR --files DIR [--generated N]
"""
import argparse
import glob
import hashlib
import os
import shlex
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
sys.path.insert(0, os.path.join(TOP, "tools", "diffcheck"))
import gen  # noqa: E402
import run_cases  # noqa: E402


def stem(name):
    return os.path.splitext(os.path.basename(name.replace("\\", "/")))[0].lower()


def is_option(word):
    return word[:1] in ("/", "-") and not (word[0] == "/" and "/" in word[1:])


def split_args(args, file_names):
    """The arguments without the input name, and the file that name reads."""
    main = None
    kept = []
    for word in args:
        if main is None and not is_option(word):
            match = [f for f in file_names if stem(f) == stem(word)]
            if match:
                main = match[0]
                continue
        kept.append(word)
    return kept, main


def safe_relative(name):
    return not os.path.isabs(name) and ".." not in name.replace("\\", "/").split("/")


def case_inputs():
    """(arguments, source, other files) of every case, example and generated source."""
    for path in sorted(glob.glob(os.path.join(TOP, "tests", "e2e", "cases", "**", "*.case"),
                                 recursive=True)):
        sections = run_cases.parse_case(path)
        files, args = {}, []
        for kind, words, lines in sections:
            if kind == "file":
                data = run_cases.encode(lines)
                files[words[0]] = data.replace(b"\n", b"\r\n") if "crlf" in words[1:] else data
            elif kind == "args":
                args = shlex.split(lines[0]) if lines else []
        args, main = split_args(args, list(files))
        if main is None:
            continue
        source = files.pop(main)
        yield args, source, files
    includes = {}
    for path in sorted(glob.glob(os.path.join(TOP, "examples", "**", "*.inc"), recursive=True)):
        with open(path, "rb") as f:
            includes[os.path.basename(path)] = f.read()
    for path in sorted(glob.glob(os.path.join(TOP, "examples", "**", "*.asm"), recursive=True)):
        with open(path, "rb") as f:
            yield [], f.read(), includes


def generated_inputs(count):
    for index in range(count):
        case = gen.make_case("fuzz", index)
        files = {p: d for p, d in case.files.items() if d is not None}
        args, main = split_args(case.args, list(files))
        if main is None:
            continue
        yield args, files.pop(main), files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--target", choices=["source", "args"], required=True)
    ap.add_argument("--seeds", required=True)
    ap.add_argument("--files", required=True)
    ap.add_argument("--generated", type=int, default=30)
    a = ap.parse_args()
    os.makedirs(a.seeds, exist_ok=True)
    os.makedirs(a.files, exist_ok=True)
    count = 0
    for args, source, others in list(case_inputs()) + list(generated_inputs(a.generated)):
        seed = source if a.target == "source" else " ".join(args).encode("latin-1") + b"\0" + source
        with open(os.path.join(a.seeds, hashlib.sha1(seed).hexdigest()), "wb") as f:
            f.write(seed)
        count += 1
        for name, data in others.items():
            full = os.path.join(a.files, name)
            if safe_relative(name) and not os.path.exists(full):
                os.makedirs(os.path.dirname(full) or a.files, exist_ok=True)
                with open(full, "wb") as f:
                    f.write(data)
    print("%d seeds in %s" % (count, a.seeds))


if __name__ == "__main__":
    main()
