// Token codes shared by the scanner, the keyword tables, the grammar and the run state.
#pragma once

#include <cstdint>

// The grammar's terminals (NOP = 257 ... SHL = 403, and the operand-class terminals that
// only the parser sees): written by the build from the %token lines of parser/parse.y.
#include "grammar_tokens.h"

namespace vorax::tok {

// byacc's codes for the end of input and the error token.
enum : int16_t {
  END_OF_INPUT = 0,
  ERROR = 256,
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
