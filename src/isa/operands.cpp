// The operand checks of the selected processor model, and the grammar's operand rules.
//
// A check compares the whole 32-bit operand as unsigned (so a negative value counts as
// very large), reports its message and, where it can, repairs the value in place: the
// statement still emits its full number of words, so the addresses after a faulty
// statement are those of a sound one. The repairs happen in both passes; the messages
// show only in pass 2, which the diagnostics decide.
//
// The operand rules run when the grammar reduces an operand. Besides the check, they
// mark the symbols named in the operand (operand_refs, filled by the scanner in pass 2)
// with the way the symbol was used, for the symbol file's class letters. A file
// register that fails its check and a bit number out of range leave operand_refs as it
// is, so their symbols are marked by the next operand rule of the statement instead.

#include "isa/operands.h"

#include "driver/assembly.h"
#include "isa/models.h"
#include "symbols/symtab.h"

namespace vorax {
namespace {

uint32_t Unsigned(int32_t v) { return static_cast<uint32_t>(v); }
uint16_t LowHalf(int32_t v) { return static_cast<uint16_t>(Unsigned(v) & 0xFFFF); }

// The page of a 12-bit program address: address bits 9 and 10.
unsigned Page(uint32_t address) { return (address & 0x600) >> 9; }

}  // namespace

bool CheckFileRegister(Assembly& a, int32_t& v) {
  if (Unsigned(v) <= 31) return true;
  const ProcessorModel* model = FindModel(a.state.processor_model);
  const HighFileRegs high = model ? model->high_file_regs : HighFileRegs::kNone;
  if (high == HighFileRegs::kUpTo255) {
    if (Unsigned(v) > 255) {
      a.diag.ReportMessage(Msg::kErrorInFileReg);
      return false;
    }
  } else {
    // Only the low half is looked at here: bank registers have bit 4 set.
    const uint16_t low = LowHalf(v);
    if (high != HighFileRegs::kBankBit4 || (low & 0x10) == 0 || low >= 128) {
      a.diag.ReportMessage(Msg::kErrorInFileReg);
      return false;
    }
  }
  const uint32_t mask = a.state.file_register_limit;
  if (Unsigned(v) > mask) {
    v = static_cast<int32_t>(Unsigned(v) & mask);
    a.diag.ReportMessage(Msg::kFileRegMasked);
  }
  return true;
}

bool CheckTrisRegister(Assembly& a, int32_t& v) {
  const ProcessorModel* model = FindModel(a.state.processor_model);
  const uint32_t highest = model ? model->tris_max : 7;
  if (Unsigned(v) >= 5 && Unsigned(v) <= highest) return true;
  a.diag.ReportMessage(Msg::kIllegalTrisRegister);
  v = 0;
  return false;
}

bool CheckAddressLimit(Assembly& a, int32_t& v) {
  if (Unsigned(v) <= a.state.memory_size) return true;
  if (const ProcessorModel* model = FindModel(a.state.processor_model)) {
    a.diag.ReportMessage(model->address_message);
  } else {
    a.diag.ReportMessage(Msg::kUnknownController);
    v = 0;
  }
  v = LowHalf(v) & a.state.memory_size;
  return false;
}

bool CheckBranchAddress(Assembly& a, int32_t& v, bool is_call, bool no_page_warning) {
  if (!CheckAddressLimit(a, v)) return false;
  if (Is14BitModel(a.state.processor_model)) {
    if (Unsigned(v) > 0x7FF) {
      a.diag.ReportMessage(Msg::kAddressTruncatedTo9Bits);
      v = static_cast<int32_t>(Unsigned(v) & 0x7FF);
    }
    return true;
  }
  // 12-bit core: GOTO holds 9 address bits, CALL 8; the page is set apart.
  const uint16_t here = a.encoder.location_counter;
  const uint16_t target = LowHalf(v);
  if (Page(here) != Page(target) && !no_page_warning) a.diag.ReportMessage(Msg::kPageBoundaryCrossed);
  if (static_cast<uint32_t>(here) + 1 == a.state.memory_size && (Unsigned(v) & 0xFE00) != 0) {
    a.diag.ReportMessage(Msg::kResetVectorOutOfPage0);  // the reset vector, the last word, jumps out of page 0
  }
  if ((Unsigned(v) & 0xFE00) != 0) a.diag.ReportMessage(Msg::kAddressTruncatedTo9Bits);
  if (is_call && (Unsigned(v) & 0x100) != 0) {
    a.diag.ReportMessage(Msg::kNotInLowerHalfPage);
    v = static_cast<int32_t>(Unsigned(v) & 0xFF);
    return false;
  }
  return true;
}

void CheckLiteral8(Assembly& a, int32_t& v) {
  if (Unsigned(v) > 0xFF) {
    v = static_cast<int32_t>(Unsigned(v) & 0xFF);
    a.diag.ReportMessage(Msg::kTruncatedTo8Bits);
  }
}

void CheckLiteral2(Assembly& a, int32_t& v) {
  if (Unsigned(v) > 3) {
    v = static_cast<int32_t>(Unsigned(v) & 3);
    a.diag.ReportMessage(Msg::kTruncatedTo2Bits);
  }
}

int32_t AddressOperand(Assembly& a, int32_t v) {
  a.parse.MarkOperandRefs(SYM_USED_ADDRESS);
  return v;
}

int32_t FileRegOperand(Assembly& a, int32_t v) {
  if (!CheckFileRegister(a, v)) return 0;
  a.parse.MarkOperandRefs(SYM_USED_FILE);
  return v;
}

int32_t DestinationOperand(Assembly& a, int32_t v) {
  if (v != 0 && v != 1) {
    a.diag.ReportMessage(Msg::kBadDestination);
    return 0;
  }
  return v;
}

int32_t BitNumberOperand(Assembly& a, int32_t v) {
  if ((LowHalf(v) & 0xFFF8) != 0) {
    a.diag.ReportMessage(Msg::kBitNumberOutOfRange);
    a.parse.ForgetBitRefs();
    return 0;
  }
  // Kept for BitStatement, which gives these symbols their bit_file.
  a.parse.KeepBitRefs();
  a.parse.MarkOperandRefs(SYM_USED_BIT);
  return v;
}

}  // namespace vorax
