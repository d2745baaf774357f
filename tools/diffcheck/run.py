#!/usr/bin/env python3
"""Differential check: runs two vorax binaries on the same generated cases and compares
everything they produce.

    run.py --old BIN_A --new BIN_B [--count N] [--seed S] [--jobs J] [--keep DIR]
           [--timeout SECONDS] [--stats] [--first I]
    run.py --old BIN_A --new BIN_B --case I [--seed S] [--keep DIR]   # one generated case
    run.py --old BIN_A --new BIN_B --rerun DIR                         # a kept case again

Each case (gen.py) is written into a fresh temporary folder; each binary runs there with
the case's argument list (working folder the case folder, SOURCE_DATE_EPOCH fixed, stdin
from /dev/null, a timeout). Both binaries run in the same folder path, one after the
other, the folder being emptied and refilled in between. Compared: the exit status, the
standard output, the standard error and every file and folder left in the case folder
(names and bytes). Only the time of "N lines compiled in X.XX seconds" is normalised.

A differing case is written into --keep DIR/<seed>-<index>/: input/ (the files), args.json,
old/ and new/ (exit status, stdout, stderr, files) and diff.txt; run.py --rerun on that
folder runs it again. The exit status is 1 when a case differs, 0 otherwise.

--stats also counts what the cases exercised, from the old binary's results: the numbered
messages (from their lines on the console), exit statuses, models, formats, output files,
and the console lines that are neither messages nor the usual banner and summary.
"""
import argparse
import collections
import difflib
import json
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

TIMING = re.compile(rb"(\d+ lines compiled in )\d+\.\d\d( seconds)")
MESSAGE = re.compile(rb"(Comment|Warning|Fatal|Critical): \[\w+ \d+\] : line \d+ : ([^\n:]*)")
SOURCE_DATE_EPOCH = "1700000000"

MESSAGE_TEXTS = [
    "Undefined Error", "Duplicate Label", "Missing FileReg", "Error in FileReg",
    "Left shift greater than 16 bits", "Missing Destination", "Bad Destination", "Missing Comma",
    "Assuming Destination of 1", "Bad Expression", "Missing Label", "Unknown Character - Ignored",
    "Unexpected EOF", "Unmatched Quote", "Filename truncated", "Extension truncated",
    "Unrecognized Argument", "File Nesting Error - Too Deep", "File Nesting Error - No More Files",
    "Cannot Open File", "Missing Address Expression", "Address expression greater than 9 bits",
    "Unmatched Endif", "Unmatched Else", "Unmatched If", "Redefinition of a static label",
    "Bad string syntax", "Bad Local argument", "Bad or misplaced instruction",
    "Macro definitions cannot be nested", "Bit number out of range", "Extra statements ignored",
    "Filereg masked to appropriate number of bits", "Missing Right Paren",
    "Right shift greater than 16 bits", "Null Object Record", "Unknown instruction type",
    "Unknown Intel8MDS command", "Unknown Intel8SDS command", "Unknown Intel16DS command",
    "Unknown ICE command", "Unknown ICE command", "Unknown controller type",
    "Unknown OUTPUT format", "Illegal TRIS file register for machine type",
    "Address exceeds  TZK10/11 memory limit", "Address exceeds  TZK20 memory limit",
    "Address exceeds  TZK30/31 memory limit", "Address is not within lower half page",
    "VEXA format not supported, setting format to INHX8M", "Bad Macro argument type",
    "Value truncated to 8 bits", "Illegal Constant format",
    "Address change across page boundary, ensure page bits are set", "Illegal Error Level",
    "Missing Bit Number", "Address greater than 9 bits, truncated",
    "Destination from reset vector not in Page 0", "Unknown radix", "Bad Decimal Format",
    "Bad Hex Format", "Bad Octal Format", "Bad Binary Format", "Undefined Symbol",
    "RTCC will miss at least 1 count", "Unresolved forward reference in conditional",
    "Symbol redefined", "Address exceeds processor memory limit", "Value truncated to 2 bits",
    "VEXA format not supported, setting format to INHX16", "ORG over existing code",
    "Symbol exceeds 32 characters, truncated", "Illegal forward reference to macro",
    "Unknown symbol file format, ignored",
]
MESSAGE_NUMBER = {}
for _n, _t in enumerate(MESSAGE_TEXTS):
    MESSAGE_NUMBER.setdefault(_t.encode(), _n)   # 40 and 41 share a text: counted as 40


