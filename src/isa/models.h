// The processor-model table: core, memory sizes, limits and numbers of the eight models.
#pragma once

#include <cstdint>

#include "diag/messages.h"
#include "input/tokens.h"

namespace vorax {

enum class Core : uint8_t { k12Bit, k14Bit };

// File registers above 31 that a model accepts.
enum class HighFileRegs : uint8_t {
  kNone,        // 0 to 31 only
  kBankBit4,    // also 32 to 127 whose bit 4 is set (tzk30)
  kUpTo255,     // 32 to 255 (the 14-bit models)
};

// How LCALL sets the page before its CALL.
enum class LcallKind : uint8_t {
  kCallOnly,    // one page: a plain CALL
  kPageBits,    // BSF/BCF of bits 5 and 6 of register 3, then CALL
  kPageRegister,  // MOVLW of address bits 10 to 12, MOVWF 10, then CALL
};

struct ProcessorModel {
  const char* keyword;          // as accepted by /P and LIST P=
  int16_t code;                 // token code, the value of processor_model
  Core core;
  uint16_t selected_size;       // memory size when the model is selected (/P, LIST P=)
  uint16_t second_pass_size;    // memory size set by the second pass's set-up
  uint16_t number;              // value of __PROCESSOR__
  uint16_t tris_max;            // highest TRIS register accepted (the lowest is 5)
  Msg address_message;          // message for an address beyond memory
  HighFileRegs high_file_regs;
  LcallKind lcall;
};

// Returns the model with the given token code, or nullptr for a code outside the table.
const ProcessorModel* FindModel(int16_t code);

// Returns the model whose keyword equals text without regard to case, or nullptr.
const ProcessorModel* FindModelByKeyword(const char* text);

// True for the three models with 14-bit instruction words.
inline bool Is14BitModel(int16_t code) {
  return code == tok::TZK40 || code == tok::TZK41 || code == tok::TZK42;
}

}  // namespace vorax
