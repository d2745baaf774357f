// Conditional assembly: IF, ELSE and ENDIF, and the skipper that passes over a block
// that is left out.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// Each returns true when it read tokens past the
// parser, so that the parser's lookahead must be dropped.
bool IfDirective(Assembly& a, int32_t value);
bool IfError(Assembly& a);
bool ElseDirective(Assembly& a);
void EndifDirective(Assembly& a);
// Reads tokens, without parsing them, up to the ELSE or ENDIF that ends the block
// (stop is tok::ELSE, or 0 for the ENDIF only). Returns true unless the input ended.
bool SkipConditional(Assembly& a, int16_t target, int16_t stop);

}  // namespace vorax
