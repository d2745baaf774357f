#!/usr/bin/env python3
"""Random source generator for the differential check.

make_case(seed, index) builds one case, always the same for the same pair: the files to
write into an empty folder (the main source, include files, sometimes a folder that is
in the way of an output file) and the argument list to run vorax with.

A case mixes small well-formed programs for either core with faulty material: wrong
operands, syntax errors, lexical oddities, mutated lines (tokens deleted, duplicated,
replaced or swapped), odd LIST options and odd command lines, so that both the normal
paths and the error-recovery paths run.

    python3 gen.py --seed S --index I [--out DIR]

prints the case (or writes it into DIR) for a look at what the runner feeds vorax.
"""
import argparse
import json
import os
import random
import sys

MODELS12 = ["tzk10", "tzk11", "tzk20", "tzk30", "tzk31"]
MODELS14 = ["tzk40", "tzk41", "tzk42"]
MODELS = MODELS12 + MODELS14
MEMORY = {"tzk10": 512, "tzk11": 512, "tzk20": 1024, "tzk30": 2048, "tzk31": 2048,
          "tzk40": 2048, "tzk41": 1024, "tzk42": 1024}
FORMATS = ["inhx8m", "inhx16", "inhx8s", "ice"]

BYTE_OPS = ["SUBWF", "DECF", "IORWF", "ANDWF", "XORWF", "ADDWF", "MOVF", "COMF", "INCF",
            "DECFSZ", "RRF", "RLF", "SWAPF", "INCFSZ"]
PSEUDO_FD = ["NEGF", "ADDCF", "SUBCF", "ADDDCF", "SUBDCF"]
BIT_OPS = ["BCF", "BSF", "BTFSC", "BTFSS"]
FILE_OPS = ["MOVWF", "CLRF", "TSTF", "MOVFW"]
LIT_OPS = ["RETLW", "MOVLW", "IORLW", "ANDLW", "XORLW"]
LIT_OPS14 = ["ADDLW", "SUBLW", "SETLAT"]
ADDR_OPS = ["CALL", "GOTO", "LCALL", "B", "BC", "BNC", "BDC", "BNDC", "BZ", "BNZ"]
IMPLICIT = ["NOP", "CLRW", "OPTION", "SLEEP", "CLRWDT", "CLRC", "SETC", "CLRDC", "SETDC",
            "CLRZ", "SETZ", "SKPC", "SKPNC", "SKPDC", "SKPNDC", "SKPZ", "SKPNZ"]
IMPLICIT14 = ["RETURN", "RETFIE"]
OVERRIDABLE = ["ADDCF", "ADDDCF", "B", "BC", "BDC", "BNC", "BNDC", "BNZ", "BZ", "CLRC",
               "CLRDC", "CLRZ", "MOVFW", "NEGF", "SETC", "SETDC", "SETZ", "SKPC", "SKPDC",
               "SKPNC", "SKPNDC", "SKPNZ", "SKPZ", "SUBCF", "SUBDCF", "TSTF"]
DIRECTIVES = ["DATA", "ELSE", "END", "ENDIF", "ENDM", "EQU", "EXITM", "IF", "INCLUDE",
              "LIST", "LOCAL", "MACRO", "ORG", "PAGE", "RES", "SET", "SPAC", "SUBTITL",
              "TITLE", "ZERO"]
KEYWORDS = set(w.upper() for w in BYTE_OPS + PSEUDO_FD + BIT_OPS + FILE_OPS + LIT_OPS +
               LIT_OPS14 + ADDR_OPS + IMPLICIT + IMPLICIT14 + DIRECTIVES + ["TRIS"])
BINARY_OPS = ["||", "&&", "|", "^", "&", "=", "==", "!=", "<", ">", "<=", ">=", "<<", ">>",
              "+", "-", "*", "/", "%"]
NO_SIGN_AFTER = {"+", "-", "*", "/", "%"}
GARBAGE = ["[", "]", "`", "{", "}", "\x7f", "\x01", "\x1b", "\\", "\\9", "\x80", "\xe9",
           "\xff", "\x0c", "12:", "19Q", "12HA", "0x", "1.5", "1.", "''", "'", '"', "'ab",
           '"x', "H'", "B'2'", "O'8'", "..", "$$", "==", "=", "(", ")", ",", ",,", "~~",
           "!!", "<<<", "&&&", "|||"]


class Protected(str):
    """A line that the mutations leave alone (the lines of macro definitions)."""


