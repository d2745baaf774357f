#!/usr/bin/env python3
"""Scripted sessions with `vorax --lsp`: every answer is worked out from the source
below (its lines, symbols and the 12-bit core's encodings), not from the server.

Usage: check_protocol.py --bin build/vorax
"""
import argparse
import os
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, frame, uri  # noqa: E402

# Line numbers (0-based, as LSP counts) are given in the comments.
MAIN = """\
; protocol test program
COUNT   EQU 0x0C
        INCLUDE "sub.inc"
TWICE   MACRO X
        MOVLW X
        MOVWF UNDEF
        ENDM
START   MOVLW 5
        MOVWF COUNT
        CALL SUB
        TWICE 3
        GOTO START
        END
"""
#  0 comment            1 COUNT EQU       2 INCLUDE         3 TWICE MACRO
#  4 MOVLW X            5 MOVWF UNDEF     6 ENDM            7 START MOVLW 5 @2
#  8 MOVWF COUNT @3     9 CALL SUB @4    10 TWICE 3 @5,6   11 GOTO START @7
SUB = """\
SUB     CLRW
        RETLW 0x1FF
"""
#  0 SUB CLRW @0        1 RETLW 0x1FF @1 (Warning 51: value truncated to 8 bits)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def rng(line, start, end):
    return {"start": {"line": line, "character": start}, "end": {"line": line, "character": end}}


def pos(path, line, character):
    return {"textDocument": {"uri": uri(path)}, "position": {"line": line, "character": character}}


def hover_text(response):
    result = response.get("result")
    return result["contents"]["value"] if result else ""


