#!/usr/bin/env python3
"""Independent reference assembly of the acceptance programs prog12.asm and prog14.asm.

This is an independent check of the listing and the object file that VORAX must write for
these two programs (and for examples/blink.asm, the README's example). It works from the language rules alone (it shares no code with the
assembler under test) and covers only the subset of the language that the two programs use:

  * the scanner rules for names, strings, comments, operators and the numeric notations
    (plain digits in the default radix, 0x.., ..H, H'..', D'..', B'..', O'..', ..Q, .nn,
    character constants, $), the statement keywords and the LIST option words;
  * expressions with the full operator precedence of the grammar, 32-bit arithmetic,
    16-bit symbol values, forward references (0 in the first pass);
  * labels, EQU and SET with their per-pass rules, the predefined W, F and __PROCESSOR__;
  * both instruction tables, the operand checks (file register, TRIS register, destination,
    bit number, 8-bit and 2-bit literals, memory limit, 12-bit pages, lower half page),
    the single- and two-word pseudo-instructions, B, the conditional branches and LCALL
    on the 12-bit (tzk20/30/31) and 14-bit cores;
  * the directives DATA, END, EQU, SET, LIST (P, F, N, C, R, X), ORG, PAGE, RES, SPAC,
    TITLE, SUBTITL and ZERO; the org memory units (ORG over existing code);
  * the listing body: page headers every page_length lines, the line number, address,
    word and mark columns, wrapping of long source lines, continuation lines of
    multi-word statements while X is on, DATA words on lines of their own, the effects
    of TITLE, SUBTITL, PAGE and SPAC (the cross-reference section is not covered);
  * the INHX8M and INHX16 object files;
  * the summary lines on the standard error stream.

Anything outside that subset (IF, INCLUDE, macros, error forms of statements, ...) makes
the script stop, and so does every message of severity Warning or above: the programs are
meant to assemble cleanly. Comments (severity 0) are not shown at the default error level;
the script counts them and prints them so that the reader knows they are expected.

To regenerate the end-to-end cases after changing a program, run from anywhere:

    python3 tests/e2e/programs/reference.py

which rewrites tests/e2e/cases/programs/prog12.case, prog14.case and blink.case. With
--check it only compares the generated text with the files on disk and fails when they
differ. Each case runs the assembler on the program and checks the exit status 30, the
standard error stream, the whole object file, every line of the listing up to its END
line (page headers included, the date as <DATE>) and that no error file is left.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "cases", "programs")

# The programs and how they are run.
PROGRAMS = [
    # (base name, command-line arguments before the file name, source folder)
    ("prog12", ["/P", "tzk30"], HERE),
    ("prog14", [], HERE),
    ("blink", [], os.path.join(HERE, "..", "..", "..", "examples")),   # the README's example
]

# ---------------------------------------------------------------------------------------
# Vocabulary

STATEMENT_WORDS = """Addcf Adddcf Addlw Addwf Andlw Andwf B Bc Bcf Bdc Bnc Bndc Bnz Bsf Btfsc
Btfss Bz Call Clrc Clrdc Clrf Clrw Clrwdt Clrz Comf Data Decf Decfsz Else End Endif Endm Equ
Exitm Goto If Incf Incfsz Include Iorlw Iorwf Lcall List Local Macro Movf Movfw Movlw Movwf
Negf Nop Option Org Page Res Retfie Retlw Return Rlf Rrf Set Setc Setdc Setlat Setz Skpc
Skpdc Skpnc Skpndc Skpnz Skpz Sleep Spac Subcf Subdcf Sublw Subtitl Subwf Swapf Title Tris
Tstf Xorlw Xorwf Zero""".upper().split()
assert len(STATEMENT_WORDS) == 85

OPTION_WORDS = {
    "D": ("radix", 402), "DEC": ("radix", 402), "DECIMAL": ("radix", 402),
    "H": ("radix", 401), "HEX": ("radix", 401), "HEXADECIMAL": ("radix", 401),
    "O": ("radix", 400), "OCT": ("radix", 400), "OCTAL": ("radix", 400),
    "ICE": ("format", 354), "INHX16": ("format", 357), "INHX8M": ("format", 356),
    "INHX8S": ("format", 355), "VEXA": ("format", 353), "VEXB": ("vexb", 358),
    "ON": ("onoff", 1), "YES": ("onoff", 1), "OFF": ("onoff", 0), "NO": ("onoff", 0),
    "TZK10": ("model", 344), "TZK11": ("model", 345), "TZK20": ("model", 346),
    "TZK30": ("model", 347), "TZK31": ("model", 348), "TZK40": ("model", 350),
    "TZK41": ("model", 351), "TZK42": ("model", 352),
}

# model code: (name, number, 14-bit core, size when selected, size in the second pass set-up)
MODELS = {
    344: ("tzk10", 10, False, 512, 512),
    345: ("tzk11", 11, False, 512, 512),
    346: ("tzk20", 20, False, 1024, 1024),
    347: ("tzk30", 30, False, 2048, 2048),
    348: ("tzk31", 31, False, 2048, 2048),
    350: ("tzk40", 40, True, 2048, 16384),
    351: ("tzk41", 41, True, 1024, 8192),
    352: ("tzk42", 42, True, 1024, 8192),
}
MODEL_BY_NAME = {v[0]: k for k, v in MODELS.items()}

# Instruction tables: mnemonic -> (opcode, [(mask, shift), ...])
F12, D12, B12 = (0x1F, 0), (0x1, 5), (0x7, 5)
TABLE12 = {
    "MOVWF": (0x020, [F12]), "CLRF": (0x060, [F12]),
    "SUBWF": (0x080, [F12, D12]), "DECF": (0x0C0, [F12, D12]), "IORWF": (0x100, [F12, D12]),
    "ANDWF": (0x140, [F12, D12]), "XORWF": (0x180, [F12, D12]), "ADDWF": (0x1C0, [F12, D12]),
    "MOVF": (0x200, [F12, D12]), "COMF": (0x240, [F12, D12]), "INCF": (0x280, [F12, D12]),
    "DECFSZ": (0x2C0, [F12, D12]), "RRF": (0x300, [F12, D12]), "RLF": (0x340, [F12, D12]),
    "SWAPF": (0x380, [F12, D12]), "INCFSZ": (0x3C0, [F12, D12]),
    "BCF": (0x400, [F12, B12]), "BSF": (0x500, [F12, B12]), "BTFSC": (0x600, [F12, B12]),
    "BTFSS": (0x700, [F12, B12]),
    "NOP": (0x000, []), "CLRW": (0x040, []), "OPTION": (0x002, []), "SLEEP": (0x003, []),
    "CLRWDT": (0x004, []), "TRIS": (0x000, [(0x7, 0)]),
    "RETLW": (0x800, [(0xFF, 0)]), "CALL": (0x900, [(0xFF, 0)]), "GOTO": (0xA00, [(0x1FF, 0)]),
    "MOVLW": (0xC00, [(0xFF, 0)]), "IORLW": (0xD00, [(0xFF, 0)]), "ANDLW": (0xE00, [(0xFF, 0)]),
    "XORLW": (0xF00, [(0xFF, 0)]),
}
F14, D14, B14 = (0x7F, 0), (0x1, 7), (0x7, 7)
TABLE14 = {
    "MOVWF": (0x0080, [F14]), "CLRF": (0x0180, [F14]),
    "SUBWF": (0x0200, [F14, D14]), "DECF": (0x0300, [F14, D14]), "IORWF": (0x0400, [F14, D14]),
    "ANDWF": (0x0500, [F14, D14]), "XORWF": (0x0600, [F14, D14]), "ADDWF": (0x0700, [F14, D14]),
    "MOVF": (0x0800, [F14, D14]), "COMF": (0x0900, [F14, D14]), "INCF": (0x0A00, [F14, D14]),
    "DECFSZ": (0x0B00, [F14, D14]), "RRF": (0x0C00, [F14, D14]), "RLF": (0x0D00, [F14, D14]),
    "SWAPF": (0x0E00, [F14, D14]), "INCFSZ": (0x0F00, [F14, D14]),
    "BCF": (0x1000, [F14, B14]), "BSF": (0x1400, [F14, B14]), "BTFSC": (0x1800, [F14, B14]),
    "BTFSS": (0x1C00, [F14, B14]),
    "NOP": (0x0000, []), "CLRW": (0x0100, []), "OPTION": (0x0062, []), "SLEEP": (0x0063, []),
    "CLRWDT": (0x0064, []), "RETURN": (0x0008, []), "RETFIE": (0x0009, []),
    "TRIS": (0x0060, [(0x7, 0)]),
    "RETLW": (0x3400, [(0xFF, 0)]), "CALL": (0x2000, [(0x7FF, 0)]), "GOTO": (0x2800, [(0x7FF, 0)]),
    "MOVLW": (0x3000, [(0xFF, 0)]), "IORLW": (0x3800, [(0xFF, 0)]), "ANDLW": (0x3900, [(0xFF, 0)]),
    "XORLW": (0x3A00, [(0xFF, 0)]), "ADDLW": (0x3E00, [(0xFF, 0)]), "SUBLW": (0x3C00, [(0xFF, 0)]),
    "SETLAT": (0x000C, [(0x3, 0)]),
}

# Messages that the checks of the subset can report: number -> (severity, text)
MESSAGES = {
    3: (2, "Error in FileReg"), 6: (2, "Bad Destination"), 30: (2, "Bit number out of range"),
    32: (1, "Filereg masked to appropriate number of bits"),
    35: (2, "Null Object Record"),
    44: (2, "Illegal TRIS file register for machine type"),
    45: (2, "Address exceeds  TZK10/11 memory limit"),
    46: (2, "Address exceeds  TZK20 memory limit"),
    47: (2, "Address exceeds  TZK30/31 memory limit"),
    48: (2, "Address is not within lower half page"),
    51: (1, "Value truncated to 8 bits"),
    53: (1, "Address change across page boundary, ensure page bits are set"),
    56: (0, "Address greater than 9 bits, truncated"),
    57: (1, "Destination from reset vector not in Page 0"),
    59: (2, "Bad Decimal Format"), 60: (2, "Bad Hex Format"), 61: (2, "Bad Octal Format"),
    62: (2, "Bad Binary Format"),
    63: (2, "Undefined Symbol"), 64: (1, "RTCC will miss at least 1 count"),
    67: (2, "Address exceeds processor memory limit"), 68: (1, "Value truncated to 2 bits"),
    70: (2, "ORG over existing code"),
}

HEADER = "tzk1x/xx Cross-Assembler V4.14 Released  <DATE>  Page %d"
COLUMNS = "Line   PC    Opcode"


class Unsupported(Exception):
    """The source uses something this reference does not model, or is not clean."""


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def s8(v):
    v &= 0xFF
    return v - 0x100 if v & 0x80 else v


def u32(v):
    return v & 0xFFFFFFFF


# ---------------------------------------------------------------------------------------
# Scanner

NAME_RE = r"[A-Za-z_#:?@][A-Za-z0-9_#:?@]*"
Q = "[\"']"
NUMBER_RULES = [
    # (rule number, regex, conversion)
    (30, re.compile(r"'[^\n]'"), "char"),
    (33, re.compile(r"\"[^\n][\"']|'[^\n]\""), "char"),
    (35, re.compile(r"[0-9][0-9A-Fa-f]*"), "radix"),
    (36, re.compile(r"[Dd]" + Q + r"[0-9]+" + Q), "dec_quoted"),
    (37, re.compile(r"\.[0-9]+"), "dec_dot"),
    (38, re.compile(r"[0-9][0-9A-Fa-f]*[Hh]"), "hex_whole"),
    (39, re.compile(r"[Hh]" + Q + r"[0-9A-Fa-f]+" + Q), "hex_quoted"),
    (40, re.compile(r"0[Xx][0-9A-Fa-f]+"), "hex_0x"),
    (41, re.compile(r"[0-7]+[OoQq]"), "oct_whole"),
    (42, re.compile(r"[OoQq]" + Q + r"[0-7]+" + Q), "oct_quoted"),
    (44, re.compile(r"[Bb]" + Q + r"[01]+" + Q), "bin_quoted"),
    (45, re.compile(r"[Aa]'[^\n]'"), "char_a"),
]
NAME_RULE = re.compile(NAME_RE)
BAD_CONSTANT = re.compile(r"[0-9][A-Za-z0-9_#:?@]*")
OPERATORS = [  # (rule number, text)
    (4, "."), (5, "=="), (6, "="), (7, ","), (8, "("), (9, ")"), (10, "+"), (11, "-"),
    (12, "*"), (13, "/"), (14, "!="), (15, "!"), (16, "$"), (17, "~"), (18, "%"),
    (19, "<<"), (20, "<="), (21, "<"), (22, ">>"), (23, ">="), (24, ">"), (25, "&&"),
    (26, "&"), (27, "||"), (28, "|"), (29, "^"),
]


def convert(kind, text, radix, list_mode):
    """Value of a numeric token, as the scanner leaves it in token_value (signed 32)."""
    def digits(body, base):
        v = 0
        for ch in body:
            v = (v * base + int(ch, 16)) & 0xFFFFFFFF
        return s32(v)

    def plain_decimal(body):
        m = re.match(r"[0-9]*", body)
        return s16(int(m.group(0) or "0"))

    if kind in ("char", "char_a"):
        return s8(ord(text[-2]))
    if kind == "dec_quoted":
        return plain_decimal(text[2:-1])
    if kind == "dec_dot":
        return plain_decimal(text[1:])
    if kind == "hex_whole":
        return digits(text[:-1], 16)
    if kind == "hex_quoted":
        return digits(text[2:-1], 16)
    if kind == "hex_0x":
        return digits(text[2:], 16)
    if kind == "oct_whole":
        return digits(text[:-1], 8)
    if kind == "oct_quoted":
        return digits(text[2:-1], 8)
    if kind == "bin_quoted":
        return digits(text[2:-1], 2)
    assert kind == "radix"
    if list_mode:
        return plain_decimal(text)
    last = text[-1].upper()
    if radix == 401:
        return digits(text, 16)
    if radix == 402:
        if last == "B":
            raise Unsupported("binary constants by suffix are not modelled")
        body = text[:-1] if last == "D" else text
        if set(body) - set("0123456789"):
            raise Unsupported("bad decimal constant " + text)
        v = 0
        for ch in body:
            v = (v * 10 + int(ch)) & 0xFFFF
        return s16(v)
    raise Unsupported("octal radix is not modelled")


def tokenize(text, radix, list_mode=False):
    """Tokens of one source line (without its line end): (kind, value, source text).

    kind is 'num', 'name', 'str' or 'op'; a comment ends the line."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if ord(c) > 127:
            raise Unsupported("character above 127")
        if c in " \t\f":
            i += 1
            continue
        if c == ";":
            break
        best = None  # (length, rule number, what): the longest match, then the first rule

        def offer(length, rule, what):
            nonlocal best
            if length > 0 and (best is None or length > best[0]
                               or (length == best[0] and rule < best[1])):
                best = (length, rule, what)

        for rule, op in OPERATORS:
            if text.startswith(op, i):
                offer(len(op), rule, ("op", op))
        for rule, rx, kind in NUMBER_RULES:
            m = rx.match(text, i)
            if m:
                offer(len(m.group(0)), rule, ("num", kind))
        if c in "\"'":
            offer(1, 31 if c == '"' else 32, ("string",))
        m = NAME_RULE.match(text, i)
        if m:
            offer(len(m.group(0)), 34, ("name",))
        m = BAD_CONSTANT.match(text, i)
        if m:
            offer(len(m.group(0)), 46, ("bad",))
        if best is None:
            raise Unsupported("unknown character %r" % c)
        length, rule, what = best
        lexeme = text[i:i + length]
        if what[0] == "bad":
            raise Unsupported("illegal constant " + lexeme)
        if what[0] == "op":
            out.append(("op", what[1], lexeme))
            i += length
        elif what[0] == "num":
            out.append(("num", convert(what[1], lexeme, radix, list_mode), lexeme))
            i += length
        elif what[0] == "name":
            if len(lexeme) > 32:
                raise Unsupported("name longer than 32 characters")
            out.append(("name", lexeme, lexeme))
            i += length
        else:  # string mode
            j = i + 1
            while j < n and text[j] not in "\"'":
                j += 1
            if j >= n:
                raise Unsupported("unmatched quote")
            out.append(("str", text[i + 1:j], text[i:j + 1]))
            i = j + 1
    return out