# ---------------------------------------------------------------------- running
def snapshot(folder):
    """Every file and folder below folder: relative path -> bytes, or None for a folder."""
    out = {}
    for root, dirs, files in os.walk(folder):
        for d in dirs:
            out[os.path.relpath(os.path.join(root, d), folder)] = None
        for f in files:
            p = os.path.join(root, f)
            if os.path.islink(p):
                out[os.path.relpath(p, folder)] = b"<link to " + os.readlink(p).encode() + b">"
                continue
            with open(p, "rb") as fh:
                out[os.path.relpath(p, folder)] = fh.read()
    return out


def run_binary(binary, args, folder, timeout):
    env = dict(os.environ)
    env["SOURCE_DATE_EPOCH"] = SOURCE_DATE_EPOCH
    env["LC_ALL"] = "C"
    try:
        p = subprocess.run([binary] + args, cwd=folder, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                           timeout=timeout)
        status, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        status, out, err = "timeout", e.stdout or b"", e.stderr or b""
    return {"status": status, "stdout": TIMING.sub(rb"\1<T>\2", out),
            "stderr": TIMING.sub(rb"\1<T>\2", err)}


def clear_folder(folder):
    for name in os.listdir(folder):
        p = os.path.join(folder, name)
        if os.path.isdir(p) and not os.path.islink(p):
            shutil.rmtree(p)
        else:
            os.unlink(p)


def run_pair(old, new, files, args, timeout, workdir):
    """Runs both binaries on the same inputs, in the same folder path."""
    results = []
    args = [a.replace("@DIR@", workdir) for a in args]
    for binary in (old, new):
        clear_folder(workdir)
        write_files(files, workdir)
        res = run_binary(binary, args, workdir, timeout)
        res["files"] = snapshot(workdir)
        results.append(res)
    clear_folder(workdir)
    return results


def write_files(files, folder):
    case = gen.Case()
    case.files = files
    gen.write_case(case, folder)


# ---------------------------------------------------------------------- comparing
def text_diff(name, a, b, limit=40):
    la = a.decode("latin-1").splitlines(keepends=True)
    lb = b.decode("latin-1").splitlines(keepends=True)
    if len(la) + len(lb) > 40000:
        # difflib is slow on long texts: diff a window from the first differing line
        first = next((k for k in range(min(len(la), len(lb))) if la[k] != lb[k]), min(len(la), len(lb)))
        la, lb = la[max(0, first - 2):first + 200], lb[max(0, first - 2):first + 200]
        name += " (from line %d)" % (max(0, first - 2) + 1)
    d = list(difflib.unified_diff(la, lb, "old/" + name, "new/" + name, n=2))
    if not d:   # same lines, different line ends or final newline
        i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
        return "%s: bytes differ from offset %d (old %d bytes, new %d bytes)\n" % (name, i, len(a), len(b))
    if len(d) > limit:
        d = d[:limit] + ["... (%d more diff lines)\n" % (len(d) - limit)]
    d = [x[:-1].replace("\r", "\\r") + "\n" if x.endswith("\n") else x.replace("\r", "\\r") + "\\c\n"
         for x in d]     # a CR shows as \r, a missing line end as \c
    return "".join(d)


def compare(ra, rb):
    """The differences between two results, as a short text ('' when equal)."""
    out = []
    if ra["status"] != rb["status"]:
        out.append("exit status: old %s, new %s\n" % (ra["status"], rb["status"]))
    elif ra["status"] == "timeout":
        return ""     # both hung: what they wrote before the kill depends on timing
    for stream in ("stdout", "stderr"):
        if ra[stream] != rb[stream]:
            out.append(text_diff(stream, ra[stream], rb[stream]))
    fa, fb = ra["files"], rb["files"]
    for name in sorted(set(fa) | set(fb)):
        if name not in fb:
            out.append("file %s: only old has it\n" % name)
        elif name not in fa:
            out.append("file %s: only new has it\n" % name)
        elif fa[name] != fb[name]:
            if fa[name] is None or fb[name] is None:
                out.append("%s: a folder in one run, a file in the other\n" % name)
            elif name.lower().endswith((".map", ".obj")) and (b"\0" in fa[name] or b"\0" in fb[name]):
                a, b = fa[name], fb[name]
                i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
                out.append("file %s: bytes differ from offset %d (old %d bytes, new %d bytes)\n"
                           % (name, i, len(a), len(b)))
            else:
                out.append(text_diff(name, fa[name], fb[name]))
    return "".join(out)