def session(binary, root):
    main = os.path.join(root, "main.asm")
    sub = os.path.join(root, "sub.inc")
    with open(main, "w") as f:
        f.write(MAIN)
    with open(sub, "w") as f:
        f.write(SUB)
    c = Client(binary, root)
    try:
        # Before initialize every request is refused.
        r = c.request("textDocument/hover", pos(main, 0, 0))
        check(r.get("error", {}).get("code") == -32002, "request before initialize: ServerNotInitialized")

        r = c.request("initialize", {"rootUri": uri(root), "capabilities": {},
                                     "initializationOptions": {"processor": "tzk10"}})
        caps = r["result"]["capabilities"]
        for cap in ("hoverProvider", "definitionProvider", "referencesProvider", "renameProvider",
                    "documentSymbolProvider", "completionProvider"):
            check(cap in caps, f"capability {cap}")
        c.notify("initialized", {})
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri(main), "languageId": "asm",
                                                           "version": 1, "text": MAIN}})
        # A request makes the server assemble first; the diagnostics come before the answer.
        symbols = c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})["result"]
        diags = c.diagnostics()

        # Diagnostics: the undefined symbol of the expansion on the call's line (10), with
        # the macro body's line (5) related; the include's warning on its own line.
        d_main = diags.get(uri(main), {}).get("diagnostics")
        check(d_main is not None and len(d_main) == 1, f"one diagnostic for main.asm: {d_main}")
        if d_main:
            d = d_main[0]
            check(d["code"] == 63 and d["severity"] == 1 and d["message"] == "Undefined Symbol",
                  f"undefined symbol is error 63: {d}")
            check(d["range"] == rng(10, 8, 15), f"on the call line 10: {d['range']}")
            rel = d.get("relatedInformation", [])
            check(len(rel) == 1 and rel[0]["location"]["uri"] == uri(main)
                  and rel[0]["location"]["range"]["start"]["line"] == 5
                  and "TWICE" in rel[0]["message"], f"related: the body line 5 of TWICE: {rel}")
        check(diags.get(uri(main), {}).get("version") == 1, "diagnostics carry the buffer's version")
        d_sub = diags.get(uri(sub), {}).get("diagnostics")
        check(d_sub is not None and len(d_sub) == 1, f"one diagnostic for sub.inc: {d_sub}")
        if d_sub:
            d = d_sub[0]
            check(d["code"] == 51 and d["severity"] == 2, f"warning 51 in sub.inc: {d}")
            start, end = d["range"]["start"], d["range"]["end"]
            text = SUB.split("\n")[1][start["character"]:end["character"]]
            check(start["line"] == 1 and end["line"] == 1 and text in ("0x1FF", "RETLW 0x1FF"),
                  f"warning 51 on line 1, the operand or the statement: {d['range']}")

        # Document symbols: COUNT (EQU), TWICE (macro), START (label), in line order.
        check([(s["name"], s["kind"], s["selectionRange"]) for s in symbols] ==
              [("COUNT", 14, rng(1, 0, 5)), ("TWICE", 6, rng(3, 0, 5)), ("START", 12, rng(7, 0, 5))],
              f"document symbols: {symbols}")

        # Hover over a symbol: kind, value in hex and decimal, definition.
        t = hover_text(c.request("textDocument/hover", pos(main, 8, 16)))
        check("COUNT" in t and "EQU" in t and "0x000C" in t and "(12)" in t and "main.asm:2" in t,
              f"hover COUNT: {t!r}")
        t = hover_text(c.request("textDocument/hover", pos(main, 9, 14)))
        check("label" in t and "0x0000" in t and "sub.inc:1" in t, f"hover SUB: {t!r}")
        # Over an instruction: its address and word. MOVLW 5 = 0xC00 | 5 at 2.
        t = hover_text(c.request("textDocument/hover", pos(main, 7, 10)))
        check("0x0002" in t and "0C05" in t, f"hover MOVLW 5: {t!r}")
        # Over a macro call: the expanded lines and the words MOVLW 3 = 0C03, MOVWF 0 = 0020 at 5.
        t = hover_text(c.request("textDocument/hover", pos(main, 10, 9)))
        check("macro" in t and "MOVLW 3" in t and "MOVWF UNDEF" in t and "0x0005" in t
              and "0C03 0020" in t, f"hover TWICE call: {t!r}")
        # GOTO START at 7: 0xA00 | 2.
        t = hover_text(c.request("textDocument/hover", pos(main, 11, 9)))
        check("0x0007" in t and "0A02" in t, f"hover GOTO START: {t!r}")
        # A comment holds no symbol and emits nothing.
        check(c.request("textDocument/hover", pos(main, 0, 4)).get("result") is None, "hover in a comment")

        # Definition across the include.
        r = c.request("textDocument/definition", pos(main, 9, 14))["result"]
        check(r == {"uri": uri(sub), "range": rng(0, 0, 3)}, f"definition of SUB: {r}")
        r = c.request("textDocument/definition", pos(main, 11, 15))["result"]
        check(r == {"uri": uri(main), "range": rng(7, 0, 5)}, f"definition of START: {r}")

        # References.
        params = pos(main, 1, 2)
        params["context"] = {"includeDeclaration": True}
        r = c.request("textDocument/references", params)["result"]
        check(r == [{"uri": uri(main), "range": rng(1, 0, 5)}, {"uri": uri(main), "range": rng(8, 14, 19)}],
              f"references of COUNT: {r}")
        params = pos(sub, 0, 1)
        params["context"] = {"includeDeclaration": False}
        r = c.request("textDocument/references", params)["result"]
        check(r == [{"uri": uri(main), "range": rng(9, 13, 16)}], f"references of SUB from sub.inc: {r}")

        # Rename across files.
        r = c.request("textDocument/rename", dict(pos(main, 9, 14), newName="ROUTINE"))["result"]
        check(r == {"changes": {uri(main): [{"range": rng(9, 13, 16), "newText": "ROUTINE"}],
                                uri(sub): [{"range": rng(0, 0, 3), "newText": "ROUTINE"}]}},
              f"rename SUB: {r}")
        for bad in ("9LIVES", "MOVLW", "COUNT"):
            r = c.request("textDocument/rename", dict(pos(main, 9, 14), newName=bad))
            check("error" in r, f"rename to {bad} refused: {r}")

        # Completion: instructions of tzk10 (no 14-bit ADDLW), directives and symbols.
        r = c.request("textDocument/completion", pos(main, 0, 0))["result"]
        labels = {i["label"] for i in r["items"]}
        check({"MOVLW", "GOTO", "EQU", "INCLUDE", "COUNT", "START", "TWICE", "SUB"} <= labels
              and "ADDLW" not in labels, f"completion labels: {sorted(labels)}")

        # An unsaved include: the opened buffer's text counts. 0x1F fits in 8 bits.
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri(sub), "languageId": "asm",
                                                           "version": 1, "text": SUB}})
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri(sub), "version": 2},
                                            "contentChanges": [{"range": rng(1, 16, 19), "text": "1F"}]})
        c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})
        diags = c.diagnostics()
        check(diags.get(uri(sub), {}).get("diagnostics") == [], f"fixed include cleared: {diags}")
        t = hover_text(c.request("textDocument/hover", pos(sub, 1, 9)))
        check("081F" in t, f"hover the changed RETLW 0x1F = 0x800 | 0x1F: {t!r}")
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri(sub), "version": 3},
                                            "contentChanges": [{"text": SUB}]})
        c.notify("textDocument/didClose", {"textDocument": {"uri": uri(sub)}})
        # Closed, the include is read from its file again: the warning is back.
        c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})
        got = [d["code"] for d in c.diagnostics().get(uri(sub), {}).get("diagnostics", [])]
        check(got == [51], f"closed include read from disk: {got}")

        # A burst of changes: the diagnostics published last are those of the last text.
        lines = MAIN.split("\n")
        for version in range(2, 7):
            c.notify("textDocument/didChange", {"textDocument": {"uri": uri(main), "version": version},
                                                "contentChanges": [{"text": MAIN.replace("UNDEF", f"UNDEF{version}")}]})
        # Version 7 drops the INCLUDE: sub.inc is no longer read, so its diagnostics go,
        # and CALL SUB (line 9) names an undefined symbol.
        no_include = "\n".join(lines[:2] + ["; no include"] + lines[3:])
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri(main), "version": 7},
                                            "contentChanges": [{"text": no_include}]})
        c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})
        diags = c.diagnostics()
        check(diags.get(uri(main), {}).get("version") == 7, f"last published version 7: {diags.get(uri(main))}")
        got = sorted((d["range"]["start"]["line"], d["code"]) for d in diags[uri(main)]["diagnostics"])
        check(got == [(9, 63), (10, 63)], f"undefined SUB and UNDEF: {got}")
        check(diags.get(uri(sub), {}).get("diagnostics") == [], f"sub.inc cleared: {diags.get(uri(sub))}")

        # A source that stops the run (a token too long for the scanner's buffer).
        stop = os.path.join(root, "stop.asm")
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri(stop), "languageId": "asm", "version": 1,
                                                           "text": "        MOVLW " + "A" * 300 + "\n        END\n"}})
        c.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(stop)}})
        diags = c.diagnostics()
        d_stop = diags.get(uri(stop), {}).get("diagnostics", [])
        check(len(d_stop) == 1 and d_stop[0]["severity"] == 1 and "buffer overflowed" in d_stop[0]["message"]
              and d_stop[0]["range"]["start"]["line"] == 0, f"stop reported: {d_stop}")

        # Protocol errors.
        c.send_raw(frame(b"{not json"))
        r = c.wait_for(lambda m: "error" in m and "method" not in m)
        check(r["error"]["code"] == -32700 and r["id"] is None, f"parse error: {r}")
        c.send_raw(frame({"jsonrpc": "2.0", "id": 90}))
        r = c.wait_for(lambda m: m.get("id") == 90)
        check(r.get("error", {}).get("code") == -32600, f"invalid request: {r}")
        c.send_raw(frame([1, 2]))
        r = c.wait_for(lambda m: "error" in m and "method" not in m)
        check(r["error"]["code"] == -32600, f"a list is no request: {r}")
        r = c.request("textDocument/frobnicate", {})
        check(r.get("error", {}).get("code") == -32601, f"method not found: {r}")
        r = c.request("textDocument/hover", {"textDocument": {"uri": uri(main)}})
        check(r.get("error", {}).get("code") == -32602, f"invalid params: {r}")
        r = c.request("textDocument/definition", {"textDocument": {"uri": 5}, "position": {"line": 0, "character": 0}})
        check(r.get("error", {}).get("code") == -32602, f"invalid params (uri): {r}")
        # Still serving after all of that.
        t = hover_text(c.request("textDocument/hover", pos(main, 8, 16)))
        check("COUNT" in t, "serving after the errors")

        r = c.request("shutdown")
        check("result" in r and r["result"] is None, f"shutdown: {r}")
        r = c.request("textDocument/hover", pos(main, 8, 16))
        check(r.get("error", {}).get("code") == -32600, f"request after shutdown: {r}")
        c.notify("exit", None)
        check(c.proc.wait(timeout=10) == 0, "exit after shutdown: status 0")
        # Nothing was written beside the sources.
        check(sorted(os.listdir(root)) == ["main.asm", "sub.inc"], f"no files written: {os.listdir(root)}")
    finally:
        c.close()


