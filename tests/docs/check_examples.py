#!/usr/bin/env python3
"""Checks the examples of the Markdown documents against the built binary.

Convention (docs/manual.md, "How to read the examples"):

  ```asm                        a fenced block with the info string asm is a source.
  ; expect: exit 30; words 0000: 0C05 0026
  ...

  Its first line states the result:
    ; expect: ITEM; ITEM ...             assembled as "vorax prog"
    ; expect (OPTIONS): ITEM; ITEM ...   assembled as "vorax OPTIONS prog"
  Items:
    exit N                the exit status
    messages N N ...      the numbers of the message lines the run prints, in order
                          (first those on the standard output, then those on the
                          standard error stream); "messages none" for no line at all
    words A: W W ..., A: W ...
                          the object file holds exactly these words: each group gives
                          the hexadecimal address of its first word and the words that
                          follow one another from there (INHX8M and INHX16 objects)

  A block whose first line is "; file: NAME" is not assembled: it is written as NAME
  beside every example that follows it in the same document.

  A fenced block with the info string "text .EXT" (or "text stderr") right after an
  example holds lines that must appear, one after the other, in that example's output
  file prog.EXT (or in its standard error stream); trailing blanks are not compared.
  With "text disassembly" the lines must appear in what "vorax OPTIONS --disassemble
  prog.obj" (prog.obh with inhx8s) prints, after the example was assembled.
  The runs are made with SOURCE_DATE_EPOCH=0, so the listing's page headers carry a fixed date.

A fenced block whose info string is a language and a path (for example
"make examples/Makefile") quotes that file of the source tree: its lines must appear
there, one after the other.

The messages table of docs/manual.md (the one headed "| No. | Level | Text | Meaning |")
must agree with the table of src/diag/messages.h: every number, level and text.

Usage: check_examples.py --bin PATH --messages src/diag/messages.h --root DIR
                         DOC.md [DOC.md ...]
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(.*)$")
EXPECT = re.compile(r"^; expect(?: \((?P<opts>[^)]*)\))?: (?P<items>.*)$")
FILE = re.compile(r"^; file: (?P<name>\S+)\s*$")
MESSAGE_LINE = re.compile(r"^(Comment|Warning|Fatal|Critical): \[\1 \d+\] : line \d+ : (.*)$")
TABLE_ROW = re.compile(r'^\{Msg::\w+, k(Comment|Warning|Fatal|Critical), "(.*)"\},$')
DOC_ROW = re.compile(r"^\| (\d+) \| (Comment|Warning|Fatal|Critical) \| `([^`]*)` \| .* \|$")


class Block:
    def __init__(self, doc, line, info, lines):
        self.doc, self.line, self.info, self.lines = doc, line, info, lines
        self.excerpts = []  # (target, lines) of the text blocks that follow

    def where(self):
        return f"{self.doc}:{self.line}"


def read_blocks(path):
    """The fenced blocks of a Markdown file, as (line number, info string, lines)."""
    blocks, current = [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f.read().split("\n"), 1):
            m = FENCE.match(raw.strip()) if raw.lstrip().startswith("```") else None
            if current is None:
                if m:
                    current = Block(path, number, m.group(1).strip(), [])
            elif m and not m.group(1).strip():
                blocks.append(current)
                current = None
            else:
                current.lines.append(raw)
    if current is not None:
        sys.exit(f"{current.where()}: fenced block not closed")
    return blocks


def message_table(header_path):
    rows = []
    with open(header_path, encoding="utf-8") as f:
        for raw in f:
            m = TABLE_ROW.match(raw.strip())
            if m:
                rows.append((m.group(1), m.group(2)))
    if len(rows) != 74:
        sys.exit(f"{header_path}: found {len(rows)} rows of the message table, not 74")
    return rows


def check_doc_table(doc, rows):
    """The manual's messages table against the program's: a list of faults."""
    faults, seen = [], []
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    if "| No. | Level | Text | Meaning |" not in text:
        return None
    for raw in text.split("\n"):
        m = DOC_ROW.match(raw)
        if m:
            seen.append((int(m.group(1)), m.group(2), m.group(3)))
    if [n for n, _, _ in seen] != list(range(74)):
        faults.append(f"{doc}: the messages table must list 0 to 73 once each, in order")
    for number, level, text in seen:
        if number < 74 and (level, text) != rows[number]:
            faults.append(f"{doc}: message {number} reads {level} \"{text}\", the program "
                          f"has {rows[number][0]} \"{rows[number][1]}\"")
    return faults


def contains_run(text, lines):
    """Whether lines appear one after the other in text (trailing blanks aside)."""
    have = [line.rstrip() for line in text.split("\n")]
    want = [line.rstrip() for line in lines]
    return any(have[i:i + len(want)] == want for i in range(len(have)))


def check_quote(block, root):
    """A block quoting a file of the tree: a list of faults."""
    path = os.path.join(root, block.info.split()[1])
    if not os.path.exists(path):
        return [f"{block.where()}: quotes {path}, which does not exist"]
    with open(path, encoding="utf-8") as f:
        if not contains_run(f.read(), block.lines):
            return [f"{block.where()}: the block is not a part of {path}"]
    return []


def parse_items(text, where):
    expected = {}
    for item in filter(None, (i.strip() for i in text.split(";"))):
        key, _, rest = item.partition(" ")
        if key == "exit":
            expected["exit"] = int(rest)
        elif key == "messages":
            expected["messages"] = [] if rest.strip() == "none" else [int(n) for n in rest.split()]
        elif key == "words":
            words = {}
            for group in rest.split(","):
                address, _, values = group.partition(":")
                a = int(address, 16)
                for value in values.split():
                    words[a] = int(value, 16)
                    a += 1
            expected["words"] = words
        else:
            raise ValueError(f"{where}: unknown item {item!r} in the expect line")
    if "exit" not in expected:
        raise ValueError(f"{where}: the expect line states no exit status")
    return expected


def object_words(path, fmt):
    """Address -> word of an INHX8M or INHX16 object file."""
    words = {}
    with open(path, "rb") as f:
        data = f.read()
    for line in data.split(b"\r\n"):
        if not line.startswith(b":"):
            continue
        raw = bytes.fromhex(line[1:].decode())
        count, address, kind, payload = raw[0], raw[1] << 8 | raw[2], raw[3], raw[4:-1]
        if kind != 0:
            continue
        if fmt == "inhx16":
            for i in range(count):
                words[address + i] = payload[2 * i] << 8 | payload[2 * i + 1]
        else:
            for i in range(count // 2):
                words[address // 2 + i] = payload[2 * i] | payload[2 * i + 1] << 8
    return words


def message_numbers(text, rows):
    """Candidate message numbers of a message line's text (two messages share a text)."""
    found = {n for n, (_, t) in enumerate(rows) if text == t or text.startswith(t + ": ")}
    return found