class Case:
    def __init__(self):
        self.files = {}       # relative path -> bytes; a value of None makes a folder
        self.args = []
        self.meta = {}


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.names = set()
        self.regs = []          # EQU names of file registers
        self.bits = []          # EQU names of bit numbers
        self.consts = []        # EQU names of other values
        self.setvars = []       # SET names
        self.labels = []        # label names planned for this source
        self.used_labels = set()
        self.macros = []        # {"name", "params", "cost"}
        self.taken = set()      # pseudo-instruction names that a macro took over
        self.budget = 20000     # expanded lines that the calls of the source may add
        self.includes = []      # names of include files written so far
        self.case = Case()
        self.loc = 0            # rough location counter, for the choice of ORG addresses
        self.tidy = False       # a clean program: values in range, no faulty forms

    # ------------------------------------------------------------------ basics
    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        return self.r.choice(seq)

    def kw(self, word):
        """A keyword in the case style of this source."""
        style = self.kw_style
        if style == "upper":
            return word.upper()
        if style == "lower":
            return word.lower()
        if style == "mixed":
            return word[0].upper() + word[1:].lower()
        return "".join(c.upper() if self.chance(0.5) else c.lower() for c in word)

    def fresh_name(self, prefix):
        for _ in range(100):
            style = self.r.random()
            if style < 0.55:
                base = prefix + "".join(self.pick("ABCDEFGHIJKLMNOPRSTUVWXYZ")
                                        for _ in range(self.r.randint(1, 6)))
            elif style < 0.75:
                base = prefix.lower() + "_" + "".join(self.pick("abcdefghijklmnopqrstuvwxyz0123456789")
                                                      for _ in range(self.r.randint(1, 8)))
            elif style < 0.85:
                base = self.pick(["_", "#", "?", "@", ":"]) + prefix + str(self.r.randint(0, 999))
            elif style < 0.93:
                base = prefix + str(self.r.randint(0, 99)) + self.pick(["?", "@", "#", ":", "_x"])
            elif style < 0.945 and not self.tidy:
                base = prefix + "".join(self.pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789")
                                        for _ in range(self.r.randint(28, 44)))
            else:
                base = prefix + "Mixed" + self.pick(["Case", "CASE", "case"])
            if base.upper() in KEYWORDS or base in self.names or base in ("W", "F", "w", "f"):
                continue
            self.names.add(base)
            return base
        base = "%s_%d" % (prefix, len(self.names))
        self.names.add(base)
        return base

    def comment(self):
        texts = ["; plain comment", ";", "; tabs\tand\tmore", "; with 'quotes' and \"more\"",
                 "; ENDM IF ELSE in a comment", "; high \xe9\xe8 chars",
                 "; " + "x" * self.r.randint(40, 140), "; $ << >> ~ ! ;;"]
        if not self.tidy and self.chance(0.03):
            # the word MACRO after a pseudo-instruction makes a macro definition take it over
            return "; a MACRO in a comment"
        return self.pick(texts)

    # ------------------------------------------------------------------ numbers
    def number(self, v=None, plain_ok=True):
        """A numeric constant of (roughly) the value v in one of the notations."""
        r = self.r
        if v is None:
            v = self.pick([0, 1, 2, 3, 5, 7, 8, 9, 10, 15, 16, 31, 32, 0x7F, 0x80, 0xFF, 0x100,
                           0x1FF, 0x200, 0x3FF, 0x7FF, 0xFFFF, 0x10000, r.randint(0, 300),
                           r.randint(0, 0xFFFF)])
        v &= 0xFFFFFFFF
        form = r.randint(0, 23)
        if self.tidy:
            # the value exactly, in a notation that reads the same in the hexadecimal radix
            form = self.pick([0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16])
            if form >= 14:
                s = "%X" % v
                return s if s[0].isdigit() else "0" + s
        if form == 0:
            return "0x%X" % v if r.random() < 0.7 else "0X%x" % v
        if form == 1:
            return "0%X%s" % (v, self.pick("Hh"))
        if form == 2:
            return "%s%s%X%s" % (self.pick("Hh"), self.pick("'\""), v, self.pick("'\""))
        if form == 3:
            return "%s%s%d%s" % (self.pick("Dd"), self.pick("'\""), v & 0xFFFF, self.pick("'\""))
        if form == 4:
            return ".%d" % (v & 0xFFFF)
        if form == 5:
            return "%s%s%o%s" % (self.pick("OoQq"), self.pick("'\""), v, self.pick("'\""))
        if form == 6:
            return "%o%s" % (v, self.pick("OoQq"))
        if form == 7:
            return "\\%o" % v
        if form == 8:
            return "%s%s%s%s" % (self.pick("Bb"), self.pick("'\""), bin(v)[2:], self.pick("'\""))
        if form == 9:
            c = chr(v & 0xFF) if 32 <= (v & 0xFF) < 127 and (v & 0xFF) not in (39, 34) else self.pick("azAZ09#;, ")
            return self.pick(["'%s'", '"%s"', "A'%s'", "a'%s'", "'%s\"", "\"%s'"]) % c
        if form == 10:
            return "$" if r.random() < 0.5 else "$%s%d" % (self.pick("+-"), r.randint(0, 5))
        if form == 11:
            return "%d%s" % (v & 0xFFFF, self.pick(["D", "d", ""]))
        if form == 12:
            return bin(v & 0xFF)[2:] + self.pick("Bb")
        if form == 13 and r.random() < 0.3:
            return self.pick(["12:", "19Q", "12HA", "0x", "1.5", "1F", "19", "12B", "8O",
                              "1FFFFFFFFH", "B'" + "10" * 25 + "'", "H'" + "F" * 45 + "'",
                              "D'99999'", "65535", "40000", ".65536", "0x1g", "3''", "'\xe9'"])
        if not plain_ok:
            return "0x%X" % v
        # plain digits: read in the radix in force
        if r.random() < 0.5:
            return "%d" % (v & 0xFFFF)
        s = "%X" % v
        return s if s[0].isdigit() else "0" + s

    # ------------------------------------------------------------------ expressions
    def atom(self, want):
        r = self.r
        x = r.random()
        if self.tidy:
            pool = {"reg": self.regs, "bit": self.bits, "addr": self.labels,
                    "lit": self.consts}.get(want)
            if pool and x < 0.5:
                return self.pick(pool)
            return self.number(self.value_for(want))
        pool = {"reg": self.regs, "bit": self.bits, "addr": self.labels, "lit": self.consts}.get(want, [])
        if pool and x < 0.35:
            return self.pick(pool)
        if x < 0.42 and (self.consts or self.setvars):
            return self.pick(self.consts + self.setvars)
        if x < 0.45:
            return self.pick(["W", "F", "w", "f", "__PROCESSOR__"])
        if x < 0.455 + self.err * 0.1:
            return self.pick(["UNDEFINED", "nowhere", "Undef_" + str(r.randint(0, 9))])
        return self.number(self.value_for(want))

    def value_for(self, want):
        r = self.r
        if self.tidy:
            if want == "reg":
                return r.randint(0, 31 if self.core == 12 else 127)
            if want == "bit":
                return r.randint(0, 7)
            if want == "addr":
                return r.randint(0, 0x60)
            if want == "tris":
                return 6
            if want == "lit2":
                return r.randint(0, 3)
            return r.randint(0, 255)
        if want == "reg":
            return self.pick([r.randint(0, 31)] * 6 + [r.randint(0x20, 0x7F), r.randint(0x80, 0xFF),
                                                       0x100, 0x1F, 0x35, 0x25, 0x8C, 0xFFFFFFFF])
        if want == "bit":
            return self.pick([r.randint(0, 7)] * 8 + [8, 0x10007, 0xFFFF])
        if want == "dest":
            return self.pick([0, 1, 0, 1, 2])
        if want == "addr":
            m = self.mem
            return self.pick([r.randint(0, max(1, self.loc + 4))] * 4 +
                             [0xFF, 0x100, 0x1FF, 0x200, 0x201, 0x210, 0x345, 0x3FF, 0x400, 0x445,
                              0x6BC, 0x7FF, 0x800, 0x900, m - 1, m, m + 1, 0x1FFF, 0x3000, 0xFFFF])
        if want == "tris":
            return self.pick([5, 6, 7, 5, 6, 4, 8])
        if want == "lit2":
            return self.pick([0, 1, 2, 3, 5])
        return self.pick([r.randint(0, 255)] * 5 + [256, 0x1FF, 0xFFFFFFFF, 0x80, 0x7F])

    def primary(self, want, depth):
        if depth > 0 and self.chance(0.15):
            return "(" + self.expr(want, depth - 1) + ")"
        return self.atom(want)

    def unary(self, want, depth):
        p = self.primary(want, depth)
        if self.chance(0.1):
            return self.pick(["~", "!"]) + p
        return p

    def expr(self, want="lit", depth=2):
        """A syntactically valid expression; every operator level appears now and then."""
        r = self.r
        parts = []
        if r.random() < 0.08:
            parts.append(self.pick(["-", "+"]))
        parts.append(self.unary(want, depth))
        n = 0 if r.random() < 0.6 else r.randint(1, 3 if depth > 0 else 1)
        for _ in range(n):
            op = self.pick(BINARY_OPS)
            if op in ("/", "%") and r.random() < 0.3:
                parts += [op, self.pick(["0", "(1-1)", "0x0"])]
                continue
            parts.append(op)
            if op not in NO_SIGN_AFTER and r.random() < 0.1:
                parts.append(self.pick(["-", "+"]))
            parts.append(self.unary(want, depth))
        sep = " " if r.random() < 0.5 else ""
        text = sep.join(parts)
        return self.spoil_expr(text)

    def spoil_expr(self, text):
        if not self.chance(self.err * 0.5):
            return text
        k = self.r.randint(0, 9)
        return [text + " +", "(" + text, text + ")", "2*-" + text, "~~" + text, text + " " + text,
                "1+-2", text + ",", "", "~-" + text][k]

    # ------------------------------------------------------------------ operands
    def operand(self, want):
        if self.tidy:
            if want in ("reg", "lit") and self.chance(0.3):
                # operators in a clean program: the mask keeps the value in range
                mask = {"reg": 0x1F, "lit": 0xFF}[want]
                parts = [self.atom(want)]
                for _ in range(self.r.randint(1, 3)):
                    op = self.pick([o for o in BINARY_OPS if o not in ("/", "%")] + ["/ 3 *", "% 5 +"])
                    parts += [op, self.atom(want)]
                if self.chance(0.2):
                    parts.insert(0, self.pick(["-", "~", "!"]))
                return "(" + " ".join(parts) + ") & " + self.number(mask)
            return self.atom(want)
        if self.chance(0.45):
            return self.atom(want)
        return self.expr(want, 1)

    def sep_comma(self):
        return self.pick([",", ",", ", ", " , ", ",\t"])

    def dest(self):
        x = self.r.random()
        if self.tidy:
            return self.pick(["W", "F", "w", "f", "0", "1"])
        if x < 0.2:
            return self.pick(["W", "F"])
        if x < 0.3:
            return self.pick(["w", "f"])
        if x < 0.6:
            return self.pick(["0", "1"])
        if x < 0.65:
            return self.pick(["2", "-1", "0x10001", "F+1"])
        return self.operand("dest")

    def free(self, ops):
        """The mnemonics of ops that no macro has taken over."""
        return [o for o in ops if o not in self.taken] or ["NOP"]

    def instruction(self):
        r = self.r
        e = self.err
        x = r.random()
        if x < 0.25:
            op = self.pick(self.free(BYTE_OPS + PSEUDO_FD if r.random() < 0.8 else PSEUDO_FD))
            f = self.operand("reg")
            if op == "MOVF" and r.random() < 0.1 and not self.tidy:
                f, d = "2", "1"
                return self.kw(op) + " " + f + "," + d
            form = r.random()
            if form < 1 - e:
                return self.kw(op) + " " + f + self.sep_comma() + self.dest()
            k = r.randint(0, 4)
            return self.kw(op) + " " + [f, f + ",", ")" + "," + self.dest(), ")", f + " " + self.dest()][k]
        if x < 0.38:
            op = self.pick(BIT_OPS)
            f = self.operand("reg")
            if r.random() < 1 - e:
                return self.kw(op) + " " + f + self.sep_comma() + self.operand("bit")
            k = r.randint(0, 4)
            return self.kw(op) + " " + [f, f + ",", "," + self.operand("bit"), "*", f + " 3"][k]
        if x < 0.5:
            op = self.pick(self.free(FILE_OPS))
            if r.random() < 1 - e:
                return self.kw(op) + " " + self.operand("reg")
            return self.kw(op) + self.pick(["", " )", " ,", " 1,2"])
        if x < 0.53:
            if r.random() < 1 - e:
                return self.kw("TRIS") + " " + self.operand("tris")
            return self.kw("TRIS") + self.pick(["", " )", " 5,"])
        if x < 0.68:
            ops = LIT_OPS + (LIT_OPS14 if self.core == 14 or (r.random() < 0.1 and not self.tidy) else [])
            op = self.pick(ops)
            want = "lit2" if op == "SETLAT" else "lit"
            if r.random() < 1 - e:
                return self.kw(op) + " " + self.operand(want)
            return self.kw(op) + self.pick(["", " 1 + - 2", " 1 2", " )", " ,"])
        if x < 0.83:
            op = self.pick(self.free(ADDR_OPS))
            if r.random() < 1 - e:
                return self.kw(op) + " " + self.operand("addr")
            return self.kw(op) + self.pick(["", " )", " 1,", " +"])
        ops = IMPLICIT + (IMPLICIT14 if self.core == 14 or (r.random() < 0.15 and not self.tidy) else [])
        op = self.pick(self.free(ops))
        if r.random() < e * 0.3:
            return self.kw(op) + " " + self.pick(["1", "foo", "NOP", ","])
        return self.kw(op)

    # ------------------------------------------------------------------ directives
    def string(self, text=None):
        if text is None:
            text = self.pick(["hello", "AB", "", "x", "a longer text, with comma",
                              "tab\there", "\xe9t\xe9", "semi;colon", "q" * 60])
            if self.chance(0.01) and not self.tidy:
                text = "L" * self.r.randint(100, 300)     # longer than the scanner's buffer
        if self.tidy and len(text) == 1:
            text += "y"        # one character between quotes is a character constant
        q1 = self.pick("\"'")
        q2 = q1 if self.chance(0.85) else self.pick("\"'")
        if self.chance(self.err * 0.2):
            return q1 + text           # unterminated
        return q1 + text + q2

    def data_stmt(self):
        items = []
        for _ in range(self.r.randint(1, 6)):
            if self.chance(0.3):
                items.append(self.string())
            else:
                items.append(self.operand("lit"))
        out = items[0]
        for it in items[1:]:
            out += self.sep_comma() if self.chance(1 - self.err) else " "
            out += it
        if self.chance(self.err * 0.3):
            out += self.pick([", )", ",", " )"])
        return self.kw("DATA") + " " + out

    def list_option(self):
        r = self.r
        if self.tidy:
            return self.pick(["X=ON", "X=OFF", "x=on", "T=ON", "T=OFF", "L=ON", "S=VEXB", "W=0", "W=1",
                              "E=1", "N=" + str(r.randint(10, 70)), "C=" + str(r.randint(60, 132)),
                              "P=" + self.model])
        x = r.randint(0, 22)
        name = lambda n: n if r.random() < 0.6 else n.lower()
        if x == 0:
            model = self.pick(MODELS + ["tzk99", "TZK4", "5", "0x10", "349", "0"])
            return name("P") + "=" + (model.upper() if r.random() < 0.5 else model)
        if x == 1:
            return name("F") + "=" + self.pick(FORMATS + ["vexa", "vexb", "INHX8M", "hex"])
        if x == 2:
            return name("R") + "=" + self.pick(["d", "dec", "DECIMAL", "h", "hex", "Hexadecimal",
                                                "o", "oct", "octal", "x", "10"])
        if x == 3:
            return self.pick(["W", "E", "w", "e"]) + "=" + self.pick(["0", "1", "2", "3", "4", "9", "on"])
        if x == 4:
            return name("N") + "=" + self.pick(["0", "1", "5", "20", "51", "60", "0x10", "10H", "-1"])
        if x == 5:
            return name("C") + "=" + self.pick(["0", "10", "24", "40", "60", "80", "132", "200", "0x50"])
        if x in (6, 7):
            return name(self.pick(["T", "X", "L"])) + "=" + self.pick(["ON", "OFF", "YES", "NO", "on",
                                                                        "off", "0", "1", "2"])
        if x == 8:
            return name("S") + "=" + self.pick(["vexb", "VEXB", "hex", "1", "ice"])
        if x == 9:
            return self.pick(["Q=1", "FOO", "X", "P", "Title=1", "Subtitl=foo", "LL=2", "ZZ=ON"])
        if x == 10:
            return self.pick(["F=abcdefghijk.hex", "F=abc.defgh", "F=prog.obj", "N=a.b", "P=.",
                              "R=FOO", "X=", "=", "C=(", "N=1+2", "W=-1", "P=tzk10.x"])
        if x == 11:
            return name("X") + "=" + self.pick(["OFF", "ON"])
        if x == 12:
            return name("P") + "=" + self.model.upper()
        if x == 13:
            return name("T") + "=" + self.pick(["ON", "OFF"])
        return self.pick(["X=ON", "X=OFF", "L=ON", "N=" + str(r.randint(3, 70)),
                          "C=" + str(r.randint(30, 140)), "T=ON", "W=" + str(r.randint(0, 2)),
                          "P=" + self.model, "R=" + self.pick(["dec", "hex", "oct"])])

    def list_stmt(self, opts=None):
        if opts is None:
            opts = [self.list_option() for _ in range(self.r.randint(1, 3))]
        sep = self.pick([",", ", ", " , "])
        s = self.kw("LIST") + " " + sep.join(opts)
        if self.chance(self.err * 0.2):
            s += self.pick([" ,", " 1", ",,X=ON"])
        return s

    def org_addr(self):
        m = self.mem
        if self.tidy:
            return self.loc + self.r.randint(0, 8)
        return self.pick([0, 0, 0x10, 0x20, 0x100, 0x1F0, 0x1FF, 0x200, 0x201, m - 1, m, m + 1,
                          0x3FF, 0x400, 0x7FF, 0x800, 0x1FF0, 0x2000, self.loc + 3,
                          max(0, self.loc - 2)])

    def directive(self):
        r = self.r
        x = r.random()
        if x < 0.25:
            return self.data_stmt()
        if x < 0.35 and not self.tidy:
            a = self.org_addr()
            self.loc = a & 0xFFFF
            return self.kw("ORG") + " " + (self.number(a) if r.random() < 0.8 else self.operand("addr"))
        if x < 0.45:
            if self.tidy:
                return self.kw("RES") + " " + self.pick(["0", "1", "2", "4"])
            return self.kw("RES") + " " + self.pick(["0", "1", "2", "4", "-1", "0x10", self.operand("lit")])
        if x < 0.55:
            return self.kw("ZERO") + " " + self.pick(["0", "1", "3", "5"] if self.tidy else
                                                     ["0", "1", "3", "5", "-1", "0x20", "0", "1", "3", "5",
                                                      "2", "-1", "0x20", "40000"])
        if x < 0.62:
            return self.kw("SPAC") + " " + self.pick(["0", "1", "2", "3", "5"] + ([] if self.tidy else ["-1", "0x30", "300"]))
        if x < 0.67:
            return self.kw("PAGE")
        if x < 0.77:
            return self.kw(self.pick(["TITLE", "SUBTITL"])) + " " + (
                self.string() if self.chance(1 - self.err) else self.pick(["", "123", "foo", "'x'"]))
        return self.list_stmt()

    # ------------------------------------------------------------------ lines
    def statement(self):
        x = self.r.random()
        if x < 0.7:
            return self.instruction()
        if x < 0.9:
            return self.directive()
        if self.macros:
            return self.macro_call()
        return self.instruction()

    def indent(self):
        return self.pick(["        ", "\t", "\t\t", " ", "    ", "\t  "])

    def label_part(self):
        """A label for the line about to be written, or ''."""
        free = [l for l in self.labels if l not in self.used_labels]
        if free and self.chance(0.25):
            name = self.pick(free)
            self.used_labels.add(name)
            return name
        if self.labels and self.chance(self.err * 0.05) and not self.tidy:
            return self.pick(self.labels)     # defined twice
        return ""

    def line(self, stmt, label=""):
        parts = []
        if label:
            parts.append(label + (" " if self.chance(0.5) else "\t"))
            parts.append(self.pick(["", " ", "\t"]))
        else:
            parts.append(self.indent())
        parts.append(stmt)
        if self.chance(0.2):
            parts.append(self.pick(["  ", "\t", " "]) + self.comment())
        return "".join(parts)

    def body(self, n, depth=0):
        out = []
        i = 0
        while i < n:
            i += 1
            x = self.r.random()
            if depth < 4 and x < 0.06:
                out += self.cond_block(depth)
                continue
            if x < 0.09 and self.setvars and not self.tidy:
                v = self.pick(self.setvars)
                out.append(v + " " + self.kw("SET") + " " + self.pick([v + "+1", v + "-1", self.operand("lit")]))
                continue
            if x < 0.1:
                out.append(self.pick(["", ";", self.comment(), "\t; indented comment"]))
                continue
            if x < 0.1 + self.err * 0.15:
                out.append(self.garbage_line())
                continue
            st = self.statement()
            lab = self.label_part() if depth == 0 or not self.tidy else ""
            out.append(self.line(st, lab))
            self.loc += 1
        return out

    def garbage_line(self):
        r = self.r
        k = r.randint(0, 17)
        if k == 0:
            return self.indent() + " ".join(self.pick(GARBAGE) for _ in range(r.randint(1, 4)))
        if k == 1:
            return "5 NOP"
        if k == 2:
            return self.indent() + self.kw("EQU") + " 5"
        if k == 3:
            return self.indent() + self.kw(self.pick(["ENDM", "LOCAL", "EXITM", "ELSE", "ENDIF"]))
        if k == 4:
            return "\tNOP NOP"
        if k == 5:
            return self.indent() + self.kw("INCLUDE") + " " + self.pick(["foo", "'x'", "", "5"])
        if k == 6:
            return self.indent() + self.kw("MOVLW") + " " + "(" * r.randint(60, 130) + "1" + ")" * r.randint(0, 130)
        if k == 7:
            return self.indent() + self.kw("DATA") + " " + "1+" * r.randint(50, 150) + "1"
        if k == 8:
            return "X" * r.randint(33, 60) + " " + self.kw("NOP")
        if k == 9:
            return self.indent() + self.kw("MOVLW") + " " + self.string("unterminated") [:-1]
        if k == 10:
            return self.indent() + self.kw("GOTO") + " " + "Z" * r.randint(30, 45)
        if k == 11:
            return self.indent() + "movlw\t1\x00 this part after a NUL"
        if k == 12:
            return self.indent() + self.kw("NOP") + " " + "\xe9\x80\xff" + " ; " + "\x01\x02"
        if k == 13:
            return self.indent() + self.kw(self.pick(["IF", "SET", "ORG", "RES", "SPAC", "ZERO", "DATA"])) + self.pick(["", " )", " ,", " 1 2"])
        if k == 14:
            return "LBL" + str(r.randint(0, 9)) + " " + self.kw(self.pick(["SET", "EQU"])) + self.pick(["", " )", " 1 2", " +"])
        if k == 15:
            return self.indent() + self.kw("LIST") + " " + self.pick(["", "=", "X=ON Y", "P", ",", "MOVLW"])
        if k == 16:
            return "\t".join(["L1", "movlw", "1", ";"] + ["x"] * r.randint(20, 140))
        return self.indent() + self.pick(["\tmovlw 1\r", "nop\x0c", "\x0c", "\x1a", "~", "$", "1.5"])

    def cond_block(self, depth):
        r = self.r
        cond = self.pick([self.operand("lit"), "0", "1", "__PROCESSOR__ == " + str(self.pick([10, 11, 20, 30, 31, 40, 41, 42])),
                          self.pick(self.labels + ["Later_defined"]) if self.labels else "0",
                          "FORWARD_K > 2"])
        if self.tidy:
            cond = self.pick([self.operand("lit"), "0", "1", "__PROCESSOR__ == " + str(self.pick([10, 11, 20, 30, 31, 40, 41, 42]))])
        if self.chance(self.err * 0.1):
            cond = self.pick([")", "", "1 +", "(1"])
        out = [self.indent() + self.kw("IF") + " " + cond]
        out += self.body(r.randint(0, 5), depth + 1)
        if self.chance(0.5):
            out.append(self.indent() + self.kw("ELSE") + self.pick(["", "", " ; else"] + ([] if self.tidy else [" junk"])))
            out += self.body(r.randint(0, 5), depth + 1)
        if not self.chance(self.err * 0.2):
            out.append(self.indent() + self.kw("ENDIF") + self.pick(["", "", " ; end"] + ([] if self.tidy else [" extra"])))
        if self.chance(self.err * 0.05):
            out.append(self.indent() + self.kw("ENDIF"))
        return out

    # ------------------------------------------------------------------ macros
    def macro_def(self):
        """A macro definition. Every macro gets a rough cost (the lines one call expands
        to) so that nested calls and recursion stay far from exponential growth."""
        r = self.r
        redefined = False
        if not self.taken and self.chance(0.1) and not self.tidy:
            # a pseudo-instruction's name taken over; at most one per source, and its body
            # calls nothing, so that no cycle of calls can form through taken words
            word = self.pick(OVERRIDABLE)
            self.taken.add(word)
            name = word if r.random() < 0.5 else word.capitalize()
            redefined = True
        elif self.macros and self.chance(0.08) and not self.tidy:
            name = self.pick(self.macros)["name"]          # redefinition
            redefined = True
        else:
            name = self.fresh_name("M")
        nparams = self.pick([0, 1, 1, 2, 2, 3, 4])
        params = []
        for i in range(nparams):
            p = self.pick(["src", "dst", "val", "n", "reg", "cnt", "B" + str(i)] +
                          ([] if self.tidy else ["A", "H", "x", "MOVLW"]))
            if p in params:
                p = p + str(i)
            params.append(p)
        nlocals = self.pick([0, 0, 1, 2])
        locals_ = ["lp%d" % i for i in range(nlocals)]
        lines = [name + "\t" + self.kw("MACRO") + ("\t" + ", ".join(params) if params else "")]
        if self.chance(self.err * 0.1):
            lines[0] = "\t" + self.kw("MACRO") + " a, b"      # no label
        if locals_:
            sep = ", " if self.chance(1 - self.err * 0.5) else " "
            lines.append("\t" + self.kw("LOCAL") + " " + sep.join(locals_))
            if not self.tidy and self.chance(self.err * 0.1):
                lines[-1] += " " + self.kw("ENDM")              # a faulty name: the body goes on
        if self.chance(0.03) and not self.tidy:
            lines.append("\t" + self.kw("LOCAL"))
        old_regs, old_consts, old_labels = self.regs, self.consts, self.labels
        self.regs = old_regs + params
        if self.tidy:
            self.labels = old_labels + locals_   # parameters stand for file registers only
        else:
            self.consts = old_consts + params
            self.labels = old_labels + locals_ + params
        cost = 1
        if self.tidy:
            # local labels first, so that an EXITM cannot leave one undefined
            lines += [lab + "\t" + self.kw("NOP") for lab in locals_]
        for i in range(r.randint(0, 6)):
            x = r.random()
            cost += 1
            if locals_ and x < 0.15 and not self.tidy:
                lines.append(self.pick(locals_) + "\t" + self.instruction())
            elif params and x < 0.25:
                lines.append("\t" + self.kw("IF") + " " + self.pick(params) + " == " + self.pick(["0", "1", "2"]))
                lines.append("\t" + self.kw("EXITM"))
                lines.append("\t" + self.kw("ENDIF"))
            elif x < 0.35 and not redefined and any(m["cost"] <= 300 for m in self.macros):
                m = self.pick([m for m in self.macros if m["cost"] <= 300])
                args = [self.pick(params) if params and self.chance(0.5) else self.atom("reg")
                        for _ in range(m["params"])]
                lines.append("\t" + m["name"] + " " + ", ".join(args))
                cost += m["cost"]
            elif x < 0.38 and not self.tidy:
                lines.append("\t" + self.kw("DATA") + " " + self.string(self.pick(params) if params else "p"))
            elif x < 0.4 and self.chance(0.5) and not self.tidy:
                lines.append("\t" + self.kw("MACRO"))     # nested definition
            elif x < 0.42 and not self.tidy:
                # END or INCLUDE met while a macro is expanded
                lines.append("\t" + self.pick([self.kw("END"), self.kw("INCLUDE") + " \"inmacro.inc\""]))
                self.case.files["inmacro.inc"] = b"\tNOP\n\tCLRW\n"
            else:
                lines.append("\t" + self.instruction() + (" ; uses " + " ".join(params) if params and self.chance(0.2) else ""))
        self.regs, self.consts, self.labels = old_regs, old_consts, old_labels
        if not redefined and self.chance(0.12):
            # recursion: bounded by a SET counter, or unbounded up to the depth limit
            cnt = self.fresh_name("CNT")
            self.setvars.append(cnt)
            lines.insert(0, cnt + "\t" + self.kw("SET") + " 0")
            lines.append(cnt + "\t" + self.kw("SET") + " " + cnt + " + 1")
            call = "\t" + name + (" " + ", ".join("1" for _ in params) if params else "")
            if self.chance(0.7):
                limit = r.randint(1, 6)
                lines += ["\t" + self.kw("IF") + " " + cnt + " < " + str(limit), call,
                          "\t" + self.kw("ENDIF")]
                cost *= limit + 1
            else:
                lines.append(call)
                cost *= 100
        if not self.chance(self.err * 0.05):
            lines.append("\t" + self.kw("ENDM") + self.pick(["", "", " ; end of macro"]))
        self.macros.append({"name": name, "params": nparams, "cost": cost})
        return [Protected(l) for l in lines]

    def macro_call(self):
        cheap = [m for m in self.macros if m["cost"] <= self.budget]
        if not cheap:
            return self.instruction()
        m = self.pick(cheap)
        self.budget -= m["cost"]
        name, np_ = m["name"], m["params"]
        n = np_
        if self.chance(0.15) and not self.tidy:
            n = max(0, np_ + self.pick([-1, 1, 2]))
        args = []
        for _ in range(n):
            if self.tidy:
                args.append(self.atom("reg"))
                continue
            a = self.operand(self.pick(["reg", "lit", "addr", "bit"]))
            if self.chance(0.1):
                a = self.pick(["1 + 2", "a b", "", "'x'", "\"str\"", "W", "F"])
            args.append(a)
        sep = self.pick([", ", ",", " , "])
        return name + ((" " if self.chance(0.7) else "\t") + sep.join(args) if args else "")

    # ------------------------------------------------------------------ includes
    def include_files(self, depth):
        """Writes a chain of include files; returns the INCLUDE line for its first."""
        r = self.r
        name = self.pick(["defs", "part", "inc", "Sub", "lib", "x"]) + str(len(self.includes)) + \
            self.pick([".inc", ".INC", ".asm", ".h", ""])
        if self.chance(0.15):
            name = "sub/" + name
            self.case.files["sub"] = None
        self.includes.append(name)
        lines = ["; include file " + name]
        lines += self.equ_block(r.randint(0, 3))
        lines += self.body(r.randint(0, 6))
        if depth > 0:
            lines.append("\t" + self.include_line(depth - 1))
            lines += self.body(r.randint(0, 3))
        if self.chance(0.05) and not self.tidy:
            lines.append("\t" + self.kw("END"))
        if self.chance(0.05) and not self.tidy:
            lines.append("\t" + self.kw("INCLUDE") + " \"" + name + "\"")   # includes itself
        self.case.files[name] = self.encode(lines, final_newline=self.chance(0.9) or self.tidy)
        return self.kw("INCLUDE") + " " + self.pick(["\"%s\"", "'%s'", "\"%s'"]) % name

    def include_line(self, depth):
        if self.chance(0.12) and not self.tidy:
            return self.kw("INCLUDE") + " \"" + self.pick(["missing.inc", "nope/x.inc", "", "DEFS0.INC"]) + "\""
        return self.include_files(depth)

    # ------------------------------------------------------------------ symbols
    def equ_block(self, n):
        out = []
        for _ in range(n):
            x = self.r.random()
            if x < 0.4:
                nm = self.fresh_name("R")
                self.regs.append(nm)
                val = self.number(self.value_for("reg"))
            elif x < 0.6:
                nm = self.fresh_name("BIT")
                self.bits.append(nm)
                val = self.number(self.r.randint(0, 7))
            else:
                nm = self.fresh_name("K")
                val = self.operand("lit") if self.tidy else self.expr("lit", 1) if self.chance(0.5) else self.number()
                self.consts.append(nm)
            word = "EQU" if self.chance(0.85) else "SET"
            if word == "SET" and not self.tidy:
                self.setvars.append(nm)
            out.append(nm + self.pick(["\t", " ", "  "]) + self.kw(word) + self.pick(["\t", " "]) + val)
        if self.chance(self.err * 0.3) and (self.regs or self.consts):
            nm = self.pick(self.regs + self.consts)
            out.append(nm + " " + self.kw("EQU") + " " + self.number())       # static redefinition
        if self.chance(self.err * 0.1):
            out.append("\t" + self.kw(self.pick(["EQU", "SET"])) + " 3")       # no label
        if self.chance(self.err * 0.1):
            # the predefined names given values of their own
            out.append(self.pick(["W", "F", "w", "f", "__PROCESSOR__"]) + " " + self.kw(self.pick(["EQU", "SET"])) + " 7")
        return out

    # ------------------------------------------------------------------ files
    def encode(self, lines, final_newline=True):
        nl = self.newline
        if nl == "mixed":
            text = "".join(l + self.pick(["\n", "\r\n"]) for l in lines)
        else:
            text = nl.join(lines) + (nl if final_newline else "")
        if nl == "mixed" and not final_newline:
            text = text.rstrip("\r\n")
        return text.encode("latin-1")

    # ------------------------------------------------------------------ mutation
    def tokens(self, line):
        out, i = [], 0
        while i < len(line):
            c = line[i]
            if c in " \t":
                j = i
                while j < len(line) and line[j] in " \t":
                    j += 1
            elif c.isalnum() or c in "_#?@:$.'\"\\":
                j = i
                while j < len(line) and (line[j].isalnum() or line[j] in "_#?@:$.'\"\\"):
                    j += 1
            else:
                j = i + 1
                if line[i:i + 2] in ("<<", ">>", "<=", ">=", "==", "!=", "&&", "||"):
                    j = i + 2
            out.append(line[i:j])
            i = j
        return out

    def mutate(self, lines, count):
        r = self.r
        vocab = GARBAGE + ["NOP", "MOVLW", "GOTO", "ORG", "IF", "ELSE", "ENDIF", "MACRO", "ENDM",
                           "LOCAL", "EXITM", "DATA", "END", "LIST", "EQU", "SET", "INCLUDE", ",",
                           "W", "F", "1", "0x10", "$", "+", "-", "*", "<<", "'a'", "\"s\"", ";"]
        vocab += self.labels[:5] + self.regs[:5]
        for _ in range(count):
            if not lines:
                break
            i = r.randrange(len(lines))
            if isinstance(lines[i], Protected) or (i + 1 < len(lines) and isinstance(lines[i + 1], Protected)):
                continue      # macro definitions stay as they are: no extra recursive calls
            k = r.randint(0, 9)
            if k == 0:
                del lines[i]
                continue
            if k == 1:
                lines.insert(i, lines[i])
                continue
            if k == 2 and i + 1 < len(lines):
                lines[i] = lines[i] + " " + lines.pop(i + 1).lstrip()
                continue
            toks = self.tokens(lines[i])
            if not toks:
                continue
            j = r.randrange(len(toks))
            if k == 3:
                del toks[j]
            elif k == 4:
                toks.insert(j, toks[j])
            elif k in (5, 6):
                toks[j] = self.pick(vocab)
            elif k == 7 and j + 1 < len(toks):
                toks[j], toks[j + 1] = toks[j + 1], toks[j]
            elif k == 8:
                toks.insert(j, self.pick(vocab))
            else:
                toks = toks[:j]
            lines[i] = "".join(toks)
        return lines

    # ------------------------------------------------------------------ command line
    def option(self, letter):
        return self.pick("/-") + (letter if self.chance(0.7) else letter.lower())

    def command_line(self, input_arg):
        r = self.r
        groups = []
        if self.model_by_cmd:
            m = self.model_cmd
            groups.append([self.option("P"), m.upper() if self.chance(0.5) else m])
        if self.format_by_cmd:
            groups.append([self.option("F"), self.fmt_cmd if self.chance(0.5) else self.fmt_cmd.upper()])
        if self.radix_by_cmd:
            groups.append([self.option("R"), self.pick(["hex", "dec", "oct", "H", "d", "Octal", "Decimal"])])
        if self.chance(0.25):
            groups.append([self.option("W"), self.pick(["0", "0", "1", "2", "3", "4", "-1", "x"])])
        for _ in range(self.pick([0, 0, 0, 1, 2, 4])):
            n = self.pick([r.randint(1, 73)] * 6 + [self.pick([63, 31, 28, 9, 16, 11, 51, 3])] * 3)
            groups.append([self.option("W") + "-" + str(n)])
        if self.chance(0.2):
            t = self.pick(["8", "4", "1", "3", "0", "16"])
            groups.append([self.option("T") + t] if self.chance(0.5) else [self.option("T"), t])
        if self.chance(0.15) and not self.tidy:
            groups.append([self.option("I")])
        if self.chance(0.05):
            groups.append([self.option("M")])
        for _ in range(self.pick([0, 0, 0, 1, 2])):
            nm = self.pick(self.consts + self.regs + ["CMDSYM", "W", "F", "LIMIT", "x"])
            if self.tidy:
                nm = self.fresh_name("CMD")
            val = self.pick(["20", "5", "1F", "101B", "12D", "0", "FFFF", "1g", "9", "12", "", "7"])
            groups.append([self.option("D"), nm + "=" + val])
        if self.chance(0.3):
            r.shuffle(groups)
        groups.insert(r.randint(0, len(groups)) if self.chance(0.3) else len(groups), [input_arg])
        args = [a for g in groups for a in g]
        # faulty or special command lines
        if self.chance(self.cmd_err):
            k = r.randint(0, 17)
            bad = [["/Z"], ["/P", "tzk99"], ["/F", "hex"], ["/F", "vexb"], ["/R", "x"], ["/R", ""],
                   ["/W-0"], ["/W-74"], ["/W-abc"], ["/D", "NOEQUALS"], ["/H"], ["/?"], ["-?"],
                   ["second.asm"], ["/"], ["/F"], ["/P"], ["/F", "vexa"]][k]
            where = r.randint(0, len(args))
            args[where:where] = bad
            if self.chance(0.1):
                args = [a for a in args if a != input_arg]
        if self.chance(0.005):
            args = []
        return args

    # ------------------------------------------------------------------ the case
    def build(self):
        r = self.r
        c = self.case
        self.err = self.pick([0.0, 0.0, 0.02, 0.05, 0.1, 0.2, 0.4])
        self.cmd_err = self.pick([0.0, 0.0, 0.02, 0.05, 0.3])
        self.tidy = self.err == 0 and self.chance(0.6)
        if self.tidy:
            self.cmd_err = 0.0
            self.budget = 60
        self.kw_style = self.pick(["upper", "upper", "lower", "mixed", "random"])
        self.newline = self.pick(["\n", "\n", "\n", "\r\n", "mixed"])
        if self.chance(0.01):
            self.newline = "\r"      # old Mac line ends: one long physical line
        self.model = self.pick(MODELS)
        self.core = 14 if self.model in MODELS14 else 12
        self.mem = MEMORY[self.model]
        how = self.pick(["default", "cmd", "cmd", "list", "list", "both"])
        if how == "default":
            self.model = "tzk10"
            self.core, self.mem = 12, 512
        self.model_by_cmd = how in ("cmd", "both")
        self.model_cmd = self.model if how != "both" or self.chance(0.5) or self.tidy else self.pick(MODELS)
        fmt = self.pick(FORMATS)
        fhow = self.pick(["default", "cmd", "cmd", "list", "both"])
        self.format_by_cmd = fhow in ("cmd", "both")
        self.fmt_cmd = fmt if fhow != "both" or self.chance(0.5) or self.tidy else self.pick(FORMATS + ["vexa"])
        self.radix_by_cmd = self.chance(0.15) and not self.tidy
        c.meta.update(model=self.model if how != "default" else "tzk10", model_how=how,
                      format=fmt if fhow != "default" else "inhx8m", format_how=fhow,
                      err=self.err, tidy=self.tidy, newline=repr(self.newline))

        lines = []
        if self.chance(0.3):
            lines.append(self.pick(["; generated test source", ";" + "-" * 60, "", "\t; tab first"]))
        if self.chance(0.3):
            lines.append(self.indent() + self.kw("TITLE") + " " + self.string(self.pick(["Test program", "T", "A title " + "x" * 100])))
        if self.chance(0.15):
            lines.append(self.indent() + self.kw("SUBTITL") + " " + self.string("Sub title"))
        opts = []
        if how in ("list", "both"):
            opts.append("P=" + (self.model if self.chance(0.5) else self.model.upper()))
        if fhow in ("list", "both"):
            opts.append("F=" + fmt)
        if self.chance(0.3):
            opts.append(self.list_option())
        if opts:
            lines.append(self.indent() + self.list_stmt(opts))

        # plan label names: some defined, some referenced before their definition
        self.labels = [self.fresh_name("L") for _ in range(r.randint(1, 12))]
        lines += self.equ_block(r.randint(0, 8))
        if self.chance(0.3):
            lines.append("\t" + self.include_line(self.pick([0, 0, 1, 2, 3] + ([] if self.tidy else [8, 9]))))
        for _ in range(self.pick([0, 0, 1, 1, 2, 3, 5])):
            lines += self.macro_def()
        if self.chance(0.6):
            a = self.pick([0, 0, 0, 0x10, 0x20] + ([] if self.tidy else [0x100]))
            self.loc = a
            lines.append(self.indent() + self.kw("ORG") + " " + self.number(a))
        n = self.pick([2, 5, 10, 20, 30, 40, 60, 100] + ([] if self.tidy else [200]))
        lines += self.body(n)
        if self.chance(0.2):
            lines.append("\t" + self.include_line(self.pick([0, 1, 2])))
            lines += self.body(r.randint(0, 10))
        if self.chance(0.1) and self.labels and not self.tidy:
            lines.append("FORWARD_K\t" + self.kw("EQU") + " 3")
        reset = []
        if self.chance(0.1) and (not self.tidy or self.core == 14 or self.mem == 512):
            # reset vector
            reset.append("\t" + self.kw("ORG") + " " + self.number(self.mem - 1))
            reset.append("\t" + self.kw("GOTO") + " " + self.pick(self.labels + ([] if self.tidy else ["0", "0x200"])))
            if not self.tidy:
                lines += reset
                reset = []
        # the labels not placed yet go at the end, so every one is defined somewhere
        for lab in self.labels:
            if lab not in self.used_labels and (self.tidy or self.chance(0.9)):
                lines.append(self.line(self.instruction(), lab))
        lines += reset
        if self.chance(0.9 - self.err * 0.5):
            lines.append(self.indent() + self.kw("END") + self.pick(["", "", " ; the end"] + ([] if self.tidy else [" junk"])))
            if self.chance(0.1) and not self.tidy:
                lines += ["\tNOP ; after END", "garbage ]]"]
        if self.chance(0.1) and self.err:
            lines = self.mutate(lines, r.randint(1, 10))
        elif self.chance(self.err):
            lines = self.mutate(lines, r.randint(1, 4))
        final_newline = self.chance(0.95) or self.tidy
        if not final_newline and self.chance(0.5) and not self.tidy:
            lines.append("; comment at the end without a newline")

        # the main file and the argument naming it
        kind = r.random()
        if kind < 0.55:
            main, arg = "prog.asm", self.pick(["prog", "prog.asm"])
        elif kind < 0.65:
            main, arg = "t.s", "t.s"
        elif kind < 0.72:
            main, arg = "verylongname.asm", "verylongname"
        elif kind < 0.80:
            main, arg = "src/Prog.asm", self.pick(["src/Prog", "src/Prog.asm", "src\\Prog"])
            c.files["src"] = None
        elif kind < 0.85:
            main, arg = "prog.", "prog."
        elif kind < 0.88 and not self.tidy:
            main, arg = "prog.asm", "missing"
        elif kind < 0.90:
            main, arg = "a.b.asm", "a.b.asm"
        elif kind < 0.92:
            # an absolute path (the runner puts the case folder in place of @DIR@)
            main, arg = "prog.asm", self.pick(["@DIR@/prog", "@DIR@/prog.asm"])
        elif kind < 0.93:
            main, arg = "-dash.asm", "-dash"
        else:
            main, arg = "PROG.ASM", "PROG.ASM"
        c.files[main] = self.encode(lines, final_newline)
        if self.chance(0.02) and not self.tidy:
            # a folder in the way of an output file
            base = main.rsplit(".", 1)[0] if "." in main.split("/")[-1] else main
            ext = self.pick(["lst", "obj", "erl", "sym", "map", "obh", "obl", "ref"])
            c.files[base + "." + ext] = None
        c.args = self.command_line(arg)
        if arg == "-dash" and arg in c.args:
            # "--" ends the options, so that a name may begin with "-"
            c.args.remove(arg)
            c.args += ["--", arg]
        c.meta["main"] = main
        return c


