// Placeholder bodies until the instruction set is built.
#include "driver/assembly.h"
#include "isa/statements.h"
#include "isa/syntax.h"
#include "isa/tables.h"

namespace vorax {

// Both instruction tables are empty, so no core has any instruction.
std::span<const InstructionRecord> Table12Bit() { return {}; }
std::span<const InstructionRecord> Table14Bit() { return {}; }
// A function-local static, built on the first call and returned by reference for the rest of the
// run.
const InstructionRecord& RawRecord() {
  static const InstructionRecord raw{"RAW", 0, 1, {{{0xFFFF, 0}}}, {}, 1};
  return raw;
}
// Finds no record for any model and any mnemonic.
const InstructionRecord* LookupInstruction(int16_t, const char*) { return nullptr; }

// Puts the location counter and last_word back to 0.
void Encoder::ResetAssemblyState() {
  location_counter = 0;
  last_word = 0;
}
// Passes the mnemonic on with the selected model, so it yields nullptr as well.
const InstructionRecord* Encoder::LookupInstruction(const char* m) const {
  return vorax::LookupInstruction(a_.state.processor_model, m);
}
// Binding yields no record, and emitting builds no word and leaves the location counter where it
// was.
InstructionRecord* Encoder::BindOperands(const InstructionRecord*, int32_t, int32_t, int32_t) { return nullptr; }
InstructionRecord* Encoder::BindRaw(uint16_t) { return nullptr; }
void Encoder::EmitInstruction(InstructionRecord*) {}
void Encoder::Emit(const char*, int32_t, int32_t) {}

// Every check accepts every value and leaves it as it is; the operand rules return their value
// unchanged, with no message and no symbol marked.
bool CheckFileRegister(Assembly&, int32_t&) { return true; }
bool CheckTrisRegister(Assembly&, int32_t&) { return true; }
bool CheckAddressLimit(Assembly&, int32_t&) { return true; }
bool CheckBranchAddress(Assembly&, int32_t&, bool, bool) { return true; }
void CheckLiteral8(Assembly&, int32_t&) {}
void CheckLiteral2(Assembly&, int32_t&) {}
int32_t AddressOperand(Assembly&, int32_t v) { return v; }
int32_t FileRegOperand(Assembly&, int32_t v) { return v; }
int32_t DestinationOperand(Assembly&, int32_t v) { return v; }
int32_t BitNumberOperand(Assembly&, int32_t v) { return v; }

// The statement rules emit nothing.
void ImplicitStatement(Assembly&, int16_t) {}
void FileRegStatement(Assembly&, int16_t, int32_t, bool) {}
void LiteralStatement(Assembly&, int16_t, int32_t, bool) {}
void AddressStatement(Assembly&, int16_t, int32_t, bool) {}
void ByteStatement(Assembly&, int16_t, OperandForm, int32_t, int32_t) {}
void BitStatement(Assembly&, int16_t, OperandForm, int32_t, int32_t) {}

}  // namespace vorax
