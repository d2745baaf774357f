// The processor-model table: core, memory sizes, limits and numbers of the eight models.
#pragma once

#include <cstdint>

namespace vorax {

enum class Core : uint8_t { k12Bit, k14Bit };

struct ProcessorModel {
  const char* keyword;          // as accepted by /P and LIST P=
  int16_t code;                 // token code, the value of processor_model
  Core core;
  uint16_t selected_size;       // memory size when the model is selected (/P, LIST P=)
  uint16_t second_pass_size;    // memory size set by the second pass's set-up
  uint16_t number;              // value of __PROCESSOR__
  uint16_t tris_max;            // highest TRIS register accepted (the lowest is 5)
  uint16_t address_message;     // message for an address beyond memory
};

// Returns the model with the given token code, or nullptr for a code outside the table.
const ProcessorModel* FindModel(int16_t code);

// Returns the model whose keyword equals text without regard to case, or nullptr.
const ProcessorModel* FindModelByKeyword(const char* text);

// True for the three models with 14-bit instruction words.
bool Is14BitModel(int16_t code);

}  // namespace vorax