def show_words(words):
    return " ".join(f"{a:04X}:{w:04X}" for a, w in sorted(words.items()))


def run_example(block, files, binary, rows):
    """Assembles one example; returns a list of faults."""
    m = EXPECT.match(block.lines[0])
    opts = shlex.split(m.group("opts") or "")
    try:
        expected = parse_items(m.group("items"), block.where())
    except ValueError as e:
        return [str(e)]
    faults = []
    with tempfile.TemporaryDirectory(prefix="vorax-doc-") as tmp:
        for name, lines in files.items():
            with open(os.path.join(tmp, name), "w", encoding="latin-1", newline="\n") as f:
                f.write("\n".join(lines) + "\n")
        with open(os.path.join(tmp, "prog.asm"), "w", encoding="latin-1", newline="\n") as f:
            f.write("\n".join(block.lines) + "\n")
        env = dict(os.environ, SOURCE_DATE_EPOCH="0")
        run = subprocess.run([binary] + opts + ["prog"], cwd=tmp, env=env,
                             capture_output=True, timeout=30)
        stdout = run.stdout.decode("latin-1")
        stderr = run.stderr.decode("latin-1")
        if run.returncode != expected["exit"]:
            faults.append(f"exit status {run.returncode}, expected {expected['exit']}")
        if "messages" in expected:
            got = [MESSAGE_LINE.match(line) for line in (stdout + stderr).split("\n")]
            got = [message_numbers(g.group(2), rows) for g in got if g]
            want = expected["messages"]
            if len(got) != len(want) or any(n not in g for n, g in zip(want, got)):
                faults.append(f"messages {[sorted(g) for g in got]}, expected {want}")
        if "words" in expected:
            fmt = "inhx16" if any(o.lower() == "inhx16" for o in opts) else "inhx8m"
            path = os.path.join(tmp, "prog.obj")
            got = object_words(path, fmt) if os.path.exists(path) else {}
            if got != expected["words"]:
                faults.append(f"words {show_words(got)}, expected {show_words(expected['words'])}")
        for target, lines in block.excerpts:
            if target == "stderr":
                text = stderr
            elif target == "disassembly":
                obj = "prog.obh" if any(o.lower() == "inhx8s" for o in opts) else "prog.obj"
                dis = subprocess.run([binary] + opts + ["--disassemble", obj], cwd=tmp,
                                     env=env, capture_output=True, timeout=30)
                if dis.returncode != 0:
                    faults.append(f"the disassembly ends with status {dis.returncode}: "
                                  + dis.stderr.decode("latin-1"))
                text = dis.stdout.decode("latin-1")
            else:
                path = os.path.join(tmp, "prog" + target)
                if not os.path.exists(path):
                    faults.append(f"no file prog{target}")
                    continue
                with open(path, encoding="latin-1") as f:
                    text = f.read()
            if not contains_run(text, lines):
                faults.append(f"the {target} excerpt is not in the output; the output is:\n"
                              + text)
        if faults:
            faults.append("console:\n" + stdout + stderr)
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--messages", required=True)
    ap.add_argument("--root", required=True, help="the source tree quoted blocks name")
    ap.add_argument("docs", nargs="+")
    args = ap.parse_args()
    args.bin = os.path.abspath(args.bin)
    rows = message_table(args.messages)

    failures, examples, tables, quotes = [], 0, 0, 0
    for doc in args.docs:
        table_faults = check_doc_table(doc, rows)
        if table_faults is not None:
            tables += 1
            failures += table_faults
        files, last, pending = {}, None, []
        for block in read_blocks(doc):
            words = block.info.split()
            if words[:1] == ["asm"]:
                first = block.lines[0] if block.lines else ""
                f = FILE.match(first)
                last = None
                if f:
                    files[f.group("name")] = block.lines
                elif EXPECT.match(first):
                    last = block
                    pending.append((block, dict(files)))
                else:
                    failures.append(f"{block.where()}: an asm block must begin with "
                                    "\"; expect...\" or \"; file: NAME\"")
            elif words[:1] == ["text"] and len(words) == 2 and last is not None:
                last.excerpts.append((words[1], block.lines))
            else:
                last = None
                if len(words) == 2 and words[0] != "text" and "/" in words[1]:
                    quotes += 1
                    failures += check_quote(block, args.root)
        for block, block_files in pending:
            examples += 1
            for fault in run_example(block, block_files, args.bin, rows):
                failures.append(f"{block.where()}: {fault}")
    for failure in failures:
        print(failure)
    print(f"{examples} examples, {quotes} quoted files, {tables} messages tables checked; "
          f"{len(failures)} faults")
    if examples == 0:
        print("no example found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