# ---------------------------------------------------------------------- keeping
def save_result(res, folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "exit"), "w") as f:
        f.write("%s\n" % res["status"])
    for stream in ("stdout", "stderr"):
        with open(os.path.join(folder, stream), "wb") as f:
            f.write(res[stream])
    files = os.path.join(folder, "files")
    os.makedirs(files, exist_ok=True)
    write_files(res["files"], files)


def keep_case(keep, name, files, args, meta, ra, rb, diff):
    folder = os.path.join(keep, name)
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "input"))
    write_files(files, os.path.join(folder, "input"))
    with open(os.path.join(folder, "args.json"), "w") as f:
        json.dump({"args": args, "meta": meta}, f, indent=1)
    save_result(ra, os.path.join(folder, "old"))
    save_result(rb, os.path.join(folder, "new"))
    with open(os.path.join(folder, "diff.txt"), "w", encoding="latin-1") as f:
        f.write("args: %s\n%s" % (json.dumps(args), diff))
    return folder


# ---------------------------------------------------------------------- statistics
def case_stats(meta, res):
    s = collections.Counter()
    status = res["status"]
    s["exit %s" % (status if not isinstance(status, int) or status < 30 else
                   "30" if status == 30 else "31+" if status < 255 else status)] += 1
    if isinstance(status, int) and status < 0:
        s["signal %d" % -status] += 1
    s["model %s" % meta.get("model")] += 1
    s["format %s" % meta.get("format")] += 1
    seen = set()
    for stream in ("stdout", "stderr"):
        for m in MESSAGE.finditer(res[stream]):
            n = MESSAGE_NUMBER.get(m.group(2).strip(), "?" + m.group(2).decode("latin-1"))
            seen.add(n)
    for n in seen:
        s[("msg", n)] += 1
    for name, data in res["files"].items():
        if data is not None:
            ext = name.rsplit(".", 1)[-1].lower() if "." in name.split("/")[-1] else ""
            if ext in ("lst", "obj", "obh", "obl", "map", "ref", "sym", "erl"):
                s["file .%s" % ext] += 1
    lines = set()
    for line in res["stderr"].split(b"\n") + res["stdout"].split(b"\n"):
        if not line or MESSAGE.search(line) or TIMING.search(line) or b"lines compiled in" in line:
            continue
        if line.startswith((b"tzk1X/tzkXX", b"Copyright", b"   ", b"No errors were found",
                            b"Opt ", b"--- ", b"/")) or line.endswith(b"found by the parser"):
            continue
        lines.add(re.sub(rb"[0-9A-F]{3,}|: .*$", b"...", line[:70]).decode("latin-1"))
    for key in lines:
        s[("line", key)] += 1
    return s


def print_stats(stats, total):
    print("\nWhat the cases exercised (old binary):")
    for key in sorted(k for k in stats if isinstance(k, str)):
        print("  %-32s %6d" % (key, stats[key]))
    print("  cases showing message n (n: cases):")
    msgs = sorted((k[1], v) for k, v in stats.items() if isinstance(k, tuple) and k[0] == "msg")
    row = []
    for n, v in msgs:
        row.append("%s:%d" % (n, v))
    for i in range(0, len(row), 8):
        print("    " + "  ".join("%-11s" % x for x in row[i:i + 8]))
    numbers = {n for n, _ in msgs if isinstance(n, int)}
    missing = [n for n in range(1, 74) if n not in numbers]
    print("  %d distinct message numbers seen; never seen: %s" % (len(numbers), missing))
    others = sorted(((v, k[1]) for k, v in stats.items() if isinstance(k, tuple) and k[0] == "line"),
                    reverse=True)
    if others:
        print("  other console lines (cases):")
        for v, line in others[:40]:
            print("    %6d  %r" % (v, line))


# ---------------------------------------------------------------------- workers
CONFIG = {}


def init_worker(config):
    CONFIG.update(config)
    CONFIG["workdir"] = tempfile.mkdtemp(prefix="w", dir=config["tmp"])


