// The operand checks per processor model, and the operand rules of the grammar that
// run them. Each check may repair the value in place and reports its messages.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// 1 accepted (maybe masked to 0x7F), 0 rejected (message 3).
bool CheckFileRegister(Assembly& a, int32_t& v);
// 1 accepted, 0 rejected (message 44, v = 0).
bool CheckTrisRegister(Assembly& a, int32_t& v);
// 1 when v is at most the memory size; else the model's message and v reduced.
bool CheckAddressLimit(Assembly& a, int32_t& v);
// The address checks of a branch: memory limit, page, reset vector, 9 bits, lower half.
bool CheckBranchAddress(Assembly& a, int32_t& v, bool is_call, bool no_page_warning);
// v above 0xFF: masked, message 51.
void CheckLiteral8(Assembly& a, int32_t& v);
// v above 3: masked, message 68.
void CheckLiteral2(Assembly& a, int32_t& v);

// The operand rules, run when the operand is reduced; each returns the operand value
// and marks (and then forgets) the symbols named in the operand (operand_refs). A
// rejected file register (value 0) and an out-of-range bit number (message 30, value 0)
// leave operand_refs as it is; a destination neither marks nor forgets. An accepted bit
// number also keeps its symbols as the parser's bit_refs for BitStatement.
int32_t AddressOperand(Assembly& a, int32_t v);
int32_t FileRegOperand(Assembly& a, int32_t v);
int32_t DestinationOperand(Assembly& a, int32_t v);
int32_t BitNumberOperand(Assembly& a, int32_t v);

}  // namespace vorax
