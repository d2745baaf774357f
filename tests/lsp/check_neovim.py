#!/usr/bin/env python3
"""Neovim as the client: `nvim --headless` starts `vorax --lsp` with its built-in
vim.lsp.start_client, opens a source that includes a file and holds an error, waits for
the diagnostics and asks for a hover and a definition. The test checks what Neovim
received, worked out from the source below. Exits 77 (skipped) without nvim.

Usage: check_neovim.py --bin build/vorax
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

MAIN = """\
; neovim test
        INCLUDE "lib.inc"
START   CALL BLINK
        MOVLW NOSUCH
        GOTO START
        END
"""
LIB = """\
BLINK   MOVLW 0x1FF
        RETLW 0
"""

LUA = r"""
local bin, root, out = %(bin)s, %(root)s, %(out)s
local result = { diagnostics = {} }
vim.cmd("edit " .. vim.fn.fnameescape(root .. "/main.asm"))
local buf = vim.api.nvim_get_current_buf()
local id = vim.lsp.start_client({ name = "vorax", cmd = { bin, "--lsp" }, root_dir = root })
vim.lsp.buf_attach_client(buf, id)
local function count()
  local n = 0
  for _, d in ipairs(vim.diagnostic.get()) do n = n + 1 end
  return n
end
vim.wait(15000, function() return count() >= 2 end, 50)
for _, d in ipairs(vim.diagnostic.get()) do
  local code = d.code
  if code == nil and d.user_data and d.user_data.lsp then code = d.user_data.lsp.code end
  table.insert(result.diagnostics, {
    file = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(d.bufnr), ":t"),
    lnum = d.lnum, col = d.col, severity = d.severity, message = d.message, code = code,
  })
end
local client = vim.lsp.get_client_by_id(id)
local at = { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = 2, character = 14 } }
local hover = client.request_sync("textDocument/hover", at, 10000, buf)
result.hover = hover and hover.result and hover.result.contents.value or ""
local def = client.request_sync("textDocument/definition", at, 10000, buf)
result.definition = def and def.result or {}
vim.fn.writefile({ vim.fn.json_encode(result) }, out)
client.stop()
vim.wait(2000, function() return client.is_stopped() end, 50)
vim.cmd("qa!")
"""


def lua_string(s):
    return json.dumps(s)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    args = ap.parse_args()
    nvim = shutil.which("nvim")
    if not nvim:
        print("nvim not found: skipped")
        return 77
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)
            print("FAIL:", what)

    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.realpath(tmp)
        for name, text in (("main.asm", MAIN), ("lib.inc", LIB)):
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        out = os.path.join(root, "result.json")
        script = os.path.join(root, "client.lua")
        with open(script, "w") as f:
            f.write(LUA % {"bin": lua_string(os.path.abspath(args.bin)), "root": lua_string(root),
                           "out": lua_string(out)})
        env = dict(os.environ, HOME=root, XDG_CONFIG_HOME=root, XDG_DATA_HOME=root, XDG_STATE_HOME=root)
        p = subprocess.run([nvim, "--headless", "-u", "NONE", "-i", "NONE", "-n", "-c", "luafile " + script],
                           cwd=root, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if not os.path.exists(out):
            print(p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"))
            print("FAIL: Neovim wrote no result")
            return 1
        with open(out) as f:
            got = json.load(f)

    # Severity in Neovim: 1 error, 2 warning. Undefined NOSUCH on main.asm line 3 (0-based);
    # MOVLW 0x1FF of lib.inc, line 0, truncated to 8 bits (Warning 51).
    diags = sorted((d["file"], d["lnum"], d["severity"], d["code"], d["message"]) for d in got["diagnostics"])
    check(diags == [("lib.inc", 0, 2, 51, "Value truncated to 8 bits"),
                    ("main.asm", 3, 1, 63, "Undefined Symbol")], f"diagnostics: {diags}")
    # Hover on BLINK (line 2): a label at 0, defined on lib.inc's line 1.
    hover = got["hover"]
    check("BLINK" in hover and "label" in hover and "0x0000" in hover and "lib.inc:1" in hover,
          f"hover: {hover!r}")
    # CALL BLINK at 2: 0x900 | 0.
    check("0x0002" in hover and "0900" in hover, f"hover shows the line's word: {hover!r}")
    d = got["definition"]
    if isinstance(d, list):
        d = d[0] if d else {}
    check(d.get("uri", "").endswith("/lib.inc") and d.get("range", {}).get("start") == {"line": 0, "character": 0}
          and d.get("range", {}).get("end") == {"line": 0, "character": 5}, f"definition: {d}")
    print("neovim session: " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
