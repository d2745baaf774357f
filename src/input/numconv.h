// The four conversions of numeric text, with their checks and messages, and the plain
// decimal conversion of the quoted and full-stop forms.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// Each conversion takes a terminated text that it may change in place (upper-casing,
// dropping a final D). A bad digit reports the routine's message, prints the "Bad ...
// Constant" line on the standard output in the second pass, and ends the conversion
// with the value read so far.

// Decimal digits, a final D dropped, a final B converted as binary; 16-bit signed.
int32_t ConvertDecimal(Assembly& a, char* text);
// Hex digits up to an H; low 32 bits.
int32_t ConvertHex(Assembly& a, char* text);
// Octal digits up to an O or Q; low 32 bits.
int32_t ConvertOctal(Assembly& a, char* text);
// Binary digits up to a B; low 32 bits.
int32_t ConvertBinary(Assembly& a, char* text);

// The standard library's conversion of leading decimal digits (optional blanks and
// sign), taken modulo 65536 as a signed 16-bit number. No message.
int32_t PlainDecimal(const char* text);

}  // namespace vorax
