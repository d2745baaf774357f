// Token codes shared by the scanner, the keyword tables, the grammar and the run state.
#pragma once

#include <cstdint>

namespace vorax::tok {

// The grammar declares its terminals with these same numbers.
enum : int16_t {
  END_OF_INPUT = 0,
  ERROR = 256,

  // Instruction mnemonics and pseudo-instructions.
  NOP = 257, CLRW = 258, OPTION = 259, SLEEP = 260, CLRWDT = 261, SETLAT = 262,
  RETURN = 263, RETFIE = 264, MOVWF = 265, CLRF = 266, TRIS = 267, RETLW = 268,
  CALL = 269, GOTO = 270, MOVLW = 271, IORLW = 272, ANDLW = 273, XORLW = 274,
  ADDLW = 275, SUBLW = 276, SUBWF = 277, DECF = 278, IORWF = 279, ANDWF = 280,
  XORWF = 281, ADDWF = 282, MOVF = 283, COMF = 284, INCF = 285, DECFSZ = 286,
  RRF = 287, RLF = 288, SWAPF = 289, INCFSZ = 290, BCF = 291, BSF = 292,
  BTFSC = 293, BTFSS = 294, CLRC = 295, SETC = 296, CLRDC = 297, SETDC = 298,
  CLRZ = 299, SETZ = 300, SKPC = 301, SKPNC = 302, SKPDC = 303, SKPNDC = 304,
  SKPZ = 305, SKPNZ = 306, TSTF = 307, MOVFW = 308, NEGF = 309, ADDCF = 310,
  SUBCF = 311, ADDDCF = 312, SUBDCF = 313, B = 314, BC = 315, BNC = 316,
  BDC = 317, BNDC = 318, BZ = 319, BNZ = 320, LCALL = 321,

  // Directives.
  DATA = 322, ELSE = 323, UNUSED_324 = 324, END = 325, ENDIF = 326, ENDM = 327,
  EQU = 328, EXITM = 329, IF = 330, INCLUDE = 331, LIST = 332, LOCAL = 333,
  MACRO = 334, MACRO_NAME = 335, ORG = 336, PAGE = 337, RES = 338, SET = 339,
  SPAC = 340, SUBTITL = 341, TITLE = 342, ZERO = 343,

  // Processor models (also the values of processor_model).
  TZK10 = 344, TZK11 = 345, TZK20 = 346, TZK30 = 347, TZK31 = 348,
  TZK40 = 350, TZK41 = 351, TZK42 = 352,

  // Object formats (also the values of output_format) and the symbol-file format.
  VEXA = 353, ICE = 354, INHX8S = 355, INHX8M = 356, INHX16 = 357, VEXB = 358,

  NUMBER = 360, IDENT = 361, STRING = 362,
  COMMA = 363, LPAREN = 365, RPAREN = 366,
  PLUS = 367, MINUS = 368, STAR = 369, SLASH = 370, PERCENT = 371,
  SHR = 372, LT = 373, GT = 374, GE = 375, LE = 376, EQ = 377, NE = 378,
  AMP = 379, BAR = 380, CARET = 381, OROR = 382, ANDAND = 383,
  TILDE = 384, BANG = 385, PERIOD = 386, EOL = 387,

  // Option values.
  ON = 397, OFF = 398,
  RADIX_OCT = 400, RADIX_HEX = 401, RADIX_DEC = 402,

  SHL = 403,
};

// Codes that LIST option names map to (FindListOption); never produced by the scanner.
enum : int16_t {
  LISTOPT_N = 388, LISTOPT_C = 389, LISTOPT_P = 390, LISTOPT_F = 391,
  LISTOPT_S = 392, LISTOPT_W = 393, LISTOPT_T = 394, LISTOPT_X = 395,
  LISTOPT_L = 396, LISTOPT_R = 399,
};

// The driver's own value of symbol_file_format for the standard symbol file.
inline constexpr int16_t STANDARD_SYMBOL_FILE = 359;

}  // namespace vorax::tok
