#!/usr/bin/env python3
"""Speed and memory of vorax on generated programs of growing size.

Usage: python3 bench/speed.py [--bin build/vorax] [--lines 200000,2000000] [--runs 3] [--macro]

For each size, gen_program.py (beside this file) writes a clean program of that many
lines, and vorax assembles it as a user would (/P tzk40 /W-70: listing with the
cross-reference, hex object, symbol file) --runs times. Printed per size: the source's
size, the median cpu time (user + system of the child, from the kernel's accounting,
which other processes on the machine disturb far less than the wall time), thousands of
source lines per cpu second, the peak resident memory of the child and its ratio to the
source's size. The last line gives the growth: the cpu time of each size over that of
the size ten times smaller, when both were run (linear growth gives 10).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(binary, folder):
    """cpu seconds, peak resident bytes and exit status of one run in folder."""
    proc = subprocess.Popen([binary, "/P", "tzk40", "/W-70", "prog"], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, os.waitstatus_to_exitcode(status)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default="build/vorax")
    ap.add_argument("--lines", default="20000,200000,2000000",
                    help="comma-separated sizes in source lines")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--macro", action="store_true", help="mostly macro calls")
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    sizes = [int(s) for s in args.lines.split(",")]

    print("%10s %9s %9s %10s %9s %12s" % ("lines", "source MB", "cpu s", "k lines/s", "peak MB",
                                          "peak/source"))
    cpu = {}
    with tempfile.TemporaryDirectory(prefix="vorax-speed-") as folder:
        for lines in sizes:
            source = os.path.join(folder, "prog.asm")
            with open(source, "w") as out:
                subprocess.run([sys.executable, os.path.join(HERE, "gen_program.py"), str(lines)] +
                               (["--macro"] if args.macro else []), stdout=out, check=True)
            size = os.path.getsize(source)
            times, peaks = [], []
            for _ in range(args.runs):
                seconds, peak, status = run(binary, folder)
                if status != 30:
                    sys.exit("vorax exited with status %d on %d lines (a clean run gives 30)" %
                             (status, lines))
                times.append(seconds)
                peaks.append(peak)
            cpu[lines] = statistics.median(times)
            peak = max(peaks)
            print("%10d %9.1f %9.3f %10.0f %9.1f %12.2f" % (lines, size / 1e6, cpu[lines],
                                                             lines / cpu[lines] / 1000, peak / 1e6,
                                                             peak / size))
    growth = ["%d/%d: %.1f" % (n, n // 10, cpu[n] / cpu[n // 10]) for n in sizes if n // 10 in cpu]
    if growth:
        print("cpu growth for 10x the lines: " + ", ".join(growth))


if __name__ == "__main__":
    main()