def make_case(seed, index):
    rng = random.Random("%s:%d" % (seed, index))
    case = Gen(rng).build()
    case.meta.update(seed=seed, index=index)
    return case


def write_case(case, folder):
    """Writes the inputs of a case into folder (which must exist)."""
    for path in sorted(case.files, key=lambda p: (case.files[p] is not None, p)):
        full = os.path.join(folder, path)
        data = case.files[path]
        if data is None:
            os.makedirs(full, exist_ok=True)
        else:
            d = os.path.dirname(full)
            if d:
                os.makedirs(d, exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--index", type=int, default=0)
    ap.add_argument("--out", help="write the case's files into this folder")
    a = ap.parse_args()
    case = make_case(a.seed, a.index)
    if a.out:
        os.makedirs(a.out, exist_ok=True)
        write_case(case, a.out)
        with open(os.path.join(a.out, "args.json"), "w") as f:
            json.dump(case.args, f)
    print("args:", json.dumps(case.args))
    print("meta:", json.dumps(case.meta))
    for path, data in sorted(case.files.items()):
        if data is None:
            print("== folder %s" % path)
        else:
            print("== file %s (%d bytes)" % (path, len(data)))
            if not a.out:
                sys.stdout.write(data.decode("latin-1"))
                if not data.endswith(b"\n"):
                    print("\\c")


if __name__ == "__main__":
    main()