def one_case(index):
    c = CONFIG
    case = gen.make_case(c["seed"], index)
    ra, rb = run_pair(c["old"], c["new"], case.files, case.args, c["timeout"], c["workdir"])
    diff = compare(ra, rb)
    kept = None
    if diff and c.get("keep"):
        kept = keep_case(c["keep"], "%s-%d" % (c["seed"], index), case.files, case.args,
                         case.meta, ra, rb, diff)
    stats = case_stats(case.meta, ra) if c.get("stats") else None
    odd = []
    for tag, res in (("old", ra), ("new", rb)):
        st = res["status"]
        if st == "timeout" or (isinstance(st, int) and st < 0):
            odd.append("%s %s" % (tag, st))
    return index, diff, kept, stats, odd


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", required=True, help="the reference binary")
    ap.add_argument("--new", required=True, help="the binary under test")
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--first", type=int, default=0, help="index of the first case")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--keep", default=os.path.join(tempfile.gettempdir(), "diffcheck-kept"),
                    help="folder for differing cases")
    ap.add_argument("--timeout", type=float, default=10.0)
    ap.add_argument("--tmp", help="folder for the temporary case folders")
    ap.add_argument("--stats", action="store_true", help="count what the cases exercised")
    ap.add_argument("--case", type=int, help="run only the generated case with this index, show its diff")
    ap.add_argument("--rerun", help="run a kept case folder again")
    a = ap.parse_args()
    old, new = os.path.abspath(a.old), os.path.abspath(a.new)
    for binary in (old, new):
        if not (os.path.isfile(binary) and os.access(binary, os.X_OK)):
            sys.exit("run.py: %s is not an executable file" % binary)
    keep = os.path.abspath(a.keep) if a.keep else None

    if a.rerun or a.case is not None:
        if a.rerun:
            with open(os.path.join(a.rerun, "args.json")) as f:
                info = json.load(f)
            args = info["args"]
            files = {k: v for k, v in snapshot(os.path.join(a.rerun, "input")).items()}
            label = a.rerun
        else:
            case = gen.make_case(a.seed, a.case)
            files, args, label = case.files, case.args, "%s-%d" % (a.seed, a.case)
        work = tempfile.mkdtemp(prefix="diffcheck-", dir=a.tmp)
        try:
            ra, rb = run_pair(old, new, files, args, a.timeout, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        diff = compare(ra, rb)
        print("case %s, args %s" % (label, json.dumps(args)))
        print("old: exit %s; new: exit %s" % (ra["status"], rb["status"]))
        if diff:
            sys.stdout.write(diff)
            if a.case is not None and keep:
                print("kept in", keep_case(keep, label, files, args, {}, ra, rb, diff))
            return 1
        print("no difference")
        return 0

    tmp = tempfile.mkdtemp(prefix="diffcheck-", dir=a.tmp)
    config = {"old": old, "new": new, "seed": a.seed, "timeout": a.timeout, "keep": keep,
              "stats": a.stats, "tmp": tmp}
    start = time.time()
    differ, odd_cases = [], []
    stats = collections.Counter()
    done = 0
    last = 0.0
    indices = range(a.first, a.first + a.count)
    try:
        with multiprocessing.Pool(a.jobs, initializer=init_worker, initargs=(config,)) as pool:
            for index, diff, kept, st, odd in pool.imap_unordered(one_case, indices, chunksize=4):
                done += 1
                if diff:
                    differ.append((index, kept, diff))
                if odd:
                    odd_cases.append((index, odd))
                if st:
                    stats.update(st)
                now = time.time()
                if now - last > 1.0 or done == a.count:
                    last = now
                    sys.stderr.write("\r%d/%d cases, %d differ, %.0f s " % (done, a.count, len(differ), now - start))
                    sys.stderr.flush()
            pool.close()
            pool.join()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    sys.stderr.write("\n")
    for index, kept, diff in sorted(differ)[:10]:
        print("case %d differs%s:" % (index, " (kept in %s)" % kept if kept else ""))
        sys.stdout.write("".join("    " + l + "\n" for l in diff.splitlines()[:12]))
    if odd_cases:
        print("cases where a binary was killed by a signal or timed out (index: what):")
        for index, odd in sorted(odd_cases)[:30]:
            print("    %d: %s" % (index, ", ".join(odd)))
        if len(odd_cases) > 30:
            print("    ... %d in all" % len(odd_cases))
    if a.stats:
        print_stats(stats, a.count)
    print("%d cases, %d differ (seed %s, %.1f s)" % (a.count, len(differ), a.seed, time.time() - start))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
