#!/usr/bin/env python3
"""Builds the example programs with examples/Makefile and examples/CMakeLists.txt.

Both use vorax's long options (--status=posix, --depfile, --include-dir, --quiet, and
--output-dir for CMake).

For each build system, in a copy of examples/:
  - a clean build succeeds and writes both objects, with dependency files that name
    every include file;
  - a second build has nothing to do;
  - an include file that changes rebuilds the program that includes it, and only that
    one: include/tzk12.inc (found in an include folder) rebuilds blink12, and
    pwm14/pwm.inc (found beside its source) rebuilds pwm14;
  - an error in a source fails the build and leaves no object file.

Usage: check_build.py --bin PATH --examples DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAMS = {
    "blink12": ("blink12/blink12.asm", ["blink12/board.inc", "include/tzk12.inc"]),
    "pwm14": ("pwm14/pwm14.asm", ["pwm14/pwm.inc", "include/tzk14.inc"]),
}
GENERATED = (".obj", ".lst", ".sym", ".erl", ".d", ".obh", ".obl", ".map", ".ref")


class Failure(Exception):
    pass


def run(cmd, cwd, expect_ok=True):
    result = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, timeout=120)
    if expect_ok and result.returncode != 0:
        raise Failure(f"{' '.join(cmd)} failed ({result.returncode}):\n"
                      f"{result.stdout}{result.stderr}")
    return result


def age_everything(tree, seconds):
    """Gives every file under tree the same old time stamp."""
    stamp = time.time() - seconds
    for folder, _, files in os.walk(tree):
        for name in files:
            os.utime(os.path.join(folder, name), (stamp, stamp))


def mtime(path):
    return os.stat(path).st_mtime_ns


def dependency_lists(depfile):
    """The rules of a make dependency file: {target: [prerequisites]}."""
    with open(depfile) as f:
        text = f.read().replace("\\\n", " ")
    rules = {}
    for line in text.split("\n"):
        if ":" in line:
            target, _, rest = line.partition(":")
            rules[os.path.normpath(target.strip())] = [os.path.normpath(p) for p in rest.split()]
    return rules


def check_depfile(depfile, obj, source, includes, base):
    """The dependency file names the object, the source and every include (each with a
    rule of its own); paths may be relative to base or absolute."""
    def norm(p):
        return os.path.normpath(os.path.join(base, p))
    rules = {norm(t): [norm(p) for p in ps] for t, ps in dependency_lists(depfile).items()}
    if norm(obj) not in rules:
        raise Failure(f"{depfile} has no rule for {obj}: {rules}")
    wanted = [norm(source)] + [norm(i) for i in includes]
    if sorted(rules[norm(obj)]) != sorted(wanted):
        raise Failure(f"{depfile}: {obj} depends on {rules[norm(obj)]}, expected {wanted}")
    for include in includes:
        if rules.get(norm(include)) != []:
            raise Failure(f"{depfile}: no rule of its own for {include}")


def check_rebuilds(build, include, rebuilt, kept, objects):
    """After include changes, build() must remake exactly the object of rebuilt."""
    before = {name: mtime(obj) for name, obj in objects.items()}
    # The include's new time stamp must be later than the objects', also on a file
    # system that keeps whole seconds only.
    time.sleep(max(0.0, max(before.values()) / 1e9 + 1.1 - time.time()))
    os.utime(include)
    build()
    if mtime(objects[rebuilt]) == before[rebuilt]:
        raise Failure(f"changing {include} did not rebuild {rebuilt}")
    if mtime(objects[kept]) != before[kept]:
        raise Failure(f"changing {include} rebuilt {kept} too")


def break_source(path):
    with open(path) as f:
        text = f.read()
    with open(path, "w") as f:
        f.write(text.replace("        END\n", "        GOTO    NOWHERE ; an undefined name\n"
                                             "        END\n"))


def check_make(binary, examples, tmp):
    tree = os.path.join(tmp, "make")
    shutil.copytree(examples, tree, ignore=shutil.ignore_patterns(*["*" + e for e in GENERATED]))
    age_everything(tree, 1000)
    make = ["make", "--no-print-directory", f"VORAX={binary}"]
    run(make, tree)
    objects = {name: os.path.join(tree, src[:-4] + ".obj") for name, (src, _) in PROGRAMS.items()}
    for name, (source, includes) in PROGRAMS.items():
        if not os.path.exists(objects[name]):
            raise Failure(f"make wrote no {objects[name]}")
        check_depfile(os.path.join(tree, source[:-4] + ".d"), source[:-4] + ".obj", source,
                      includes, tree)
    if run(make + ["-q"], tree, expect_ok=False).returncode != 0:
        raise Failure("make has work left after a complete build")
    check_rebuilds(lambda: run(make, tree), os.path.join(tree, "include/tzk12.inc"),
                   "blink12", "pwm14", objects)
    check_rebuilds(lambda: run(make, tree), os.path.join(tree, "pwm14/pwm.inc"),
                   "pwm14", "blink12", objects)
    break_source(os.path.join(tree, "pwm14/pwm14.asm"))
    if run(make, tree, expect_ok=False).returncode == 0:
        raise Failure("make succeeded with an error in pwm14.asm")
    if os.path.exists(objects["pwm14"]):
        raise Failure("a failed make left pwm14/pwm14.obj")


def check_cmake(binary, examples, tmp):
    tree = os.path.join(tmp, "cmake-src")
    build = os.path.join(tmp, "cmake-build")
    shutil.copytree(examples, tree, ignore=shutil.ignore_patterns(*["*" + e for e in GENERATED]))
    age_everything(tree, 1000)
    run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", f"-DVORAX_EXECUTABLE={binary}"], tmp)
    cmake_build = ["cmake", "--build", build]
    run(cmake_build, tmp)
    objects = {name: os.path.join(build, name + ".obj") for name in PROGRAMS}
    for name, (source, includes) in PROGRAMS.items():
        if not os.path.exists(objects[name]):
            raise Failure(f"the CMake build wrote no {objects[name]}")
        check_depfile(os.path.join(build, name + ".d"), os.path.join(build, name + ".obj"),
                      os.path.join(tree, source), [os.path.join(tree, i) for i in includes],
                      build)
    if "no work to do" not in run(["ninja", "-C", build, "-n"], tmp).stdout:
        raise Failure("ninja has work left after a complete build")
    check_rebuilds(lambda: run(cmake_build, tmp), os.path.join(tree, "include/tzk12.inc"),
                   "blink12", "pwm14", objects)
    check_rebuilds(lambda: run(cmake_build, tmp), os.path.join(tree, "pwm14/pwm.inc"),
                   "pwm14", "blink12", objects)
    break_source(os.path.join(tree, "pwm14/pwm14.asm"))
    if run(cmake_build, tmp, expect_ok=False).returncode == 0:
        raise Failure("the CMake build succeeded with an error in pwm14.asm")
    if os.path.exists(objects["pwm14"]):
        raise Failure("a failed CMake build left pwm14.obj")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--examples", required=True)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    examples = os.path.abspath(args.examples)
    checks = [("make", check_make)]
    if shutil.which("cmake") and shutil.which("ninja"):
        checks.append(("cmake", check_cmake))
    else:
        print("cmake or ninja missing: the CMake build is not checked")
    failed = 0
    with tempfile.TemporaryDirectory(prefix="vorax-build-") as tmp:
        for name, check in checks:
            try:
                check(binary, examples, tmp)
                print(f"{name}: ok")
            except Failure as e:
                failed += 1
                print(f"{name}: {e}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
