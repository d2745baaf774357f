// Expression values: the operands and operators of the expression grammar, evaluated
// as they are parsed, in 32-bit arithmetic that wraps around.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// The value of the symbol named by token_text, sign-extended from 16 bits. An
// undefined name is message 63 and sets forward_reference; its value is 0.
int32_t SymbolValue(Assembly& a);

// left op right for the binary operator tokens (tok::PLUS ... tok::OROR, tok::SHL).
// Division and remainder are unsigned; by 0 they are message 9 and give 0.
int32_t BinaryOperation(Assembly& a, int16_t op, int32_t left, int32_t right);

// op value for the prefix operators tok::MINUS, tok::PLUS, tok::TILDE and tok::BANG.
int32_t UnaryOperation(int16_t op, int32_t value);

}  // namespace vorax
