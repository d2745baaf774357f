#!/usr/bin/env python3
"""Editors find VORAX's --diagnostics=gnu lines with their default settings.

A run over a source with messages in the main file, in an included file, in a macro
expansion and at Comment level writes its console lines to a file, which is read:
  - by vim's quickfix list with the default 'errorformat' (vim -u NONE), which must
    hold exactly the message lines as valid entries with their file and line, and no
    banner or summary line;
  - by Emacs's compilation mode (emacs -Q), which must find each message with its
    file, line and level (error, warning, info).
An editor that is not installed is skipped; with neither, the check exits with 77.

Usage: check_error_formats.py --bin PATH
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = """ CALL NOWHERE
 INCLUDE "inc.asm"
TWICE MACRO
 MOVLW 1FFh
 ENDM
 TWICE
 INCF 10
 END
"""
INCLUDED = """ NOP
 GOTO ELSEWHERE
"""
# The messages, worked out from the source: Undefined Symbol (63) on line 1 and on
# line 2 of inc.asm, Value truncated (51) in the expansion called on line 6 with its
# note, and the Comment Assuming Destination of 1 (8) on line 7 (shown at /W 0).
VIM_ENTRIES = [("prog.asm", 1), ("inc.asm", 2), ("prog.asm", 6), ("prog.asm", 6), ("prog.asm", 7)]
# Emacs's levels: 2 error, 1 warning, 0 info; it steps over the note that shares the
# warning's place.
EMACS_ENTRIES = [("prog.asm", 1, 2), ("inc.asm", 2, 2), ("prog.asm", 6, 1), ("prog.asm", 7, 0)]

VIM_SCRIPT = ("call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . '|' . e.lnum . '|' . e.valid}),"
              " 'qf.txt')")
EMACS_SCRIPT = """
(require 'compile)
(setq compilation-skip-threshold 0)
(with-current-buffer (get-buffer-create "*vorax*")
  (insert-file-contents "err.txt")
  (compilation-mode)
  (font-lock-ensure)
  (goto-char (point-min))
  (condition-case nil
      (while t
        (compilation-next-error 1)
        (let* ((msg (get-text-property (point) 'compilation-message))
               (loc (compilation--message->loc msg)))
          (princ (format "%s|%s|%s\\n" (caar (compilation--loc->file-struct loc))
                         (compilation--loc->line loc) (compilation--message->type msg)))))
    (error nil)))
"""


def check_vim(folder):
    subprocess.run(["vim", "-es", "-u", "NONE", "-i", "NONE", "-c", "cgetfile err.txt",
                    "-c", VIM_SCRIPT, "-c", "qa!"], cwd=folder, timeout=60, check=False)
    with open(os.path.join(folder, "qf.txt")) as f:
        rows = [line.rstrip("\n").split("|") for line in f]
    valid = [(name, int(line)) for name, line, ok in rows if ok == "1"]
    return valid == VIM_ENTRIES, valid


def check_emacs(folder):
    with open(os.path.join(folder, "check.el"), "w") as f:
        f.write(EMACS_SCRIPT)
    result = subprocess.run(["emacs", "--batch", "-Q", "-l", "check.el"], cwd=folder,
                            capture_output=True, text=True, timeout=120)
    found = []
    for line in result.stdout.splitlines():
        name, number, level = line.split("|")
        found.append((name, int(number), int(level)))
    return found == EMACS_ENTRIES, found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    editors = [(name, check) for name, check in (("vim", check_vim), ("emacs", check_emacs))
               if shutil.which(name)]
    if not editors:
        print("skipped: neither vim nor emacs is installed")
        return 77
    failed = 0
    with tempfile.TemporaryDirectory(prefix="vorax-editors-") as folder:
        for name, text in (("prog.asm", SOURCE), ("inc.asm", INCLUDED)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        with open(os.path.join(folder, "err.txt"), "w") as err:
            subprocess.run([binary, "--diagnostics=gnu", "/W", "0", "prog"], cwd=folder,
                           stderr=err, stdout=subprocess.DEVNULL, timeout=60, check=False)
        for name, check in editors:
            ok, found = check(folder)
            print(f"{name}: {'ok' if ok else 'wrong entries'}: {found}")
            failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