# ---------------------------------------------------------------------------------------
# The assembler model


class Symbol:
    def __init__(self, value):
        self.value = value & 0xFFFF
        self.label = False          # created as a label
        self.assigned = False       # EQU or SET in the first pass, or predefined
        self.label_p2 = False
        self.assigned_p2 = False


class Reference:
    def __init__(self, source_lines, args):
        self.source = source_lines
        self.model = 344
        self.model_given = False
        self.format = 356
        self.radix = 401
        self.expand = 1
        for i, a in enumerate(args):
            if a.upper() == "/P":
                self.model = MODEL_BY_NAME[args[i + 1].lower()]
                self.model_given = True
        self.memory_size = MODELS[self.model][3]
        self.symbols = {}
        self.comments = []          # Comment-level messages of the second pass (not shown)
        self.pass_number = -1

    # -- messages -------------------------------------------------------------------
    def message(self, number):
        severity, text = MESSAGES[number]
        if self.pass_number == 0:
            return                  # only Critical messages show in the first pass
        if severity < 1:
            self.comments.append((self.line_no, number, text))
            return
        raise Unsupported("line %d: message %d %s" % (self.line_no, number, text))

    # -- symbols --------------------------------------------------------------------
    def define_label(self, name):
        sym = self.symbols.get(name)
        if self.pass_number == 0:
            if sym is None:
                sym = Symbol(self.lc)
                sym.label = True
                self.symbols[name] = sym
        else:
            if sym.label_p2 and not sym.assigned:
                raise Unsupported("duplicate label " + name)
            sym.label_p2 = True
        self.line_label = name

    def assign(self, name, value, constant):
        sym = self.symbols[name]   # the label of the line exists already
        if self.pass_number == 0:
            sym.assigned = True
            sym.value = value & 0xFFFF
        else:
            if constant and sym.assigned_p2:
                raise Unsupported("redefinition of a static label " + name)
            sym.assigned_p2 = True
            sym.value = value & 0xFFFF

    # -- expressions ----------------------------------------------------------------
    def parse_expr(self, toks, pos):
        """expr at toks[pos:]; returns (value, next position)."""
        levels = [
            ["||"], ["&&"], ["|"], ["^"], ["&"], ["=", "==", "!="],
            ["<", ">", "<=", ">="], ["<<", ">>"],
        ]

        def is_op(p, ops):
            return p < len(toks) and toks[p][0] == "op" and toks[p][1] in ops

        def binary(level, p):
            if level == len(levels):
                return add_expr(p)
            v, p = binary(level + 1, p)
            while is_op(p, levels[level]):
                op = toks[p][1]
                r, p = binary(level + 1, p + 1)
                v = apply(op, v, r)
            return v, p

        def apply(op, a, b):
            ua, ub = u32(a), u32(b)
            if op == "||":
                return int(a != 0 or b != 0)
            if op == "&&":
                return int(a != 0 and b != 0)
            if op == "|":
                return s32(ua | ub)
            if op == "^":
                return s32(ua ^ ub)
            if op == "&":
                return s32(ua & ub)
            if op in ("=", "=="):
                return int(ua == ub)
            if op == "!=":
                return int(ua != ub)
            if op == "<":
                return int(ua < ub)
            if op == ">":
                return int(ua > ub)
            if op == "<=":
                return int(ua <= ub)
            if op == ">=":
                return int(ua >= ub)
            if op in ("<<", ">>"):
                count = ub & 0xFF
                if count >= 32:
                    return 0
                return s32(ua << count) if op == "<<" else s32(ua >> count)
            if op == "+":
                return s32(ua + ub)
            if op == "-":
                return s32(ua - ub)
            if op == "*":
                return s32(ua * ub)
            if op in ("/", "%"):
                if ub == 0:
                    raise Unsupported("division by zero")
                return s32(ua // ub) if op == "/" else s32(ua % ub)
            raise AssertionError(op)

        def add_expr(p):
            if is_op(p, ["+", "-"]):
                sign = toks[p][1]
                v, p = mul_expr(p + 1)
                if sign == "-":
                    v = s32(-v)
            else:
                v, p = mul_expr(p)
            while is_op(p, ["+", "-"]):
                op = toks[p][1]
                r, p = mul_expr(p + 1)
                v = apply(op, v, r)
            return v, p

        def mul_expr(p):
            v, p = unary(p)
            while is_op(p, ["*", "/", "%"]):
                op = toks[p][1]
                r, p = unary(p + 1)
                v = apply(op, v, r)
            return v, p

        def unary(p):
            if is_op(p, ["~", "!"]):
                op = toks[p][1]
                v, p = primary(p + 1)
                return (s32(~v) if op == "~" else int(v == 0)), p
            return primary(p)

        def primary(p):
            if p >= len(toks):
                raise Unsupported("line %d: expression ends early" % self.line_no)
            kind, val, _ = toks[p]
            if kind == "num":
                return val, p + 1
            if kind == "op" and val == "$":
                return s16(self.lc), p + 1
            if kind == "name":
                if val.upper() in STATEMENT_WORDS:
                    raise Unsupported("line %d: keyword %s in an expression" % (self.line_no, val))
                sym = self.symbols.get(val)
                if sym is None:
                    if self.pass_number == 1:
                        raise Unsupported("line %d: undefined symbol %s" % (self.line_no, val))
                    return 0, p + 1
                return s16(sym.value), p + 1
            if kind == "op" and val == "(":
                v, p = binary(0, p + 1)
                if not is_op(p, [")"]):
                    raise Unsupported("line %d: missing )" % self.line_no)
                return v, p + 1
            raise Unsupported("line %d: bad expression" % self.line_no)

        return binary(0, pos)

    def operands(self, toks, count):
        """Exactly count comma-separated expressions."""
        values, p = [], 0
        for k in range(count):
            if k:
                if not (p < len(toks) and toks[p] == ("op", ",", ",")):
                    raise Unsupported("line %d: missing comma" % self.line_no)
                p += 1
            v, p = self.parse_expr(toks, p)
            values.append(v)
        if p != len(toks):
            raise Unsupported("line %d: extra statements" % self.line_no)
        return values

    # -- operand checks -------------------------------------------------------------
    def core14(self):
        return MODELS[self.model][2]

    def check_file_register(self, v):
        uv = u32(v)
        if uv <= 31:
            return v
        if self.core14():
            if uv > 255:
                self.message(3)
                return 0
        else:
            low = uv & 0xFFFF
            if not (low & 0x10 and low < 128 and self.model == 347):
                self.message(3)
                return 0
        if uv > 0x7F:
            self.message(32)
            return uv & 0x7F
        return v

    def check_tris(self, v):
        top = 6 if self.model in (344, 346, 348) else 7
        if 5 <= u32(v) <= top:
            return v
        self.message(44)
        return 0

    def check_address_limit(self, v):
        if u32(v) <= self.memory_size:
            return True, v
        self.message({344: 45, 345: 45, 346: 46, 347: 47, 348: 47}.get(self.model, 67))
        return False, (v & 0xFFFF) & self.memory_size

    def check_branch(self, v, is_call, no_page_warning):
        ok, v = self.check_address_limit(v)
        if not ok:
            return v
        if self.core14():
            if u32(v) > 0x7FF:
                self.message(56)
                v &= 0x7FF
            return v
        page = lambda x: (x & 0x600) >> 9
        if page(self.lc) != page(v & 0xFFFF) and not no_page_warning:
            self.message(53)
        if self.lc + 1 == self.memory_size and u32(v) & 0xFE00:
            self.message(57)
        if u32(v) & 0xFE00:
            self.message(56)
        if is_call and v & 0x100:
            self.message(48)
            v &= 0xFF
        return v

    def literal8(self, v):
        if u32(v) > 0xFF:
            self.message(51)
            return v & 0xFF
        return v

    def literal2(self, v):
        if u32(v) > 3:
            self.message(68)
            return v & 3
        return v

    def destination(self, v):
        if v not in (0, 1):
            self.message(6)
            return 0
        return v

    def bit_number(self, v):
        if v & 0xFFFF & ~7:
            self.message(30)
            return 0
        return v

    # -- emission -------------------------------------------------------------------
    def emit(self, mnemonic, *values):
        table = TABLE14 if self.core14() else TABLE12
        if mnemonic not in table:
            self.message(35)
            return
        opcode, fields = table[mnemonic]
        word = opcode
        for (mask, shift), v in zip(fields, values):
            word |= ((v & 0xFFFF) & mask) << shift
        self.emit_word(word & 0xFFFF)

    def emit_word(self, word):
        self.last_word = word
        if self.pass_number == 1:
            self.object_data(word)
        self.lc = (self.lc + 1) & 0xFFFF
        if self.pass_number == 1:
            self.units[-1][1] = self.lc
        self.no_opcode = False

    def emit_command(self, command):
        """The ORG and END records: no word, an object command."""
        self.last_word = 0
        if self.pass_number == 1:
            if command == "origin":
                self.object_origin()
            else:
                self.object_end()
            self.units[-1][1] = self.lc
        self.no_opcode = False

    # -- object writer --------------------------------------------------------------
    def object_reset(self):
        self.records = []
        self.pending = []
        self.record_address = 0
        self.end_written = False
        self.units = [[None, None]]      # the first unit covers nothing

    def object_data(self, word):
        if self.end_written:
            return
        if self.pending and (len(self.pending) == 8 or self.lc != self.pending_next):
            self.object_flush()
        if not self.pending:
            # a word that starts a record starts it at the location counter
            self.record_address = self.lc if self.format == 357 else 2 * self.lc
        self.pending.append(word)
        self.pending_next = (self.lc + 1) & 0xFFFF
        self.check_address_limit(self.lc + 1)      # the memory map's bound

    def object_origin(self):
        self.object_flush()
        self.record_address = self.lc if self.format == 357 else 2 * self.lc
        for start, end in self.units[1:]:
            if start <= self.lc < end:
                self.message(70)
        self.units.append([self.lc, self.lc])

    def object_flush(self):
        if not self.pending:
            return
        if self.format == 356:
            count = 2 * len(self.pending)
            data = "".join("%02X%02X" % (w & 0xFF, w >> 8) for w in self.pending)
        elif self.format == 357:
            count = len(self.pending)
            data = "".join("%04X" % w for w in self.pending)
        else:
            raise Unsupported("object format %d is not modelled" % self.format)
        header = "%02X%04X00" % (count, self.record_address & 0xFFFF)
        total = sum(int((header + data)[k:k + 2], 16) for k in range(0, len(header + data), 2))
        checksum = (-total) & 0xFF
        if total & 0xFF == 0:
            # the width of a zero checksum is not settled beyond doubt: keep clear of it
            raise Unsupported("record with a zero checksum: " + header + data)
        self.records.append(":%s%s%02X" % (header, data, checksum))
        self.pending = []
        self.record_address = self.lc if self.format == 357 else 2 * self.lc

    def object_end(self):
        self.object_flush()
        self.records.append(":00000001FF")
        self.end_written = True

    # -- listing --------------------------------------------------------------------
    def listing_init(self):
        self.out = []
        self.line_start = 0
        self.no_opcode = True
        self.no_address = False
        self.listed = False
        self.page_length = 51
        self.source_width = 57
        self.lines_on_page = 0
        self.listing_line_number = 0
        self.source_line_count = 0
        self.page_number = 1
        self.header_shown = False
        self.headers = 0
        self.title_shown = False
        self.page_eject = False
        self.title = ""
        self.subtitle = ""
        self.truncate = False
        self.macro_depth = 0

    def page_header(self):
        text = "\f" if self.headers else ""
        self.headers += 1
        text += HEADER % self.page_number + "\n"
        self.page_number += 1
        if not self.title_shown and self.title:
            text += self.title + "\n"
            self.title_shown = True
        text += (self.subtitle + "\n\n") if self.subtitle else "\n"
        text += COLUMNS + "\n\n"
        self.out.append(text)
        self.lines_on_page = 0

    def list_line(self):
        if self.listed:
            self.listed = False
            self.line_text = ""
            self.line_start = self.lc
            return
        self.source_line_count += 1
        if self.pass_number == 0:
            self.line_text = ""
            return
        if self.page_eject:
            self.page_header()
            self.page_eject = False
            self.header_shown = True
        if not self.header_shown:
            self.page_header()
            self.header_shown = True
        if self.lines_on_page >= self.page_length:
            self.page_header()
        self.lines_on_page += 1
        self.listing_line_number += 1
        text = "%04d   " % self.listing_line_number
        if self.line_start < self.lc and not self.no_address:
            text += "%04X  " % self.line_start
        else:
            self.no_address = False
            text += " " * 6
        if self.no_opcode:
            text += " " * 4
        else:
            text += "%04X" % self.last_word
            self.no_opcode = True
        text += " " + ("m" if self.macro_depth > 0 else " ")
        line = self.line_text
        width = self.source_width
        if len(line) > width:
            text += line[:width]
            if self.truncate:
                text += "\n"
            else:
                for k in range(width, len(line), width):
                    text += "\n" + " " * 23 + line[k:k + width]
        else:
            text += line
        self.out.append(text)
        self.line_text = ""
        self.line_start = self.lc

    def list_continuation(self):
        if self.expand:
            self.macro_depth += 1
            self.line_text = "\n"
            self.list_line()
            self.macro_depth -= 1

    def list_data_line(self):
        self.line_text = "\n"
        self.list_line()

    # -- LIST options ---------------------------------------------------------------
    def list_directive(self, rest):
        toks = tokenize(rest, self.radix, list_mode=True)
        p = 0
        while True:
            if p >= len(toks) or toks[p][0] != "name":
                raise Unsupported("line %d: bad LIST option" % self.line_no)
            name = toks[p][1].upper()
            if p + 2 >= len(toks) or toks[p + 1][1] not in ("=", "=="):
                raise Unsupported("line %d: LIST option without a value" % self.line_no)
            kind, val, _ = toks[p + 2]
            if kind == "num":
                value = val
            elif kind == "name" and val.upper() in OPTION_WORDS:
                value = OPTION_WORDS[val.upper()][1]
            else:
                raise Unsupported("line %d: LIST option value" % self.line_no)
            self.apply_option(name, value)
            p += 3
            if p == len(toks):
                break
            if toks[p][1] != ",":
                raise Unsupported("line %d: LIST options need commas" % self.line_no)
            p += 1

    def apply_option(self, name, value):
        if name == "N":
            self.page_length = s16(value)
        elif name == "C":
            self.source_width = min(value & 0xFFFF, 132) - 23
            if self.source_width < 1:
                raise Unsupported("source width below 1")
        elif name == "P":
            if self.model_given:
                return
            if value not in MODELS:
                raise Unsupported("unknown model")
            self.model = value
            self.memory_size = MODELS[value][3]
            self.symbols["__PROCESSOR__"].value = MODELS[value][1]
        elif name == "F":
            if value not in (356, 357):
                raise Unsupported("object format not modelled")
            self.format = value
        elif name == "R":
            if value not in (401, 402):
                raise Unsupported("radix not modelled")
            self.radix = value
        elif name == "X":
            self.expand = value & 0xFFFF
        else:
            raise Unsupported("LIST option %s not modelled" % name)

    # -- statements -----------------------------------------------------------------
    def statement(self, word, toks, rest):
        pseudo_flags = {
            "CLRC": ("BCF", 0), "SETC": ("BSF", 0), "CLRDC": ("BCF", 1), "SETDC": ("BSF", 1),
            "CLRZ": ("BCF", 2), "SETZ": ("BSF", 2), "SKPC": ("BTFSS", 0), "SKPNC": ("BTFSC", 0),
            "SKPDC": ("BTFSS", 1), "SKPNDC": ("BTFSC", 1), "SKPZ": ("BTFSS", 2),
            "SKPNZ": ("BTFSC", 2),
        }
        branches = {
            "BC": ("BTFSC", 0), "BNC": ("BTFSS", 0), "BDC": ("BTFSC", 1), "BNDC": ("BTFSS", 1),
            "BZ": ("BTFSC", 2), "BNZ": ("BTFSS", 2),
        }
        two_word_f = {
            "NEGF": (("COMF", None), "INCF"), "ADDCF": (("BTFSC", 0), "INCF"),
            "SUBCF": (("BTFSC", 0), "DECF"), "ADDDCF": (("BTFSC", 1), "INCF"),
            "SUBDCF": (("BTFSC", 1), "DECF"),
        }
        byte_ops = ["SUBWF", "DECF", "IORWF", "ANDWF", "XORWF", "ADDWF", "MOVF", "COMF", "INCF",
                    "DECFSZ", "RRF", "RLF", "SWAPF", "INCFSZ"]
        if word in ("NOP", "CLRW", "OPTION", "SLEEP", "CLRWDT", "RETURN", "RETFIE"):
            self.operands(toks, 0)
            self.emit(word)
        elif word in pseudo_flags:
            self.operands(toks, 0)
            op, bit = pseudo_flags[word]
            self.emit(op, 3, bit)
        elif word in ("MOVWF", "CLRF", "TSTF", "MOVFW", "TRIS"):
            (f,) = self.operands(toks, 1)
            f = self.check_file_register(f)
            if word == "TRIS":
                self.emit("TRIS", self.check_tris(f))
            elif word == "TSTF":
                self.emit("MOVF", f, 1)
            elif word == "MOVFW":
                self.emit("MOVF", f, 0)
            else:
                self.emit(word, f)
        elif word in ("RETLW", "MOVLW", "IORLW", "ANDLW", "XORLW", "ADDLW", "SUBLW"):
            (k,) = self.operands(toks, 1)
            self.emit(word, self.literal8(k))
        elif word == "SETLAT":
            (k,) = self.operands(toks, 1)
            self.emit(word, self.literal2(k))
        elif word in ("CALL", "GOTO", "B"):
            (a,) = self.operands(toks, 1)
            a = self.check_branch(a, word == "CALL", False)
            self.emit("GOTO" if word == "B" else word, a)
        elif word in branches:
            (a,) = self.operands(toks, 1)
            a = self.check_branch(a, False, False)
            skip, bit = branches[word]
            self.emit(skip, 3, bit)
            self.list_line()
            self.emit("GOTO", a)
            self.list_continuation()
            self.listed = True
        elif word == "LCALL":
            (a,) = self.operands(toks, 1)
            self.lcall(a)
        elif word in byte_ops:
            f, d = self.operands(toks, 2)
            f = self.check_file_register(f)
            d = self.destination(d)
            if word == "MOVF" and f == 2 and d == 1:
                self.message(64)
            self.emit(word, f, d)
        elif word in two_word_f:
            f, d = self.operands(toks, 2)
            f = self.check_file_register(f)
            d = self.destination(d)
            (first, bit), second = two_word_f[word]
            if first == "COMF":
                self.emit("COMF", f, 1)
            else:
                self.emit(first, 3, bit)
            self.list_line()
            self.emit(second, f, d)
            self.list_continuation()
            self.listed = True
        elif word in ("BCF", "BSF", "BTFSC", "BTFSS"):
            f, b = self.operands(toks, 2)
            f = self.check_file_register(f)
            b = self.bit_number(b)
            self.emit(word, f, b)
        else:
            self.directive(word, toks, rest)

    def lcall(self, a):
        if self.core14():
            ok, a = self.check_address_limit(a)
            if not ok:
                return
            self.emit("MOVLW", (a & 0x1C00) >> 10)
            self.list_line()
            self.emit("MOVWF", 10)
            self.list_continuation()
            self.emit("CALL", a & 0x3FF)
            self.list_continuation()
            self.listed = True
            return
        a = self.check_branch(a, True, True)
        if self.model in (344, 345):
            self.emit("CALL", a)
            return
        self.emit("BSF" if a & 0x200 else "BCF", 3, 5)
        self.list_line()
        self.emit("BSF" if a & 0x400 else "BCF", 3, 6)
        self.list_continuation()
        self.emit("CALL", a)
        self.list_continuation()
        self.listed = True

    def directive(self, word, toks, rest):
        if word in ("EQU", "SET"):
            if self.line_label is None:
                raise Unsupported("line %d: %s without a label" % (self.line_no, word))
            (v,) = self.operands(toks, 1)
            self.assign(self.line_label, v, word == "EQU")
            self.last_word = v & 0xFFFF
            self.no_opcode = False
        elif word == "ORG":
            (v,) = self.operands(toks, 1)
            ok, v = self.check_address_limit(v)
            if not ok:
                return
            self.lc = v & 0xFFFF
            self.emit_command("origin")
            self.no_address = True
            if self.line_label is not None:
                self.symbols[self.line_label].value = self.lc
        elif word == "RES":
            (v,) = self.operands(toks, 1)
            self.lc = (self.lc + v) & 0xFFFF
        elif word == "ZERO":
            (v,) = self.operands(toks, 1)
            if not 0 <= v <= 32768:
                raise Unsupported("ZERO count outside 0..32768")
            for _ in range(v):
                self.emit("NOP")
        elif word == "DATA":
            items, p = [], 0
            while True:
                if p < len(toks) and toks[p][0] == "str":
                    items.extend(s16(s8(ord(ch))) for ch in toks[p][1])
                    p += 1
                else:
                    v, p = self.parse_expr(toks, p)
                    items.append(v)
                if p == len(toks):
                    break
                if toks[p][1] != ",":
                    raise Unsupported("line %d: DATA items need commas" % self.line_no)
                p += 1
            for k, v in enumerate(items):
                self.emit_word(v & 0xFFFF)
                if k == 0:
                    self.list_line()
                else:
                    self.list_data_line()
            if items:
                self.listed = True
        elif word in ("TITLE", "SUBTITL"):
            if len(toks) != 1 or toks[0][0] != "str":
                raise Unsupported("line %d: %s needs a string" % (self.line_no, word))
            if word == "TITLE":
                self.title = toks[0][1][:132]
            else:
                self.subtitle = toks[0][1][:132]
            if self.pass_number == 1:
                self.page_length -= 1
            self.listed = True
        elif word == "PAGE":
            self.operands(toks, 0)
            self.listed = True
            self.page_eject = True
        elif word == "SPAC":
            (n,) = self.operands(toks, 1)
            for _ in range(max(0, min(n - 1, 32768))):
                self.line_text = "\n"
                self.list_line()
            self.line_text = "\n"
        elif word == "LIST":
            self.list_directive(rest)
        elif word == "END":
            self.operands(toks, 0)
            self.end_seen = True
            self.emit_command("end")
        else:
            raise Unsupported("line %d: %s is not modelled" % (self.line_no, word))

    # -- passes ---------------------------------------------------------------------
    def run_pass(self):
        self.pass_number += 1
        self.lc = 0
        self.last_word = 0
        self.end_seen = False
        if self.pass_number == 1:
            self.memory_size = MODELS[self.model][4]
            self.object_reset()
        else:
            # the predefined symbols, made once before the first pass
            predefined = [("W", 0), ("w", 0), ("F", 1), ("f", 1),
                          ("__PROCESSOR__", MODELS[self.model][1])]
            for name, value in predefined:
                self.symbols[name] = Symbol(value)
                self.symbols[name].assigned = True
        self.listing_init()
        for self.line_no, raw in enumerate(self.source, 1):
            self.line_text = raw + "\n"
            self.line_label = None
            toks = tokenize(raw, self.radix)
            if toks and toks[0][0] == "name" and toks[0][1].upper() not in STATEMENT_WORDS:
                self.define_label(toks[0][1])
                toks = toks[1:]
            if toks:
                if toks[0][0] != "name" or toks[0][1].upper() not in STATEMENT_WORDS:
                    raise Unsupported("line %d: no statement keyword" % self.line_no)
                word = toks[0][1].upper()
                rest = ""
                if word == "LIST":
                    # the option list is scanned with the option words and decimal numbers
                    m = re.match(r"\s*(?:" + NAME_RE + r"\s+)?LIST", raw, re.I)
                    rest = raw[m.end():].split(";")[0]
                self.statement(word, toks[1:], rest)
            self.list_line()
            if self.end_seen:
                break

    def run(self):
        self.run_pass()
        if not self.end_seen:
            raise Unsupported("no END")
        labels_pass1 = {k: v.value for k, v in self.symbols.items() if v.label and not v.assigned}
        self.run_pass()
        for k, v in labels_pass1.items():
            assert self.symbols[k].value == v, k
        listing = "".join(self.out)
        return listing, self.records


# ---------------------------------------------------------------------------------------
# Case files


def escape(line):
    return line.replace("\\", "\\\\").replace("\f", "\\f").replace("\r", "\\r")


def make_case(base, args, folder):
    path = os.path.join(folder, base + ".asm")
    with open(path, encoding="ascii") as f:
        text = f.read()
    assert text.endswith("\n") and not text.endswith("\n\n"), "source must end with one line end"
    source = text[:-1].split("\n")
    for line in source:
        assert not line.startswith("== "), line
        assert len(line) < 120, "keep source lines below the scanner's piece size"
    ref = Reference(source, args)
    listing, records = ref.run()
    body = listing.split("\n")
    assert body[-1] == ""
    body = body[:-1]

    out = []
    out.append("Program %s.asm: the whole object file and every line of the" % base)
    out.append("listing body (the cross-reference section that follows it is not checked).")
    out.append("Generated by tests/e2e/programs/reference.py from the language rules; do not")
    out.append("edit by hand, change the program and regenerate.")
    if ref.comments:
        lines = sorted({line for line, _, _ in ref.comments})
        texts = sorted({'%d "%s"' % (n, t) for _, n, t in ref.comments})
        out.append("At the default error level the Comment-level message %s of source lines"
                   % ", ".join(texts))
        out.append("%s is neither shown nor counted." % ", ".join(map(str, lines)))
    out.append("== file %s.asm" % base)
    out.extend(escape(l) for l in source)
    out.append("== args")
    out.append(" ".join(args + [base]))
    out.append("== exit 30")
    out.append("== stderr")
    out.append("tzk1X/tzkXX Cross-Assembler V4.14 Released ")
    out.append("<NOTICE>")
    out.append("%d lines compiled in <T> seconds" % ref.source_line_count)
    out.append("No errors were found by the assembler")
    out.append("== expect %s.obj hex" % base)
    out.extend(records)
    out.append("== lines %s.lst" % base)
    out.extend(escape(l) for l in body)
    out.append("== absent %s.erl" % base)
    return "\n".join(out) + "\n", ref


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(CASES, exist_ok=True)
    stale = False
    for base, args, folder in PROGRAMS:
        text, ref = make_case(base, args, folder)
        target = os.path.join(CASES, base + ".case")
        print("%s: %d listing lines, %d object records, %d hidden comments %s" % (
            base, ref.source_line_count, len(ref.records), len(ref.comments),
            sorted({n for _, n, _ in ref.comments})))
        if check:
            try:
                with open(target, encoding="latin-1") as f:
                    if f.read() != text:
                        print("%s is out of date" % target)
                        stale = True
            except FileNotFoundError:
                print("%s is missing" % target)
                stale = True
        else:
            with open(target, "w", encoding="latin-1", newline="\n") as f:
                f.write(text)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