def settings_session(binary, root):
    """vorax.json: the model, a /D symbol, a hidden message and the main file."""
    os.makedirs(os.path.join(root, "inc"))
    with open(os.path.join(root, "vorax.json"), "w") as f:
        f.write('{"processor": "tzk40", "defines": {"LIMIT": "20"}, "hideMessages": [51],'
                ' "includeDirs": ["inc"], "mainFile": "prog.asm"}')
    prog = os.path.join(root, "prog.asm")
    with open(prog, "w") as f:
        f.write('        INCLUDE "defs.inc"\n        ADDLW LIMIT\n        RETLW 0x1FF\n        END\n')
    defs = os.path.join(root, "inc", "defs.inc")
    with open(defs, "w") as f:
        f.write("VALUE   EQU 3\n")
    c = Client(binary, root)
    try:
        c.request("initialize", {"rootUri": uri(root), "capabilities": {}})
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri(defs), "languageId": "asm",
                                                           "version": 1, "text": "VALUE   EQU 3\n"}})
        r = c.request("textDocument/completion", pos(defs, 0, 0))["result"]
        labels = {i["label"] for i in r["items"]}
        check("ADDLW" in labels and "LIMIT" in labels and "VALUE" in labels, f"tzk40 completion: {sorted(labels)}")
        diags = c.diagnostics()
        # prog.asm is the main file although it is not open; ADDLW exists on tzk40, 51 is hidden.
        check(diags.get(uri(prog), {}).get("diagnostics", None) == [], f"prog.asm clean: {diags}")
        # ADDLW 0x20 = 0x3E00 | 0x20 at 0 (LIMIT is read in hex).
        t = hover_text(c.request("textDocument/hover", pos(prog, 1, 9)))
        check("0x0000" in t and "3E20" in t, f"hover ADDLW LIMIT: {t!r}")
        t = hover_text(c.request("textDocument/hover", pos(prog, 1, 15)))
        check("command-line" in t and "0x0020" in t and "(32)" in t, f"hover LIMIT: {t!r}")
        c.request("shutdown")
        c.notify("exit", None)
        check(c.proc.wait(timeout=10) == 0, "settings session exit")
    finally:
        c.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    args = ap.parse_args()
    binary = os.path.abspath(args.bin)
    for run in (session, settings_session):
        with tempfile.TemporaryDirectory() as root:
            try:
                run(binary, os.path.realpath(root))
            except Exception:
                traceback.print_exc()
                failures.append(f"{run.__name__} raised")
    print(f"{len(failures)} failed" if failures else "all protocol checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
