#!/usr/bin/env python3
"""Benchmark of the language server on a 20,000-line program: a main source of 16,000
lines and four include files of 1,000 lines, for tzk40 (labels, EQUs, GOTOs and CALLs
to them, comments).

Measures the server's own CPU time (user + system, from /proc/PID/stat) for
  - a change notification of the main file until its diagnostics are published (each
    change adds or removes an undefined name, so every change publishes);
  - a hover and a definition request on a symbol, until the answer.
Targets: change -> diagnostics at most 50 ms; hover and definition at most 5 ms.

Usage: bench/lsp_bench.py [build/vorax] [--rounds N]
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "lsp"))
from lsp_client import Client, uri  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def cpu_ns(pid):
    """The process's CPU time in ns, finer than /proc/PID/stat's ticks (schedstat)."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return int(cpu_seconds(pid) * 1e9)


def write_program(root):
    words = 0
    includes = []
    for n in range(4):
        name = f"part{n}.inc"
        includes.append(name)
        with open(os.path.join(root, name), "w") as f:
            for i in range(250):
                f.write(f"P{n}_{i:03d}  EQU 0x{(n * 250 + i) & 0x7F:02X}\n")
                f.write(f"; constant {i} of part {n}\n")
                f.write(f"R{n}_{i:03d}  MOVF P{n}_{i:03d},W\n")
                f.write("        RETURN\n")
                words += 2
    # The model comes from the workspace's settings, as /P would give it.
    with open(os.path.join(root, "vorax.json"), "w") as f:
        f.write('{"processor": "tzk40"}\n')
    lines = ["; benchmark program"]
    lines += [f'        INCLUDE "{name}"' for name in includes]
    label = 0
    while len(lines) < 15996:
        lines.append(f"L{label:05d}  NOP")
        lines.append(f"        CALL R{label % 4}_{label % 250:03d}")
        lines.append(f"        GOTO L{label // 2:05d}")
        lines.append(f"; step {label}")
        label += 1
    lines.append("        END")
    while len(lines) < 16000:
        lines.append("; the end")
    text = "\n".join(lines) + "\n"
    with open(os.path.join(root, "main.asm"), "w") as f:
        f.write(text)
    return text, label


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin", nargs="?", default="build/vorax")
    ap.add_argument("--rounds", type=int, default=20)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.realpath(tmp)
        text, labels = write_program(root)
        main_path = os.path.join(root, "main.asm")
        total = sum(1 for _ in open(main_path)) + sum(
            sum(1 for _ in open(os.path.join(root, f"part{n}.inc"))) for n in range(4))
        c = Client(binary, root, timeout=60)
        try:
            c.request("initialize", {"rootUri": uri(root), "capabilities": {}})
            c.notify("textDocument/didOpen", {"textDocument": {"uri": uri(main_path), "languageId": "asm",
                                                               "version": 1, "text": text}})
            c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main_path)}})
            c.diagnostics()
            pid = c.proc.pid
            changes = []
            published = None
            # The change replaces the comment line 5 ("; step 0") with a line that names
            # an undefined symbol, and back: each change publishes new diagnostics.
            line = 8
            for r in range(args.rounds):
                new = f"        MOVLW UNDEF{r}" if r % 2 == 0 else "; step 0"
                before = cpu_ns(pid)
                wall = time.perf_counter()
                c.notify("textDocument/didChange", {
                    "textDocument": {"uri": uri(main_path), "version": r + 2},
                    "contentChanges": [{"range": {"start": {"line": line, "character": 0},
                                                  "end": {"line": line, "character": 200}}, "text": new}]})
                m = c.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                               and m["params"]["uri"] == uri(main_path))
                if published is None:
                    published = len(m["params"]["diagnostics"])
                changes.append(((cpu_ns(pid) - before) / 1e6, (time.perf_counter() - wall) * 1e3))
            hovers, defs = [], []
            for r in range(200):
                at = {"textDocument": {"uri": uri(main_path)},
                      "position": {"line": 4 + 4 * (r % 1000) + 2, "character": 14}}
                for method, into in (("textDocument/hover", hovers), ("textDocument/definition", defs)):
                    before = cpu_ns(pid)
                    resp = c.request(method, at)
                    into.append((cpu_ns(pid) - before) / 1e6)
                    assert resp.get("result"), resp
            c.request("shutdown")
            c.notify("exit", None)
        finally:
            c.close()

    def show(name, values, target):
        values = sorted(values)
        med = statistics.median(values)
        p90 = values[int(len(values) * 0.9) - 1]
        verdict = "ok" if med <= target else "OVER"
        print(f"{name:28s} median {med:7.2f} ms  p90 {p90:7.2f} ms  max {values[-1]:7.2f} ms"
              f"  (target {target} ms cpu: {verdict})")
        return med <= target

    print(f"program: {total} lines, {labels} labels, 4 include files; "
          f"{published} diagnostics published after the first change")
    ok = show("change -> diagnostics (cpu)", [c for c, _ in changes], 50)
    show("change -> diagnostics (wall)", [w for _, w in changes], 50)
    ok &= show("hover (cpu)", hovers, 5)
    ok &= show("definition (cpu)", defs, 5)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
